// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/dialogs/collection_dialog.h"

#include "ui/dialogs/level_browser_dialog.h"
#include "ui/texts/file_text.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <optional>

namespace quaderon {

// The rows of the level list. The bests come from each level's history file, so they are read only for
// the rows the view asks for, once each: a text of ten thousand levels opens at once.
class CollectionLevelModel : public QAbstractTableModel {
public:
    enum Column { Number, Title, Size, Solved, ByMoves, ByPushes, ColumnCount };

    explicit CollectionLevelModel(QObject* parent) : QAbstractTableModel(parent) {}

    void Reset(const std::vector<CollectionListRow>* rows, std::function<LevelBests(int)> bests,
               QStringList headings, QString solvedWord)
    {
        beginResetModel();
        solvedWord_ = std::move(solvedWord);
        rows_ = rows;
        bests_ = std::move(bests);
        cache_.assign(rows ? rows->size() : 0, std::nullopt);
        headings_ = std::move(headings);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !rows_ ? 0 : static_cast<int>(rows_->size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= headings_.size())
            return {};
        return headings_[section];
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || !rows_ || index.row() >= rowCount())
            return {};
        if (role == Qt::TextAlignmentRole)
            return index.column() == Title ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                           : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        // The check mark in words, for screen readers.
        if (role == Qt::AccessibleTextRole && index.column() == Solved)
            return (*rows_)[static_cast<std::size_t>(index.row())].Solved ? solvedWord_ : QString();
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return {};
        const auto row = static_cast<std::size_t>(index.row());
        const CollectionListRow& level = (*rows_)[row];
        switch (index.column()) {
        case Number: return index.row() + 1;
        case Title: return TextFromBytes(level.Level.Title);
        case Size: return QString("%1 x %2").arg(level.Level.Width).arg(level.Level.Height);
        case Solved: return level.Solved ? QString::fromUtf8("\u2713") : QString();
        case ByMoves:
        case ByPushes: {
            if (!level.Solved || !bests_)
                return QString::fromUtf8("\u2013");
            if (!cache_[row])
                cache_[row] = bests_(index.row() + 1);
            const TScorePair best = index.column() == ByMoves ? cache_[row]->ByMoves : cache_[row]->ByPushes;
            if (best.first <= 0)
                return QString::fromUtf8("\u2013");
            return QString("%1 / %2").arg(best.first).arg(best.second);
        }
        default: return {};
        }
    }

private:
    const std::vector<CollectionListRow>* rows_ = nullptr;
    std::function<LevelBests(int)> bests_;
    mutable std::vector<std::optional<LevelBests>> cache_;
    QStringList headings_;
    QString solvedWord_;
};

namespace {

constexpr int ClientWidth = 797;
constexpr int ClientHeight = 404;
constexpr int PreviewWidth = PreviewColumns * PreviewTileWidth;
constexpr int PreviewHeight = PreviewRows * PreviewTileHeight;

QLabel* PlacedLabel(QWidget* parent, const char* name, QRect where)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(where);
    return label;
}

} // namespace

