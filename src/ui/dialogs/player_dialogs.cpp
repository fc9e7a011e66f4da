// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/dialogs/player_dialogs.h"

#include "core/game.h"
#include "records/players.h"
#include "ui/texts/localization.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quaderon {

namespace {

constexpr int PlayerDialogWidth = 380;
constexpr int NoticeHeight = 460;
constexpr int PlainHeight = 91;
constexpr const char* BlankLine = "\r\n\r\n";
constexpr int ScoreColumns = 3;
constexpr int NameColumnWidth = 32;

// A player's line cut into name, best by moves and best by pushes: "Anna" + blanks to column 33, then
// "  97/  35  -  101/  30"; a player without a history has the name alone, one whose history is short a
// single "-" for both.
QStringList ScoreCells(const QString& line)
{
    const QString name = line.left(NameColumnWidth).trimmed();
    const QString scores = line.mid(NameColumnWidth);
    const qsizetype dash = scores.indexOf(QLatin1String(" - "));
    if (scores.trimmed().isEmpty() || dash < 0)
        return {name, QString(), QString()};
    QString byMoves = scores.left(dash).trimmed();
    QString byPushes = scores.mid(dash + 3).trimmed();
    if (byMoves.isEmpty() && byPushes.isEmpty())
        byMoves = byPushes = QStringLiteral("-");
    return {name, byMoves, byPushes};
}

QPushButton* MakeButton(QWidget* parent, const char* name, int tag)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setProperty("Tag", tag);
    return button;
}

QString FromText(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

std::string FirstStartNotice(const TextLoader& loadText)
{
    return loadText(966) + BlankLine + loadText(967) + BlankLine + loadText(968) + loadText(969) +
           loadText(970) + BlankLine + loadText(971) + BlankLine + loadText(972);
}

TfrmSelPlayer::TfrmSelPlayer(const std::vector<std::string>& players, QWidget* parent) : QDialog(parent)
{
    setObjectName("TfrmSelPlayer");
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setProperty("Tag", 701);
    cmbSelPlayer = new QComboBox(this);
    cmbSelPlayer->setObjectName("cmbSelPlayer");
    cmbSelPlayer->setEditable(true);
    cmbSelPlayer->setInsertPolicy(QComboBox::NoInsert);
    Label1->setBuddy(cmbSelPlayer); // its name for screen readers
    for (const auto& name : players)
        cmbSelPlayer->addItem(FromText(name));
    // Pasted text must follow the same rule as typed keys.
    cmbSelPlayer->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9]*"), cmbSelPlayer));
    cmbSelPlayer->lineEdit()->installEventFilter(this);
    OKBtn = MakeButton(this, "OKBtn", 953);
    OKBtn->setDefault(true);
    CancelBtn = MakeButton(this, "CancelBtn", 702);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Text, QColor(0x80, 0x00, 0x00));
    Memo1->setPalette(palette);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(cmbSelPlayer);
    layout->addLayout(buttons);
    layout->addWidget(Memo1, 1);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSelPlayer::Prepare(const std::string& current, PlayerDialogMode mode, const TextLoader& loadText)
{
    LocalizeComponents(*this, loadText);
    setWindowTitle(FromText(loadText(700)));
    Label1->setVisible(mode == PlayerDialogMode::Change);
    const bool firstStart = mode == PlayerDialogMode::FirstStartAfterUpdate;
    Memo1->setVisible(firstStart);
    if (firstStart) {
        QString notice = FromText(FirstStartNotice(loadText));
        notice.replace("\r\n", "\n");
        Memo1->setPlainText(notice);
    }
    layout()->activate();
    const int height = firstStart ? NoticeHeight : std::max(PlainHeight, layout()->minimumSize().height());
    setFixedSize(PlayerDialogWidth, height);
    cmbSelPlayer->setEditText(FromText(current));
    cmbSelPlayer->lineEdit()->selectAll();
    cmbSelPlayer->lineEdit()->setFocus();
}

std::string TfrmSelPlayer::TypedName() const
{
    return cmbSelPlayer->currentText().toStdString();
}

