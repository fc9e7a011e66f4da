// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/dialogs/records_dialog.h"

#include "core/game.h"
#include "levels/scores.h"
#include "ui/platform/web_links.h"
#include "ui/texts/localization.h"

#include <QAbstractTableModel>
#include <QDesktopServices>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QUrl>

#include <algorithm>

namespace quaderon {

// The 80 lines of the list, cut into their columns: the label and the two pairs of bests.
class RecordsModel : public QAbstractTableModel {
public:
    enum Column { Label, MovesByMoves, PushesByMoves, MovesByPushes, PushesByPushes, ColumnCount };

    explicit RecordsModel(QObject* parent) : QAbstractTableModel(parent) {}

    void Reset(const std::vector<std::string>* lines, QStringList headings, QStringList spokenHeadings)
    {
        beginResetModel();
        lines_ = lines;
        headings_ = std::move(headings);
        spokenHeadings_ = std::move(spokenHeadings);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !lines_ ? 0 : static_cast<int>(lines_->size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
            return {};
        if (role == Qt::DisplayRole && section < headings_.size())
            return headings_[section];
        // "Moves" twice would not tell a screen reader which best it is.
        if (role == Qt::AccessibleTextRole && section < spokenHeadings_.size())
            return spokenHeadings_[section];
        if (role == Qt::TextAlignmentRole)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || !lines_ || index.row() >= rowCount())
            return {};
        const std::string& line = (*lines_)[static_cast<std::size_t>(index.row())];
        switch (role) {
        case Qt::DisplayRole: return Cell(line, index.column());
        case Qt::TextAlignmentRole: return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            // The Plus levels in red.
            if (line.find('P') != std::string::npos)
                return QColor(Qt::red);
            return {};
        default: return {};
        }
    }

private:
    static QString Cell(const std::string& line, int column)
    {
        // Columns 1-4, 5-12, 13-17, 18-24 and 25-29 of the line.
        static constexpr std::size_t Starts[] = {0, 4, 12, 17, 24, 29};
        const auto from = Starts[static_cast<std::size_t>(column)];
        const auto to = Starts[static_cast<std::size_t>(column) + 1];
        if (line.size() < from)
            return {};
        // An unsolved level shows dashes, not a row of zero records.
        if (column != Label && !ListLineHasSolution(line))
            return QStringLiteral("-");
        return QString::fromStdString(line.substr(from, to - from)).trimmed();
    }

    const std::vector<std::string>* lines_ = nullptr;
    QStringList headings_;
    QStringList spokenHeadings_;
};

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, int tag)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    if (tag)
        label->setProperty("Tag", tag);
    return label;
}

// Page Up and Page Down in the list.
constexpr int PageLevels = 7;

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

    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setBold(true);
    model_ = new RecordsModel(this);
    lvwRecords = new QTableView(this);
    lvwRecords->setObjectName("lvwRecords");
    lvwRecords->setModel(model_);
    lvwRecords->setFont(fixed);
    lvwRecords->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwRecords->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwRecords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwRecords->setTabKeyNavigation(false);
    lvwRecords->setWordWrap(false);
    lvwRecords->setShowGrid(false);
    lvwRecords->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    lvwRecords->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lvwRecords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lvwRecords->verticalHeader()->hide();
    lvwRecords->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lvwRecords->verticalHeader()->setDefaultSectionSize(QFontMetrics(fixed).height() + 2);
    lvwRecords->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lvwRecords->horizontalHeader()->setHighlightSections(false);
    const int digit = QFontMetrics(fixed).horizontalAdvance(QStringLiteral("0"));
    int listWidth = 0;
    for (int column = 0; column < RecordsModel::ColumnCount; ++column) {
        const int width = digit * (column == RecordsModel::Label ? 7 : 9);
        lvwRecords->setColumnWidth(column, width);
        listWidth += width;
    }
    lvwRecords->setMinimumWidth(listWidth + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                2 * lvwRecords->frameWidth() + 2);
    // Exactly 15 rows in sight, so the scroll bar's last value is the last first-shown level.
    lvwRecords->setFixedHeight(lvwRecords->horizontalHeader()->sizeHint().height() +
                               RecordsRows * lvwRecords->verticalHeader()->defaultSectionSize() +
                               2 * lvwRecords->frameWidth());
    lvwRecords->setFocusPolicy(Qt::StrongFocus);
    lvwRecords->installEventFilter(this);
    lvwRecords->viewport()->installEventFilter(this);

    // Column titles over the list, in the list's font so they line up.
    auto* grid = new QGridLayout(this);
    auto* titles = new QHBoxLayout;
    titles->addWidget(Label1);
    titles->addStretch(1);
    titles->addWidget(Label2);
    titles->addStretch(2);
    grid->addLayout(titles, 0, 0, 1, 2);
    // The two bests over their pairs of columns.
    auto* columns = new QHBoxLayout;
    columns->setSpacing(0);
    columns->addSpacing(lvwRecords->frameWidth() + lvwRecords->columnWidth(RecordsModel::Label));
    for (QLabel* title : {Label3, Label4}) {
        title->setAlignment(Qt::AlignCenter);
        title->setFixedWidth(2 * lvwRecords->columnWidth(RecordsModel::MovesByMoves));
        columns->addWidget(title);
    }
    columns->addStretch(1);
    grid->addLayout(columns, 1, 0, 1, 2);
    grid->addWidget(lvwRecords, 2, 0, 1, 2);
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

    connect(lvwRecords->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    PositionChanged();
            });
    connect(lvwRecords, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            accept();
    });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button2, &QPushButton::clicked, this, [this] { Export(false); });
    connect(Button3, &QPushButton::clicked, this, [this] { Export(true); });
    connect(btnCopySolution, &QPushButton::clicked, this, [this] { CopySolution(); });
}

