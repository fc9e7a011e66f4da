// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/dialogs/collection_dialog.h"

#include "ui/texts/file_text.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace quaderon {

namespace {

constexpr int ClientWidth = 317;
constexpr int ClientHeight = 131; // room for the level's title under the frame

QLabel* PlacedLabel(QWidget* parent, const char* name, QRect where)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(where);
    return label;
}

} // namespace

TfrmColgoto::TfrmColgoto(QWidget* parent) : QDialog(parent)
{
    setObjectName("TfrmColgoto");
    setFixedSize(ClientWidth, ClientHeight);
    QFont bold = font();
    bold.setPointSize(8);
    bold.setBold(true);
    setFont(bold);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setGeometry(8, 8, 300, 58);
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Label1 = PlacedLabel(this, "Label1", QRect(13, 16, 60, 17));
    Label2 = PlacedLabel(this, "Label2", QRect(109, 16, 90, 17));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Label3 = PlacedLabel(this, "Label3", QRect(240, 16, 62, 17));
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setObjectName("ScrollBar1");
    ScrollBar1->setGeometry(13, 40, 289, 17);
    ScrollBar1->setMinimum(1);
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setPageStep(5);
    ScrollBar1->setFocusPolicy(Qt::StrongFocus);
    ScrollBar1->installEventFilter(this);
    lblLevelTitle = PlacedLabel(this, "lblLevelTitle", QRect(10, 72, 298, 17));
    QFont plain = bold;
    plain.setBold(false);
    lblLevelTitle->setFont(plain);
    OKBtn = new QPushButton(this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setGeometry(148, 98, 77, 27);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setGeometry(232, 98, 77, 27);

    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TfrmColgoto::PositionChanged);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmColgoto::Prepare(Request request, const std::function<std::string(int)>& loadText)
{
    QCoreApplication::processEvents();
    request_ = std::move(request);
    setWindowTitle(TextFromBytes(loadText(558)));
    OKBtn->setText(TextFromBytes(loadText(953)));
    CancelBtn->setText(TextFromBytes(loadText(954)));
    solvedWord_ = loadText(949);

    const int count = request_.LevelCount;
    const QSignalBlocker quiet(ScrollBar1);
    ScrollBar1->setMaximum(std::max(count, 1));
    Label1->setText(count == 0 ? "0" : "1");
    Label3->setText(QString::number(count));
    ScrollBar1->setValue(request_.Position == 0 ? 1 : request_.Position);
    PositionChanged(ScrollBar1->value());
}

int TfrmColgoto::Run(Request request, const std::function<std::string(int)>& loadText)
{
    Prepare(std::move(request), loadText);
    if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    return exec() == QDialog::Accepted ? ScrollBar1->value() : 0;
}

void TfrmColgoto::PositionChanged(int position)
{
    Label2->setText(QString::number(position));
    QString line;
    if (position >= 1 && position <= static_cast<int>(request_.Titles.size()))
        line = TextFromBytes(request_.Titles[static_cast<std::size_t>(position - 1)]);
    if (position <= request_.LevelCount && request_.Solved && request_.Solved(position))
        line = (line.isEmpty() ? QString() : line + "  ") + QString::fromUtf8("\u2713 ") +
               TextFromBytes(solvedWord_);
    lblLevelTitle->setText(
        lblLevelTitle->fontMetrics().elidedText(line, Qt::ElideRight, lblLevelTitle->width()));
    lblLevelTitle->setToolTip(line);
}

bool TfrmColgoto::eventFilter(QObject* watched, QEvent* event)
{
    // Right and Down go to higher numbers, Page Up and Page Down by five.
    if (watched == ScrollBar1 && event->type() == QEvent::KeyPress) {
        int step = 0;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up: step = -1; break;
        case Qt::Key_Right:
        case Qt::Key_Down: step = 1; break;
        case Qt::Key_PageUp: step = -ScrollBar1->pageStep(); break;
        case Qt::Key_PageDown: step = ScrollBar1->pageStep(); break;
        case Qt::Key_Home: step = ScrollBar1->minimum() - ScrollBar1->value(); break;
        case Qt::Key_End: step = ScrollBar1->maximum() - ScrollBar1->value(); break;
        default: return false;
        }
        ScrollBar1->setValue(ScrollBar1->value() + step);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmColgoto::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ScrollBar1->setFocus(); // arrow keys move by 1, Page Up and Page Down by 5
}

} // namespace quaderon
