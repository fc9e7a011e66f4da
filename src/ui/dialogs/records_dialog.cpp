// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/dialogs/records_dialog.h"

#include "core/game.h"
#include "levels/scores.h"
#include "ui/platform/web_links.h"
#include "ui/texts/localization.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace quaderon {

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, int tag)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    if (tag)
        label->setProperty("Tag", tag);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, int tag)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setProperty("Tag", tag);
    return button;
}

} // namespace

TfrmRekorde::TfrmRekorde(Game& game, std::filesystem::path programFolder, QWidget* parent)
    : QDialog(parent), game_(game), programFolder_(std::move(programFolder))
{
    setObjectName("TfrmRekorde");
    Label1 = MakeLabel(this, "Label1", 939);
    Label2 = MakeLabel(this, "Label2", 510);
    Label3 = MakeLabel(this, "Label3", 515);
    Label4 = MakeLabel(this, "Label4", 520);
    Label5 = MakeLabel(this, "Label5", 550);
    Label6 = MakeLabel(this, "Label6", 557);
    Label6->hide();
    Panel8 = MakeLabel(this, "Panel8", 0);
    Panel8->setFrameShape(QFrame::Panel);
    Panel8->setFrameShadow(QFrame::Sunken);
    // A link to the public list of solution records.
    lblRecordsPage = MakeLabel(this, "lblRecordsPage", 525);
    QFont linkFont = lblRecordsPage->font();
    linkFont.setUnderline(true);
    lblRecordsPage->setFont(linkFont);
    QPalette linkColours = lblRecordsPage->palette();
    linkColours.setColor(QPalette::WindowText, linkColours.color(QPalette::Link));
    lblRecordsPage->setPalette(linkColours);
    lblRecordsPage->setCursor(Qt::PointingHandCursor);
    lblRecordsPage->setToolTip(QString::fromLatin1(RecordsPageAddress));
    lblRecordsPage->installEventFilter(this);
    btnOK = MakeButton(this, "btnOK", 557);
    Button1 = MakeButton(this, "Button1", 505);
    Button2 = MakeButton(this, "Button2", 555);
    Button3 = MakeButton(this, "Button3", 556);
    btnCopySolution = MakeButton(this, "btnCopySolution", 841);
    btnOK->setDefault(true);

    pnlZeilen = new QFrame(this);
    pnlZeilen->setObjectName("pnlZeilen");
    pnlZeilen->setFrameShape(QFrame::Panel);
    pnlZeilen->setFrameShadow(QFrame::Sunken);
    auto* rowsLayout = new QVBoxLayout(pnlZeilen);
    rowsLayout->setContentsMargins(2, 2, 2, 2);
    rowsLayout->setSpacing(0);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setBold(true);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        auto* row = MakeLabel(pnlZeilen, "", 0);
        row->setObjectName(QString("lblZ%1").arg(i + 1, 2, 10, QChar('0')));
        row->setFont(fixed);
        row->setAutoFillBackground(true);
        row->installEventFilter(this);
        rowsLayout->addWidget(row);
        rows_[i] = row;
    }

    scrLevel1 = new QScrollBar(Qt::Vertical, this);
    scrLevel1->setObjectName("scrLevel1");
    scrLevel1->setProperty("NameTag", 20); // "Level", for screen readers
    scrLevel1->setRange(1, BuiltInLevelCount);
    scrLevel1->setPageStep(7);
    scrLevel1->setSingleStep(1);
    scrLevel1->setFixedWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    scrLevel1->setFocusPolicy(Qt::StrongFocus);
    scrLevel1->installEventFilter(this);

    // Column titles over the list, in the list's font so they line up.
    auto* grid = new QGridLayout(this);
    auto* titles = new QHBoxLayout;
    titles->addWidget(Label1);
    titles->addStretch(1);
    titles->addWidget(Label2);
    titles->addStretch(2);
    grid->addLayout(titles, 0, 0, 1, 2);
    auto* columns = new QHBoxLayout;
    columns->addSpacing(QFontMetrics(fixed).horizontalAdvance("    "));
    columns->addWidget(Label3);
    columns->addStretch(1);
    columns->addWidget(Label4);
    columns->addStretch(1);
    grid->addLayout(columns, 1, 0, 1, 2);
    grid->addWidget(pnlZeilen, 2, 0);
    grid->addWidget(scrLevel1, 2, 1);
    grid->addWidget(Label5, 3, 0, 1, 2);
    grid->addWidget(Panel8, 4, 0, 1, 2);
    auto* exports = new QHBoxLayout;
    exports->addWidget(Button2);
    exports->addWidget(Button3);
    exports->addWidget(btnCopySolution);
    grid->addLayout(exports, 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(Button1);
    grid->addLayout(buttons, 6, 0, 1, 2);
    grid->addWidget(lblRecordsPage, 7, 0, 1, 2, Qt::AlignRight);
    grid->addWidget(Label6, 8, 0);
    pnlZeilen->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(31, 'W')));

    connect(scrLevel1, &QScrollBar::valueChanged, this, [this] { Refresh(); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button2, &QPushButton::clicked, this, [this] { Export(false); });
    connect(Button3, &QPushButton::clicked, this, [this] { Export(true); });
    connect(btnCopySolution, &QPushButton::clicked, this, [this] { CopySolution(); });
}