void TfrmRekorde::Prepare(const std::string& playerName, int position)
{
    Frontend& ui = game_.Ui();
    LocalizeComponents(*this, [&ui](int id) { return ui.LoadText(id); });
    const std::string goTo = ui.LoadText(557);
    Label2->setText(QString::fromStdString(ui.LoadText(510) + playerName + ")"));
    setWindowTitle(QString::fromStdString(goTo + " ..."));
    lvwRecords->setAccessibleName(Label2->text());
    // Level, moves, pushes: the names the status panels have.
    const QStringList names = QString::fromStdString(ui.LoadText(837)).split(QLatin1Char('|'));
    const auto name = [&names](int part) { return part < names.size() ? names[part] : QString(); };
    const QString byMoves = QString::fromStdString(ui.LoadText(515));
    const QString byPushes = QString::fromStdString(ui.LoadText(520));
    model_->Reset(nullptr, {}, {});
    mousePicking_ = false;
    lines_ = RecordsList(game_);
    model_->Reset(&lines_, {name(0), name(1), name(2), name(1), name(2)},
                  {name(0), byMoves + ": " + name(1), byMoves + ": " + name(2), byPushes + ": " + name(1),
                   byPushes + ": " + name(2)});
    SetPosition(position);
    lvwRecords->setFocus();
}

int TfrmRekorde::Position() const
{
    const QModelIndex current = lvwRecords->currentIndex();
    return current.isValid() ? current.row() + 1 : 1;
}

void TfrmRekorde::SetPosition(int level)
{
    if (lines_.empty())
        return;
    level = std::clamp(level, 1, static_cast<int>(lines_.size()));
    if (lvwRecords->currentIndex().row() == level - 1) {
        Refresh();
        return;
    }
    // Refreshes through currentRowChanged.
    lvwRecords->selectionModel()->setCurrentIndex(
        model_->index(level - 1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TfrmRekorde::PositionChanged()
{
    // A click picks a row in sight; a key or a new position brings the row to the middle of the list.
    Refresh(mousePicking_);
}

void TfrmRekorde::Refresh(bool keepFirstShown, bool keepExportName)
{
    if (lines_.empty())
        return;
    const int position = Position();
    btnOK->setText(QString::fromStdString(game_.Ui().LoadText(557) + " " + ShortLevelLabel(position)));
    if (keepFirstShown) {
        // The rows in sight stay, also when the wheel or the scroll bar moved them.
        firstShown_ = FirstShown();
    } else {
        firstShown_ = FirstShownLevel(position);
        ScrollToFirstShown();
    }
    const bool solved = ListLineHasSolution(lines_[static_cast<std::size_t>(position - 1)]);
    Button2->setEnabled(solved);
    Button3->setEnabled(solved);
    // The solver's solution is no record, but the player may still copy it.
    btnCopySolution->setEnabled(solved || !ReadSolverSolution(game_, programFolder_, position).empty());
    if (!keepExportName)
        Panel8->setText(QString::fromStdString(ExportFilePattern(position)));
}

int TfrmRekorde::FirstShown() const
{
    // Rows scroll whole, so the scroll bar counts rows. Before the list is shown it has no height to
    // scroll in: then the level that will be on top.
    return lvwRecords->isVisible() ? lvwRecords->verticalScrollBar()->value() : firstShown_;
}

void TfrmRekorde::ScrollToFirstShown()
{
    lvwRecords->verticalScrollBar()->setValue(firstShown_);
}

void TfrmRekorde::Export(bool byPushes)
{
    std::filesystem::path written;
    const auto category = byPushes ? SolutionCategory::ByPushes : SolutionCategory::ByMoves;
    if (ExportSolution(game_, programFolder_, Position(), category, &written) == ExportResult::Written)
        Panel8->setText("\"" + QString::fromStdString(written.string()) + "\"");
    lvwRecords->setFocus();
}

void TfrmRekorde::CopySolution()
{
    std::string solution = ReadStoredSolution(game_, programFolder_, Position(), SolutionCategory::ByMoves);
    if (solution.empty())
        solution = ReadSolverSolution(game_, programFolder_, Position());
    if (!solution.empty())
        game_.Ui().SetClipboardText(solution);
    lvwRecords->setFocus();
}

bool TfrmRekorde::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblRecordsPage && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        QDesktopServices::openUrl(QUrl(QString::fromLatin1(RecordsPageAddress)));
        return true;
    }
    if (watched == lvwRecords->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            mousePicking_ = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            mousePicking_ = false;
    }
    // Page Up and Page Down move by seven levels, as they always did.
    if (watched == lvwRecords && event->type() == QEvent::KeyPress) {
        mousePicking_ = false; // a closing double click leaves no release behind
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier &&
            (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)) {
            SetPosition(Position() + (key->key() == Qt::Key_PageUp ? -PageLevels : PageLevels));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmRekorde::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Before the first showing the list has no height to scroll in.
    ScrollToFirstShown();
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