std::vector<std::string> TfrmSelPlayer::Names() const
{
    std::vector<std::string> names;
    for (int i = 0; i < cmbSelPlayer->count(); ++i)
        names.push_back(cmbSelPlayer->itemText(i).toStdString());
    return names;
}

bool TfrmSelPlayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmbSelPlayer->lineEdit() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (!text.isEmpty()) {
            const QChar c = text.front();
            const bool letterOrDigit = c.unicode() < 128 && c.isLetterOrNumber();
            // Enter, Escape and Tab keep working as in every dialog; other characters are swallowed.
            const bool dialogKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                                   key->key() == Qt::Key_Escape || key->key() == Qt::Key_Tab ||
                                   key->key() == Qt::Key_Backtab;
            if (!letterOrDigit && key->key() != Qt::Key_Backspace && !dialogKey)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmSelPlayer::accept()
{
    const QString name = cmbSelPlayer->currentText();
    if (cmbSelPlayer->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
        cmbSelPlayer->addItem(name);
    QDialog::accept();
}

std::optional<std::string> RunPlayerDialog(TfrmSelPlayer& dialog, const std::string& current,
                                           PlayerDialogMode mode, const TextLoader& loadText)
{
    dialog.Prepare(current, mode, loadText);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return CleanPlayerName(dialog.TypedName());
}

TfrmPlayerScores::TfrmPlayerScores(QWidget* parent) : QDialog(parent)
{
    setObjectName("TfrmPlayerScores");
    memPlayerScores = new QTreeWidget(this);
    memPlayerScores->setObjectName("memPlayerScores");
    memPlayerScores->setProperty("NameTag", 51); // "Compare highscores", for screen readers
    memPlayerScores->setColumnCount(ScoreColumns);
    memPlayerScores->setRootIsDecorated(false);
    memPlayerScores->setItemsExpandable(false);
    memPlayerScores->setUniformRowHeights(true);
    memPlayerScores->setSelectionMode(QAbstractItemView::SingleSelection);
    memPlayerScores->setEditTriggers(QAbstractItemView::NoEditTriggers);
    memPlayerScores->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memPlayerScores->installEventFilter(this);
    Button1 = MakeButton(this, "Button1", 953);
    Button1->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memPlayerScores, 1);
    layout->addLayout(buttons);
    resize(560, 320);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmPlayerScores::Prepare(const std::vector<std::string>& lines, const std::string& caption,
                               const TextLoader& loadText)
{
    LocalizeComponents(*this, loadText);
    memPlayerScores->clear();
    // The name column is called as the player dialog calls it, the two score columns as the records
    // dialog calls them, in the language in use (the list's own first line is the heading of the text).
    const QStringList headings{FromText(loadText(974)).remove(QLatin1Char(':')).trimmed(),
                               FromText(loadText(515)).trimmed(), FromText(loadText(520)).trimmed()};
    memPlayerScores->setHeaderLabels(headings);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        auto* row = new QTreeWidgetItem(memPlayerScores, ScoreCells(FromText(lines[i])));
        for (int column = 1; column < ScoreColumns; ++column)
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int column = 0; column < ScoreColumns; ++column)
        memPlayerScores->resizeColumnToContents(column);
    if (memPlayerScores->topLevelItemCount() > 0)
        memPlayerScores->setCurrentItem(memPlayerScores->topLevelItem(0));
    setWindowTitle(FromText(caption));
    memPlayerScores->setFocus();
}

bool TfrmPlayerScores::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == memPlayerScores && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool closes = key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return ||
                            key->key() == Qt::Key_Enter ||
                            (key->key() == Qt::Key_H && key->modifiers().testFlag(Qt::ControlModifier));
        if (closes) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RunPlayerScoresDialog(TfrmPlayerScores& dialog, Game& game, const std::filesystem::path& programFolder)
{
    Frontend& ui = game.Ui();
    const TextLoader loadText = [&ui](int id) { return ui.LoadText(id); };
    dialog.Prepare(PlayerScoresLines(game, programFolder), PlayerScoresCaption(game), loadText);
    dialog.exec();
}

} // namespace quaderon