void TfrmRekorde::Prepare(const std::string& playerName, int position)
{
    LocalizeComponents(*this, [this](int id) { return game_.Ui().LoadText(id); });
    const std::string goTo = game_.Ui().LoadText(557);
    Label2->setText(QString::fromStdString(game_.Ui().LoadText(510) + playerName + ")"));
    setWindowTitle(QString::fromStdString(goTo + " ..."));
    lines_ = RecordsList(game_);
    SetPosition(position);
    Refresh();
    scrLevel1->setFocus();
}

int TfrmRekorde::Position() const
{
    return scrLevel1->value();
}

void TfrmRekorde::SetPosition(int level)
{
    const bool changed = scrLevel1->value() != level;
    scrLevel1->setValue(level); // refreshes through valueChanged
    if (!changed)
        Refresh();
}

void TfrmRekorde::Refresh(bool keepFirstShown, bool keepExportName)
{
    if (lines_.empty())
        return;
    const int position = Position();
    btnOK->setText(QString::fromStdString(game_.Ui().LoadText(557) + " " + ShortLevelLabel(position)));
    if (!keepFirstShown)
        firstShown_ = FirstShownLevel(position);
    const int selected = position - firstShown_; // 1-based row
    const QPalette base = palette();
    for (int i = 0; i < RecordsRows; ++i) {
        QLabel* row = rows_[static_cast<std::size_t>(i)];
        const std::string& line = lines_[static_cast<std::size_t>(firstShown_ + i)];
        // An unsolved level shows dashes, not a row of zero records.
        QString shown = QString::fromStdString(line);
        if (!ListLineHasSolution(line) && line.size() >= 4)
            shown = QString::fromStdString(line.substr(0, 4)) + QStringLiteral("       -    -      -    -");
        row->setText(shown);
        QPalette colours = row->palette();
        const bool isSelected = i + 1 == selected;
        QColor text = base.color(QPalette::WindowText);
        if (line.find('P') != std::string::npos)
            text = Qt::red;
        colours.setColor(QPalette::Window,
                         isSelected ? base.color(QPalette::Highlight) : base.color(QPalette::Window));
        colours.setColor(QPalette::WindowText, isSelected ? base.color(QPalette::HighlightedText) : text);
        row->setPalette(colours);
    }
    const bool solved = ListLineHasSolution(lines_[static_cast<std::size_t>(position - 1)]);
    Button2->setEnabled(solved);
    Button3->setEnabled(solved);
    btnCopySolution->setEnabled(solved);
    if (!keepExportName)
        Panel8->setText(QString::fromStdString(ExportFilePattern(position)));
}

void TfrmRekorde::SelectRow(int index)
{
    const int level = LevelOfListLine(rows_[static_cast<std::size_t>(index)]->text().toStdString());
    if (level < 1)
        return;
    const int first = firstShown_;
    {
        const QSignalBlocker block(scrLevel1);
        scrLevel1->setValue(level);
    }
    firstShown_ = first;
    Refresh(true);
}

void TfrmRekorde::Export(bool byPushes)
{
    std::filesystem::path written;
    const auto category = byPushes ? SolutionCategory::ByPushes : SolutionCategory::ByMoves;
    if (ExportSolution(game_, programFolder_, Position(), category, &written) == ExportResult::Written)
        Panel8->setText("\"" + QString::fromStdString(written.string()) + "\"");
    scrLevel1->setFocus();
}

void TfrmRekorde::CopySolution()
{
    const std::string solution =
        ReadStoredSolution(game_, programFolder_, Position(), SolutionCategory::ByMoves);
    if (!solution.empty())
        game_.Ui().SetClipboardText(solution);
    scrLevel1->setFocus();
}

bool TfrmRekorde::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scrLevel1 && event->type() == QEvent::FocusIn) {
        Refresh(true, true);
        return false;
    }
    if (watched == lblRecordsPage && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        QDesktopServices::openUrl(QUrl(QString::fromLatin1(RecordsPageAddress)));
        return true;
    }
    const auto it = std::find(rows_.begin(), rows_.end(), watched);
    if (it != rows_.end()) {
        const int index = static_cast<int>(it - rows_.begin());
        if (event->type() == QEvent::MouseButtonPress) {
            SelectRow(index);
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            SelectRow(index);
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmRekorde::done(int result)
{
    QDialog::done(result);
    lines_.clear();
}

int RunRecordsDialog(TfrmRekorde& dialog, Game& game, const std::string& playerName)
{
    const int current = game.LevelNumber >= 1 && game.LevelNumber <= BuiltInLevelCount ? game.LevelNumber : 1;
    dialog.Prepare(playerName, current);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return dialog.Position();
}

} // namespace quaderon