TfrmColgoto::TfrmColgoto(QWidget* parent)
    : QDialog(parent), model_(new CollectionLevelModel(this)), strip_(PreviewTileStrip())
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
    lblLevelTitle = PlacedLabel(this, "lblLevelTitle", QRect(10, 72, 778, 17));
    QFont plain = bold;
    plain.setBold(false);
    lblLevelTitle->setFont(plain);

    lblSolvedCount = PlacedLabel(this, "lblSolvedCount", QRect(320, 16, 468, 17));
    lblFind = PlacedLabel(this, "lblFind", QRect(320, 42, 70, 17));
    edtFind = new QLineEdit(this);
    edtFind->setObjectName("edtFind");
    edtFind->setGeometry(392, 40, 200, 22);
    edtFind->setFont(plain);
    lblFind->setBuddy(edtFind);

    lvwLevels = new QTableView(this);
    lvwLevels->setObjectName("lvwLevels");
    lvwLevels->setGeometry(8, 96, 476, 264);
    lvwLevels->setFont(plain);
    lvwLevels->setModel(model_);
    lvwLevels->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwLevels->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwLevels->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwLevels->setTabKeyNavigation(false);
    lvwLevels->setWordWrap(false);
    lvwLevels->verticalHeader()->hide();
    // Fixed row heights and column widths: a view of ten thousand rows measures nothing.
    lvwLevels->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lvwLevels->verticalHeader()->setDefaultSectionSize(lvwLevels->fontMetrics().height() + 4);
    lvwLevels->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    lvwLevels->horizontalHeader()->setStretchLastSection(true);
    lvwLevels->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lvwLevels->installEventFilter(this);
    const int widths[] = {44, 100, 58, 60, 96};
    for (int column = 0; column < static_cast<int>(std::size(widths)); ++column)
        lvwLevels->setColumnWidth(column, widths[column]);

    imgPreview = PlacedLabel(this, "imgPreview", QRect(492, 96, PreviewWidth, PreviewHeight));
    imgPreview->setFrameShape(QFrame::Box);

    OKBtn = new QPushButton(this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setGeometry(628, 368, 77, 27);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setGeometry(712, 368, 77, 27);

    setTabOrder(ScrollBar1, edtFind);
    setTabOrder(edtFind, lvwLevels);
    setTabOrder(lvwLevels, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    connect(lvwLevels->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    ScrollBar1->setValue(current.row() + 1);
            });
    connect(lvwLevels, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            ScrollBar1->setValue(index.row() + 1);
            accept();
        }
    });
    connect(edtFind, &QLineEdit::textEdited, this, &TfrmColgoto::FindTyped);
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
    const QString find = TextFromBytes(loadText(844));
    lblFind->setText(find);
    edtFind->setAccessibleName(QString(find).remove('&').remove(':'));
    lvwLevels->setAccessibleName(TextFromBytes(loadText(845)));
    imgPreview->setAccessibleName(TextFromBytes(loadText(846)));
    edtFind->clear();

    const int count = request_.LevelCount;
    lblSolvedCount->setText(request_.Rows.empty() ? QString()
                                                  : QString("%1 %2 %3 %4")
                                                        .arg(request_.SolvedCount)
                                                        .arg(TextFromBytes(loadText(989)))
                                                        .arg(static_cast<int>(request_.Rows.size()))
                                                        .arg(TextFromBytes(solvedWord_)));
    model_->Reset(&request_.Rows, request_.Bests, TextFromBytes(loadText(843)).split('|'),
                  TextFromBytes(solvedWord_));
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

    // The list and the picture follow the choice.
    const int rows = model_->rowCount();
    if (position >= 1 && position <= rows) {
        const QModelIndex index = model_->index(position - 1, 0);
        if (lvwLevels->currentIndex().row() != position - 1)
            lvwLevels->setCurrentIndex(index);
        lvwLevels->scrollTo(index);
        const CollectionLevelEntry& level = request_.Rows[static_cast<std::size_t>(position - 1)].Level;
        if (request_.Lines && level.EndRow <= request_.Lines->size() && level.FirstRow < level.EndRow) {
            const std::vector<std::string>& lines = *request_.Lines;
            const std::vector<std::string> boardRows(
                lines.begin() + static_cast<std::ptrdiff_t>(level.FirstRow),
                lines.begin() + static_cast<std::ptrdiff_t>(level.EndRow));
            imgPreview->setPixmap(
                QPixmap::fromImage(DrawPreview(BuildLevelPreview(boardRows, PreviewTile::Wall), strip_)));
            return;
        }
    }
    imgPreview->clear();
}

void TfrmColgoto::FindTyped(const QString& text)
{
    // The search starts at the chosen level, so typing on keeps a title that still matches.
    const int found =
        FindCollectionLevel(request_.Rows, text.trimmed().toStdString(), ScrollBar1->value() - 1);
    if (found >= 1)
        ScrollBar1->setValue(found);
}

bool TfrmColgoto::eventFilter(QObject* watched, QEvent* event)
{
    // Typing a number or a title anywhere searches: the key goes on to the search field.
    if ((watched == ScrollBar1 || watched == lvwLevels) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            edtFind->setFocus();
            edtFind->setText(edtFind->text() + text);
            FindTyped(edtFind->text());
            return true;
        }
    }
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
