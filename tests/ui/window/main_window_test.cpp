// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/game.h"
#include "core/move_engine.h"
#include "levels/builtin_levels.h"
#include "levels/history.h"
#include "levels/scores.h"
#include "records/players.h"
#include "support/board_fixture.h"
#include "support/corpus.h"
#include "ui/audio/midi_music.h"
#include "ui/dialogs/collection_dialog.h"
#include "ui/dialogs/own_dialog.h"
#include "ui/texts/help_window.h"
#include "ui/texts/string_table.h"
#include "ui/window/board_area.h"
#include "ui/window/command_ui.h"
#include "ui/window/main_window.h"
#include "ui/window/solver_ui.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "support/qt_app.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

namespace quaderon::testing {
namespace {

// The real main window, offscreen, in a program folder of its own.
class MainWindowTest : public WindowTest {
protected:
    // Puts a level on the board as a loader would, and draws it.
    void Load(const std::vector<std::string>& rows)
    {
        SetBoard(game(), rows, 3, 3);
        game().LevelNumber = 1;
        RedrawWholeBoard(game());
    }

    QPoint PointOf(int col, int row)
    {
        return window->Board()->BoardRect().topLeft() + window->Renderer().SquareRect(col, row).center();
    }

    // A key, then the pause until the pusher rests (walks and imports run to their end), then back in the
    // event loop as after every key.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window.get(), key, modifiers);
        FireStepPacingToTheEnd(*window);
        QCoreApplication::processEvents();
    }

    void Click(int col, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseMove(window->Board(), PointOf(col, row));
        QTest::mouseClick(window->Board(), button, modifiers, PointOf(col, row));
        FireStepPacingToTheEnd(*window);
    }

    QString PanelText(const char* name) { return window->Panel(name)->text(); }

    // The stored solution of built-in level 1.
    static std::string LevelOneSolution() { return BuiltInSolution(1); }

    // Step letters typed as arrow keys (the case does not matter to the keys).
    void Type(const std::string& letters)
    {
        static const std::map<char, Qt::Key> keys = {
            {'l', Qt::Key_Left}, {'r', Qt::Key_Right}, {'u', Qt::Key_Up}, {'d', Qt::Key_Down}};
        for (char c : letters)
            Key(keys.at(static_cast<char>(std::tolower(static_cast<unsigned char>(c)))));
    }

    // Answers the next modal dialog with a key (Enter: the first button, the default).
    static void AnswerNextDialog(Qt::Key key)
    {
        QTimer::singleShot(50, [key] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                QTest::keyClick(dialog, key);
        });
    }
};

// A room: the pusher at (4, 4), a box at (6, 4) with a goal beyond it, a second box at (4, 6).
const std::vector<std::string> Room = {
    "#########", //
    "#@ $  . #", //
    "#       #", //
    "#  $    #", //
    "#      .#", //
    "#########",
};

TEST_F(MainWindowTest, ArrowKeysWalkAndPushOnceEach)
{
    Load(Room);
    Key(Qt::Key_Right);
    EXPECT_EQ(game().MoveCount, 1);
    EXPECT_EQ(game().PushCount, 0);
    Key(Qt::Key_Right); // pushes the box
    EXPECT_EQ(game().MoveCount, 2);
    EXPECT_EQ(game().PushCount, 1);
    EXPECT_EQ(game().At(7, 4), cell::Box);
    EXPECT_EQ(PanelText("pnlZuege"), "2 moves");
    EXPECT_EQ(PanelText("pnlSchuebe"), "1 push");
    EXPECT_TRUE(game().Commands.Enabled(Control::tbnUndo));
    EXPECT_TRUE(window->Commands().Action(Control::mnuUndo)->isEnabled());
    EXPECT_FALSE(window->Commands().Action(Control::Redo1)->isEnabled());
}

TEST_F(MainWindowTest, BlockedPushChangesNothing)
{
    Load({"#####", "#@$$#", "#####"});
    Key(Qt::Key_Right);
    EXPECT_EQ(game().MoveCount, 0);
    EXPECT_EQ(game().At(5, 4), cell::Box);
}

TEST_F(MainWindowTest, ClickWalksAlongTheShortestPath)
{
    Load(Room);
    Click(4, 6); // two down, no box in the way
    EXPECT_EQ(game().PusherCol, 4);
    EXPECT_EQ(game().PusherRow, 6);
    EXPECT_EQ(game().MoveCount, 2);
    EXPECT_EQ(game().PushCount, 0);
}

TEST_F(MainWindowTest, ClickBeyondABoxInLinePushesItStraight)
{
    Load(Room);
    Click(9, 4); // the goal behind the box
    EXPECT_EQ(game().At(9, 4), cell::BoxOnGoal);
    EXPECT_EQ(game().PushCount, 3);
    EXPECT_EQ(game().MoveCount, 4);
}

TEST_F(MainWindowTest, ShiftPressPreviewsThePathLengthUntilTheButtonIsReleased)
{
    Load(Room);
    // As a player does it: the pointer on the square, Shift down (the cursor turns to "not possible"),
    // the button pressed and released, Shift up.
    QTest::mouseMove(window->Board(), PointOf(8, 7));
    QTest::keyPress(window.get(), Qt::Key_Shift, Qt::ShiftModifier);
    ASSERT_TRUE(window->KeyCursor());
    QTest::mousePress(window->Board(), Qt::LeftButton, Qt::ShiftModifier, PointOf(8, 7));
    EXPECT_EQ(PanelText("pnlZuege"), "+7");
    QTest::mouseRelease(window->Board(), Qt::LeftButton, Qt::ShiftModifier, PointOf(8, 7));
    EXPECT_EQ(PanelText("pnlZuege"), "0 moves");
    QTest::keyRelease(window.get(), Qt::Key_Shift);
    EXPECT_FALSE(window->KeyCursor());
    EXPECT_EQ(game().MoveCount, 0);
    EXPECT_EQ(game().PusherCol, 4);
}

TEST_F(MainWindowTest, SelectedBoxGoesToTheClickedSquareRoundCorners)
{
    Load(Room);
    Click(6, 6); // select the lower box
    ASSERT_EQ(game().SelectedBox.Active, 1);
    Click(10, 7); // its goal: down one and right four, needs a turn
    EXPECT_EQ(game().At(10, 7), cell::BoxOnGoal);
    EXPECT_EQ(game().SelectedBox.Active, 1); // the selection follows the box
    EXPECT_EQ(game().SelectedBox.Col, 10);
    Click(10, 7); // clicking the selected box again deselects it
    EXPECT_EQ(game().SelectedBox.Active, 0);
}

TEST_F(MainWindowTest, UndoSeveralAndRedoByKeys)
{
    Load(Room);
    for (auto key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right})
        Key(key);
    ASSERT_EQ(game().MoveHistory, "rRRdrr");
    Key(Qt::Key_PageUp); // the walks back to the last push
    EXPECT_EQ(game().MoveCount, 3);
    Key(Qt::Key_PageUp); // the two pushes
    EXPECT_EQ(game().MoveCount, 1);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(game().MoveCount, 0);
    EXPECT_FALSE(game().Commands.Enabled(Control::mnuUndo));
    EXPECT_TRUE(game().Commands.Enabled(Control::tbnRedoMany));
    Key(Qt::Key_PageDown);
    EXPECT_EQ(game().MoveCount, 1);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(game().MoveCount, 3);
    Key(Qt::Key_Delete); // single undo
    EXPECT_EQ(game().MoveCount, 2);
    Key(Qt::Key_Delete, Qt::ShiftModifier); // single redo
    EXPECT_EQ(game().MoveCount, 3);
}

TEST_F(MainWindowTest, HintShowsTheNextPushAndTheSecondPressMakesIt)
{
    Load(Room);
    Key(Qt::Key_F3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return game().SelectedBox.Active != 0; }, 20000));
    EXPECT_EQ(game().MoveCount, 0);
    EXPECT_TRUE(window->Note()->isVisible());
    const int col = game().SelectedBox.Col, row = game().SelectedBox.Row;
    EXPECT_TRUE(game().At(col, row) & cell::BoxBit);
    Key(Qt::Key_F3);
    EXPECT_EQ(game().PushCount, 1);
    EXPECT_FALSE(game().At(col, row) & cell::BoxBit);
    EXPECT_FALSE(window->Note()->isVisible());

    // On the solution's line the next hint comes at once, without a search; an undo stays on the line.
    const auto answersAtOnce = [this] {
        Key(Qt::Key_F3);
        const bool atOnce = !window->Solver().Busy() && game().SelectedBox.Active;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->Solver().Busy(); }, 20000));
        return atOnce;
    };
    EXPECT_TRUE(answersAtOnce());
    Key(Qt::Key_F3);
    EXPECT_EQ(game().PushCount, 2);
    Key(Qt::Key_Delete);
    EXPECT_TRUE(answersAtOnce());
    // A step of the player's own leaves the line: the hint searches again.
    ClearSelectedBox(game());
    const int moves = game().MoveCount;
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
        if (game().MoveCount == moves)
            Key(key);
    ASSERT_EQ(game().MoveCount, moves + 1);
    EXPECT_FALSE(answersAtOnce());
}

TEST_F(MainWindowTest, SolveFillsTheRedoLineThatInsertPlaysToTheEnd)
{
    Load(Room);
    Key(Qt::Key_Right);
    Key(Qt::Key_F3, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return game().Commands.Enabled(Control::Redo1); }, 20000));
    EXPECT_EQ(game().MoveCount, 1);
    EXPECT_EQ(game().PushCount, 0);
    const auto length = game().MoveHistory.size();
    for (std::size_t i = 1; i < length && !game().SolvedState; ++i)
        Key(Qt::Key_Insert);
    EXPECT_EQ(game().SolvedState, 1);
}

// A search stopped by its memory budget says so, not that time ran out.
TEST_F(MainWindowTest, SolveOutOfMemorySaysSo)
{
    Load(Room);
    window->Solver().MemoryBytes = 1;
    Key(Qt::Key_F3, Qt::ShiftModifier);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !window->Solver().Busy() && window->Note()->isVisible(); }, 20000));
    EXPECT_EQ(window->Note()->text(), "No solution found: the search ran out of the memory allowed to it.");
    EXPECT_EQ(game().MoveCount, 0);
}

// The search's progress window is named by the program and the command, and is wide enough for the window
// manager to write that out beside the frame's buttons, in every language.
TEST_F(MainWindowTest, TheSolversProgressWindowHasRoomForItsTitle)
{
    Load(Room);
    const struct {
        Control Language;
        const char* Title;
    } cases[] = {{Control::mnuEnglisch, "Quaderon - Solve"},
                 {Control::mnuDeutsch, "Quaderon - Lösen"},
                 {Control::mnuSpanisch, "Quaderon - Resolver"}};
    for (const auto& c : cases) {
        window->RunCommand(c.Language);
        QTest::keyClick(window.get(), Qt::Key_F3, Qt::ShiftModifier);
        const auto dialogs = window->findChildren<QProgressDialog*>();
        ASSERT_EQ(dialogs.size(), 1) << c.Title;
        const QProgressDialog& progress = *dialogs.front();
        EXPECT_TRUE(progress.isVisible()) << c.Title;
        EXPECT_EQ(progress.windowTitle(), QString::fromUtf8(c.Title));
        QFont bold = progress.font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        EXPECT_GE(progress.width(), metrics.horizontalAdvance(progress.windowTitle()) + 8 * metrics.height())
            << c.Title;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Solver().Busy(); }, 20000));
        // The dialog goes when the search ends.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return window->findChildren<QProgressDialog*>().isEmpty(); }, 5000));
    }
}

TEST_F(MainWindowTest, PushIntoACornerWarnsAndUndoTakesTheWarningAway)
{
    // The keys go to the game's window, as on a desktop, not to the closed first-start dialog.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Load(Room);
    Type("drrrull");
    EXPECT_EQ(game().At(4, 4), cell::Box);
    ASSERT_TRUE(window->Note()->isVisible());
    EXPECT_TRUE(window->Note()->text().contains("never reach a goal"));
    Key(Qt::Key_Backspace);
    EXPECT_EQ(game().At(5, 4), cell::Box);
    EXPECT_FALSE(window->Note()->isVisible());
}

TEST_F(MainWindowTest, BookmarksBySetAndJumpKeys)
{
    Load(Room);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier); // set at move 2
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Tab, Qt::ControlModifier); // back to move 2
    EXPECT_EQ(game().MoveCount, 2);
    Key(Qt::Key_Tab, Qt::ControlModifier); // the level start
    EXPECT_EQ(game().MoveCount, 0);
    Key(Qt::Key_Tab, Qt::ControlModifier); // wraps to the latest, move 4
    EXPECT_EQ(game().MoveCount, 4);
}

TEST_F(MainWindowTest, LevelNavigationByMenuShortcutsRunsOnce)
{
    ASSERT_EQ(game().LevelNumber, 1);
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(game().LevelNumber, 2);
    EXPECT_EQ(PanelText("pnlLevel"), "Level 2");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(game().LevelNumber, 1);
    Key(Qt::Key_V, Qt::ControlModifier); // level 1 starts level 1 again
    EXPECT_EQ(game().LevelNumber, 1);
    Key(Qt::Key_T, Qt::ControlModifier); // the Plus set
    EXPECT_EQ(game().LevelNumber, 61);
    EXPECT_EQ(PanelText("pnlLevel"), "Plus1");
    Key(Qt::Key_U, Qt::ControlModifier); // back to the standard set
    EXPECT_EQ(game().LevelNumber, 1);
}

TEST_F(MainWindowTest, NextLevelIsDisabledOnTheLastLevel)
{
    game().LevelNumber = 79;
    Key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(game().LevelNumber, 80);
    EXPECT_FALSE(game().Commands.Enabled(Control::mnuNxtLevel));
    EXPECT_FALSE(window->Commands().Action(Control::tbnNxtLvl)->isEnabled());
    EXPECT_TRUE(window->Commands().Action(Control::mnuVorigLevel)->isEnabled());
}

TEST_F(MainWindowTest, TypingTheStoredSolutionSolvesLevelOneAndTheSolvedButtonGoesOn)
{
    const std::string solution = LevelOneSolution();
    Type(solution);
    EXPECT_EQ(game().SolvedState, 1);
    QPushButton* solved = window->SolvedButton("cmdGeloest");
    ASSERT_TRUE(solved->isVisible());
    EXPECT_TRUE(solved->text().contains("Next level"));
    // The counts of the solution just played.
    EXPECT_TRUE(
        solved->text().startsWith(QString("%1 moves, %2 ").arg(solution.size()).arg(game().PushCount)))
        << solved->text().toStdString();
    EXPECT_FALSE(window->Commands().Action(Control::mnuLevel)->isEnabled());
    EXPECT_FALSE(window->Commands().Action(Control::tbnUndo)->isEnabled());
    Key(Qt::Key_Left); // frozen
    EXPECT_EQ(game().MoveCount, static_cast<int>(solution.size()));
    QTest::mouseClick(solved, Qt::LeftButton);
    EXPECT_EQ(game().LevelNumber, 2);
    EXPECT_EQ(game().SolvedState, 0);
    EXPECT_FALSE(solved->isVisible());
    EXPECT_TRUE(window->Commands().Action(Control::mnuLevel)->isEnabled());
}

TEST_F(MainWindowTest, SolvedDisplayGoesOnByReturnAndByTheNextLevelKey)
{
    const std::string solution = LevelOneSolution();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {{Qt::Key_Return, Qt::NoModifier},
                 {Qt::Key_Enter, Qt::KeypadModifier},
                 {Qt::Key_N, Qt::ControlModifier}};
    for (const auto& c : cases) {
        StartBuiltInLevel(game(), 1);
        Type(solution);
        ASSERT_EQ(game().SolvedState, 1);
        // The focus may be anywhere in the window: the board, not the button.
        window->Board()->setFocus();
        Key(c.key, c.modifiers);
        EXPECT_EQ(game().SolvedState, 0) << c.key;
        EXPECT_EQ(game().LevelNumber, 2) << c.key;
        EXPECT_FALSE(window->SolvedButton("cmdGeloest")->isVisible());
    }
    // Return on the focused "Play again" button plays the level again.
    StartBuiltInLevel(game(), 1);
    Type(solution);
    ASSERT_EQ(game().SolvedState, 1);
    window->SolvedButton("cmdRepeat")->setFocus();
    Key(Qt::Key_Return);
    EXPECT_EQ(game().SolvedState, 0);
    EXPECT_EQ(game().LevelNumber, 1);
}

// The pause hides the board behind a light label that says so; F2 again shows the board without it.
TEST_F(MainWindowTest, ThePauseSaysPausedOverTheHiddenBoard)
{
    Load(Room);
    const auto lightSquares = [this] {
        window->Board()->repaint();
        const QImage shot = window->Board()->grab(window->Board()->BoardRect()).toImage();
        int light = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                light += c.red() > 230 && c.green() > 230 && c.blue() > 230;
            }
        return light;
    };
    const int playing = lightSquares();
    Key(Qt::Key_F2);
    ASSERT_EQ(game().Paused, 1);
    const int paused = lightSquares();
    // A label of one line of large type: a few thousand light pixels, where the board has next to none.
    EXPECT_GT(paused, playing + 3000) << playing << " " << paused;
    Key(Qt::Key_F2);
    EXPECT_EQ(game().Paused, 0);
    EXPECT_LT(lightSquares(), paused - 3000);
}

TEST_F(MainWindowTest, KeysOutsideThePlayTableStillCountAsThePlayersAction)
{
    Key(Qt::Key_F2);
    ASSERT_EQ(game().Paused, 1);
    Key(Qt::Key_X);
    EXPECT_EQ(game().Paused, 0);

    window->RunCommand(Control::mnuMidiIdle);
    ASSERT_EQ(window->Music().Music().Chosen(), MidiMode::Idle);
    QTest::qWait(20);
    const auto before = window->Music().ActivitySince();
    QTest::qWait(20);
    Key(Qt::Key_Q);
    EXPECT_GT(window->Music().ActivitySince(), before);
}

TEST_F(MainWindowTest, AQuietSpellRestsThePusherAndTheClockStillCountsUntilAKeyWakesIt)
{
    Load(Room);
    window->RunCommand(Control::mnuMidiIdle);
    // The first tick still sees the last input; the spell counts from the one after it.
    auto quietSpell = [this] {
        for (int i = 0; i <= AnimationPacer::RestAfterTicks; ++i)
            window->Animation().RunTick();
    };
    quietSpell();
    ASSERT_TRUE(window->Animation().Resting());
    EXPECT_FALSE(window->Animation().Ticking());
    EXPECT_EQ(game().PusherFrame, 3);
    // The music's own idle count was past its start before the rest.
    EXPECT_TRUE(window->Animation().ClockPending());
    window->Panel("pnlZeit")->clear();
    // Only the resting clock writes the panel now; it shows the clock's current second.
    for (int waited = 0; waited < 3000 && PanelText("pnlZeit") != QString::fromStdString(ClockText(game()));
         waited += 5)
        QTest::qWait(5);
    EXPECT_EQ(PanelText("pnlZeit"), QString::fromStdString(ClockText(game())));

    Key(Qt::Key_Right);
    EXPECT_EQ(game().MoveCount, 1);
    EXPECT_TRUE(window->Animation().Ticking());
    EXPECT_FALSE(window->Animation().ClockPending());

    // Paused, the clock stands still: nothing wakes the resting game; a key ends the pause and the rest.
    Key(Qt::Key_F2);
    ASSERT_EQ(game().Paused, 1);
    quietSpell();
    EXPECT_TRUE(window->Animation().Resting());
    EXPECT_FALSE(window->Animation().ClockPending());
    Key(Qt::Key_X);
    EXPECT_EQ(game().Paused, 0);
    EXPECT_TRUE(window->Animation().Ticking());

    // Minimized, nobody sees the clock: the resting game sets no timer; back on screen the clock shows the
    // time again and goes on.
    window->showMinimized();
    QTest::qWait(10);
    ASSERT_TRUE(window->isMinimized());
    quietSpell();
    EXPECT_TRUE(window->Animation().Resting());
    EXPECT_FALSE(window->Animation().ClockPending());
    window->Panel("pnlZeit")->clear();
    window->showNormal();
    QTest::qWait(10);
    ASSERT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->Animation().Ticking());
    EXPECT_EQ(PanelText("pnlZeit"), QString::fromStdString(ClockText(game())));
}

TEST_F(MainWindowTest, ReplayOnAMirroredLevelKeepsTheWindowAndBothToolbarColumns)
{
    Type(LevelOneSolution());
    ASSERT_EQ(game().SolvedState, 1);
    QTest::mouseClick(window->SolvedButton("cmdRepeat"), Qt::LeftButton);
    window->RunCommand(Control::mnuMirror);
    QTest::qWait(50);
    const QSize before = window->size();
    const int toolbarWidth = window->ToolbarWidth();
    Key(Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(game().ReplayMode, 1);
    QTest::qWait(50);
    EXPECT_EQ(window->size(), before);
    Key(Qt::Key_Escape);
    ASSERT_EQ(game().ReplayMode, 0);
    QTest::qWait(400);
    EXPECT_EQ(window->size(), before);
    EXPECT_EQ(window->ToolbarWidth(), toolbarWidth);
    // The second column's buttons are inside the tool bar.
    QWidget* toolbar = window->findChild<QWidget*>("tbr1");
    ASSERT_NE(toolbar, nullptr);
    EXPECT_GE(toolbar->width(), toolbarWidth);
    QWidget* second = toolbar->findChild<QWidget*>("tbnPrvLvl");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
    EXPECT_LE(second->geometry().right(), toolbar->width());
}

TEST_F(MainWindowTest, HelpInTheLanguageOfTheInterfaceAndClosedByASwitch)
{
    const struct {
        Control language;
        const char* word;
    } cases[] = {
        {Control::mnuDeutsch, "Tasten"}, {Control::mnuSpanisch, "Teclas"}, {Control::mnuEnglisch, "Keys"}};
    for (const auto& c : cases) {
        window->RunCommand(c.language);
        EXPECT_TRUE(window->Help() == nullptr || !window->Help()->isVisible()) << c.language;
        Key(Qt::Key_F1);
        ASSERT_NE(window->Help(), nullptr);
        EXPECT_TRUE(window->Help()->isVisible());
        EXPECT_TRUE(window->Help()->toPlainText().contains(c.word)) << c.language;
    }
}

// The help of every language explains every key of the menus, in that language's names for the keys.
TEST_F(MainWindowTest, EveryShortcutOfTheMenusIsInTheHelpOfEachLanguage)
{
    const struct {
        const char* HelpFile;
        std::map<QString, QString> KeyNames; // Qt's portable key names as the help writes them
    } languages[] = {
        {GermanHelpFile,
         {{"Ctrl", "Strg"},
          {"Shift", "Umschalt"},
          {"Ins", "Einfg"},
          {"Del", "Entf"},
          {"Backspace", "Rücktaste"}}},
        {EnglishHelpFile, {{"Ins", "Insert"}, {"Del", "Delete"}}},
        {SpanishHelpFile,
         {{"Shift", "Mayús"}, {"Ins", "Insert"}, {"Del", "Supr"}, {"Backspace", "Retroceso"}}},
    };
    int shortcuts = 0;
    for (const auto& language : languages) {
        QString help;
        for (int topic : {0, 110, 120, 130}) {
            QFile file(HelpWindow::TopicResource(language.HelpFile, topic));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            help += QString::fromUtf8(file.readAll());
        }
        for (QAction* action : window->Commands().Actions()) {
            if (action->shortcut().isEmpty())
                continue;
            ++shortcuts;
            QStringList parts = action->shortcut().toString(QKeySequence::PortableText).split('+');
            for (QString& part : parts)
                part = language.KeyNames.count(part) ? language.KeyNames.at(part) : part;
            const QString written = parts.join('+');
            // As a key of its own: F3 inside Shift+F3, or Ctrl+N inside Ctrl+Shift+N... does not count.
            const QRegularExpression alone("(?<![\\w+])" + QRegularExpression::escape(written) + "(?![\\w+])",
                                           QRegularExpression::UseUnicodePropertiesOption);
            EXPECT_TRUE(help.contains(alone))
                << language.HelpFile << ": " << action->objectName().toStdString() << " "
                << written.toStdString();
        }
    }
    EXPECT_GT(shortcuts, 20);
}

// Escape closes the help, as it closes every dialog.
TEST_F(MainWindowTest, EscapeClosesTheHelp)
{
    Key(Qt::Key_F1);
    ASSERT_NE(window->Help(), nullptr);
    ASSERT_TRUE(window->Help()->isVisible());
    QTest::keyClick(window->Help(), Qt::Key_Escape);
    EXPECT_FALSE(window->Help()->isVisible());
}

// The first start asks for a name. A fresh install is told nothing more; a program folder that holds a
// history from before player names gets the notice of what to move where. Neither warns of a level reset.
TEST(FirstStartTest, TheUpdateNoticeOnlyOverAHistoryFromBeforePlayerNames)
{
    TestApplication();
    for (const bool oldHistory : {false, true}) {
        SCOPED_TRACE(oldHistory ? "old history" : "fresh install");
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        if (oldHistory)
            std::ofstream(home.filePath("quaderon.his").toStdString(), std::ios::binary)
                << std::string(HisRecordSize * HisRecordCount, '-');
        qputenv("QUADERON_HOME", home.path().toUtf8());
        bool asked = false, notice = true, resetWarning = true;
        std::function<void()> look = [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != "TfrmSelPlayer") {
                QTimer::singleShot(20, look);
                return;
            }
            asked = true;
            notice = dialog->findChild<QWidget*>("Memo1")->isVisible();
            resetWarning = dialog->findChild<QWidget*>("Label1")->isVisible();
            dialog->reject();
        };
        QTimer::singleShot(0, look);
        MainWindow window(ScreenClass::Large);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY_WITH_TIMEOUT(asked, 5000);
        EXPECT_EQ(notice, oldHistory);
        EXPECT_FALSE(resetWarning);
    }
}

std::string ReadBytes(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(MainWindowTest, SolvingByKeysWritesTheHistoryAndAWorseSolveLeavesItAlone)
{
    const std::string solution = LevelOneSolution();
    auto type = [this](const std::string& letters) { Type(letters); };
    type(solution);
    ASSERT_EQ(game().SolvedState, 1);
    EXPECT_TRUE(window->RecordsPanel()->isVisible());

    const QString his = home.path() + "/quaderon.his";
    const std::string bytes = ReadBytes(his);
    ASSERT_EQ(bytes.size(), 160u * 2000u);
    std::string expected(2000, '-');
    expected[0] = '1';
    expected.replace(1, solution.size(), solution);
    EXPECT_EQ(bytes.substr(0, 2000), expected) << "level 1 by moves";
    EXPECT_EQ(bytes.substr(80 * 2000, 2000), expected) << "level 1 by pushes";
    for (int record : {1, 2, 79, 81, 159})
        EXPECT_EQ(bytes.substr(static_cast<std::size_t>(record) * 2000, 2000), std::string(2000, '-'));

    // Play again with two extra walking steps: a worse solution changes nothing.
    QTest::mouseClick(window->SolvedButton("cmdRepeat"), Qt::LeftButton);
    ASSERT_EQ(game().SolvedState, 0);
    EXPECT_FALSE(window->RecordsPanel()->isVisible());
    for (const char* detour : {"lr", "rl", "ud", "du"}) {
        type(std::string(1, detour[0]));
        if (game().MoveCount == 1) {
            type(std::string(1, detour[1]));
            break;
        }
    }
    ASSERT_EQ(game().MoveCount, 2);
    game().MoveHistory.resize(2);
    type(solution);
    ASSERT_EQ(game().SolvedState, 1);
    EXPECT_FALSE(window->RecordsPanel()->isVisible());
    EXPECT_EQ(ReadBytes(his), bytes);
    EXPECT_EQ(PanelText("pnlRekord").toStdString().rfind("R: ", 0), 0u);
}

// Solve, then redo to the end: the solution is kept as the solver's, and only the player's own is a record.
TEST_F(MainWindowTest, ASolveByTheSolversMovesIsKeptApartAndThePlayersOwnSetsTheRecord)
{
    ChangePlayer(game(), home.path().toStdString(), "anna");
    const QString folder = home.path() + "/sol_anna";
    const auto scoreLine = [this] { return PlayerScoresLines(game(), home.path().toStdString()).at(1); };
    ASSERT_EQ(scoreLine(), "anna");
    Key(Qt::Key_F3, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return game().Commands.Enabled(Control::Redo1); }, 20000));
    const std::string solverLine = game().MoveHistory;
    while (!game().SolvedState && game().MoveCount < static_cast<std::int32_t>(solverLine.size()))
        Key(Qt::Key_Insert);
    ASSERT_EQ(game().SolvedState, 1);
    ASSERT_TRUE(window->SolvedButton("cmdGeloest")->isVisible());
    // The records panel says that this is the solver's solution and no record.
    ASSERT_TRUE(window->RecordsPanel()->isVisible());
    EXPECT_EQ(PanelText("pnlRekPers"), "Solver's solution, no record:");
    EXPECT_FALSE(PanelText("pnlRekP1").isEmpty());
    EXPECT_TRUE(PanelText("pnlRekB1").isEmpty());
    EXPECT_FALSE(QFile::exists(folder + "/quaderon.his"));
    EXPECT_EQ(ReadBytes(folder + "/int1.xht"), "\r\n\r\n#solver:" + solverLine + "\r\n");
    EXPECT_EQ(game().BestByMoves[1], TScorePair(0, 0));
    EXPECT_EQ(scoreLine(), "anna");
    // The solution just made can still be copied.
    QTest::mouseClick(window->SolvedButton("cmdCopySolution"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), solverLine);

    // Play again, by the player's own keys this time: the first record.
    QTest::mouseClick(window->SolvedButton("cmdRepeat"), Qt::LeftButton);
    ASSERT_EQ(game().SolvedState, 0);
    EXPECT_EQ(PanelText("pnlRekord"), "not solved yet");
    const std::string solution = LevelOneSolution();
    Type(solution);
    ASSERT_EQ(game().SolvedState, 1);
    ASSERT_TRUE(window->RecordsPanel()->isVisible());
    EXPECT_EQ(PanelText("pnlRekPers"), "Your new high score:");
    const std::string his = ReadBytes(folder + "/quaderon.his");
    ASSERT_EQ(his.size(), 160u * 2000u);
    EXPECT_EQ(his.substr(0, 1 + solution.size()), "1" + solution);
    const TScorePair counts = CountSolution(solution);
    EXPECT_EQ(game().BestByMoves[1], counts);
    EXPECT_EQ(scoreLine().substr(32), PlayerScoreText(counts, counts));
    EXPECT_EQ(ReadBytes(folder + "/int1.xht"), "\r\n\r\n#solver:" + solverLine + "\r\n");
    QTest::mouseClick(window->SolvedButton("cmdRepeat"), Qt::LeftButton);
    const std::string own = std::to_string(counts.first) + " - " + std::to_string(counts.second);
    EXPECT_EQ(PanelText("pnlRekord").toStdString(), "R: " + own + "  " + own);
}

TEST_F(MainWindowTest, ReplayOfTheStoredSolutionAndBackToTheGame)
{
    const std::string solution = LevelOneSolution();
    Type(solution);
    ASSERT_EQ(game().SolvedState, 1);
    // While the solved display is up, menu shortcuts of the disabled menus do nothing.
    Key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(game().LevelNumber, 1);
    QTest::mouseClick(window->SolvedButton("cmdRepeat"), Qt::LeftButton);
    ASSERT_TRUE(window->Commands().Action(Control::mnuVorspielen)->isEnabled());

    // A move of our own, to be restored after the replay.
    for (auto key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right})
        if (game().MoveCount == 0)
            Key(key);
    ASSERT_EQ(game().MoveCount, 1);
    const std::string before = game().MoveHistory;
    const auto board = game().Board;
    Key(Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(game().ReplayMode, 1);
    ASSERT_TRUE(window->ReplayPanel()->isVisible());
    // The transport buttons lie over the records text of the status row.
    QLabel* records = window->Panel("pnlRekord");
    const QPoint recordsAt = records->mapTo(window->Board(), QPoint(0, 0));
    EXPECT_EQ(window->ReplayPanel()->geometry().left(), recordsAt.x());
    EXPECT_EQ(window->ReplayPanel()->width(), records->width());
    EXPECT_EQ(window->ReplayPanel()->geometry().top(), recordsAt.y() - 1);
    EXPECT_EQ(game().MoveCount, 0);
    Key(Qt::Key_Right); // ignored in replay
    EXPECT_EQ(game().MoveCount, 0);
    Key(Qt::Key_PageDown); // one replay step
    EXPECT_EQ(game().MoveCount, 1);
    QTest::mouseClick(window->ReplayPanel()->findChild<QPushButton*>("bbtFastFwd"), Qt::LeftButton);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return game().MoveCount == static_cast<int>(solution.size()); }, 10000));
    EXPECT_EQ(game().SolvedState, 0);
    Key(Qt::Key_Escape);
    EXPECT_EQ(game().ReplayMode, 0);
    EXPECT_FALSE(window->ReplayPanel()->isVisible());
    EXPECT_EQ(game().MoveCount, 1);
    EXPECT_EQ(game().MoveHistory, before);
    EXPECT_EQ(game().Board, board);
}

TEST_F(MainWindowTest, BackgroundPicturesChangeByKeysAndBackToTheBuiltInOne)
{
    QImage picture(60, 40, QImage::Format_RGB32);
    for (auto [name, colour] : {std::pair{"a.bmp", Qt::red}, std::pair{"b.jpg", Qt::green}}) {
        picture.fill(colour);
        ASSERT_TRUE(picture.save(home.filePath(name)));
    }
    ASSERT_TRUE(window->LoadBackgroundPicture(home.filePath("a.bmp").toStdString()));
    EXPECT_TRUE(game().Commands.Checked(Control::mnuHGEigen));
    // Outside the level the board shows the picture.
    EXPECT_EQ(window->Renderer().Image().pixelColor(1, 1), QColor(Qt::red));
    Key(Qt::Key_Space, Qt::ControlModifier); // the sorted list is a.bmp, b.jpg
    EXPECT_EQ(window->CurrentSettings().BackgroundBmp, home.filePath("b.jpg").toStdString());
    Key(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->CurrentSettings().BackgroundBmp, home.filePath("a.bmp").toStdString());
    EXPECT_FALSE(window->LoadBackgroundPicture(home.filePath("missing.bmp").toStdString()));
    EXPECT_EQ(window->CurrentSettings().BackgroundBmp, home.filePath("a.bmp").toStdString());
    window->RunCommand(Control::mnuHGStandard);
    EXPECT_FALSE(window->CurrentSettings().Background);
    EXPECT_NE(window->Renderer().Image().pixelColor(1, 1), QColor(Qt::red));
}

TEST_F(MainWindowTest, EditModeByKeysAndBackToTheGame)
{
    const auto board = game().Board;
    Key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(game().EditMode, 1);
    EXPECT_TRUE(window->findChild<QLabel*>("pnlEditInfo")->isVisible());
    EXPECT_TRUE(game().Commands.Visible(Control::tbnWall));
    EXPECT_FALSE(game().Commands.Visible(Control::tbnNxtLvl));
    EXPECT_FALSE(window->Commands().Action(Control::mnuLevel)->isEnabled());
    Key(Qt::Key_W); // a wall under the editing cursor
    EXPECT_TRUE(game().EditUndoAvailable);
    Key(Qt::Key_Backspace);                    // the editor's undo, not the game's
    AnswerNextDialog(Qt::Key_Return);          // "cancel editing?" yes
    window->RunCommand(Control::mnuWeiterAlt); // cancel: the game as it was
    EXPECT_EQ(game().EditMode, 0);
    EXPECT_FALSE(window->findChild<QLabel*>("pnlEditInfo")->isVisible());
    EXPECT_TRUE(game().Commands.Visible(Control::tbnNxtLvl));
    EXPECT_EQ(game().Board, board);
}

TEST_F(MainWindowTest, ToolbarPlacesChangeTheFixedWidth)
{
    const int withToolbar = window->FixedSize().width();
    window->RunCommand(Control::mnuTbrNone);
    EXPECT_EQ(window->FixedSize().width(), window->Renderer().Image().width());
    EXPECT_LT(window->FixedSize().width(), withToolbar);
    EXPECT_TRUE(game().Commands.Checked(Control::mnuTbrNone));
    window->RunCommand(Control::mnuTbrRight);
    EXPECT_EQ(window->FixedSize().width(), withToolbar);
    EXPECT_EQ(window->BoardImagePos().x(), 0);
}

// Three levels, each solved by one push in its own direction.
const std::string ThreeLevels =
    "; 1\r\n######\r\n# @$.#\r\n######\r\n\r\n; 2\r\n######\r\n#.$@ #\r\n######\r\n"
    "\r\n; 3\r\n###\r\n#.#\r\n#$#\r\n#@#\r\n# #\r\n###\r\n";

TEST_F(MainWindowTest, LevelsOfACollectionKeepTheirOwnRecordsAcrossARestart)
{
    const QString levels = home.path() + "/lv";
    QDir().mkpath(levels);
    std::ofstream(levels.toStdString() + "/set.txt", std::ios::binary) << ThreeLevels;
    window.reset();
    window = std::make_unique<MainWindow>(ScreenClass::Large, levels + "/set.txt");
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    Type("lrR");
    ASSERT_EQ(game().SolvedState, 1);
    QTest::mouseClick(window->SolvedButton("cmdGeloest"), Qt::LeftButton);
    ASSERT_EQ(game().CollectionPosition, 2);
    EXPECT_TRUE(PanelText("pnlRekord").endsWith("0 - 0 / 0 - 0")) << PanelText("pnlRekord").toStdString();
    EXPECT_FALSE(window->Commands().Action(Control::mnuVorspielen)->isEnabled());
    Type("L");
    ASSERT_EQ(game().SolvedState, 1);
    // The solution just made goes to the clipboard as text.
    QTest::mouseClick(window->SolvedButton("cmdCopySolution"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "L");
    QTest::mouseClick(window->SolvedButton("cmdGeloest"), Qt::LeftButton);
    ASSERT_EQ(game().CollectionPosition, 3);
    EXPECT_EQ(ReadBytes(levels + "/set.1.xht").substr(0, 10), "lrR\r\nlrR\r\n");
    EXPECT_EQ(ReadBytes(levels + "/set.2.xht").substr(0, 6), "L\r\nL\r\n");

    Key(Qt::Key_V, Qt::ControlModifier); // previous level
    ASSERT_EQ(game().CollectionPosition, 2);
    EXPECT_TRUE(PanelText("pnlRekord").endsWith("1 - 1 / 1 - 1")) << PanelText("pnlRekord").toStdString();
    ASSERT_TRUE(window->Commands().Action(Control::mnuVorspielen)->isEnabled());
    Key(Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(game().ReplayMode, 1);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(game().MoveCount, 1);
    Key(Qt::Key_Escape);
    EXPECT_EQ(game().ReplayMode, 0);

    // Closed and started again: the collection opens at level 2 with level 2's records.
    AnswerNextDialog(Qt::Key_Return);
    window->close();
    window.reset();
    window = std::make_unique<MainWindow>(ScreenClass::Large);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_EQ(game().CollectionPosition, 2);
    EXPECT_TRUE(PanelText("pnlRekord").endsWith("1 - 1 / 1 - 1")) << PanelText("pnlRekord").toStdString();
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(PanelText("pnlRekord").endsWith("3 - 1 / 3 - 1")) << PanelText("pnlRekord").toStdString();

    // Go to level marks the levels of the collection that this player solved, each on its own.
    std::map<int, QString> shown;
    QTimer::singleShot(100, [&shown] {
        auto* dialog = dynamic_cast<TfrmColgoto*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        for (int level : {1, 2, 3}) {
            dialog->ScrollBar1->setValue(level);
            shown[level] = dialog->lblLevelTitle->toolTip();
        }
        dialog->reject();
    });
    Key(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[1].contains(QString::fromUtf8("\u2713"))) << shown[1].toStdString();
    EXPECT_TRUE(shown[2].contains(QString::fromUtf8("\u2713"))) << shown[2].toStdString();
    EXPECT_FALSE(shown[3].contains(QString::fromUtf8("\u2713"))) << shown[3].toStdString();
    EXPECT_EQ(game().CollectionPosition, 1);
}

// The desktop session ends while the player has the quit question open: the game closes as after a Yes,
// and the next start finds the position and the settings as they were.
TEST_F(MainWindowTest, TheSessionEndClosesWithoutAskingAndKeepsPositionAndSettings)
{
    const std::string solution = LevelOneSolution();
    Type(solution.substr(0, 3));
    ASSERT_EQ(game().MoveCount, 3);
    window->RunCommand(Control::mnuMouseUndo);
    ASSERT_TRUE(game().RightButtonUndo);

    bool questionWasOpen = false;
    QTimer::singleShot(100, [this, &questionWasOpen] {
        questionWasOpen = QApplication::activeModalWidget() == &window->OwnDialog();
        window->CloseWithoutAsking();
    });
    window->close(); // the close box: asks whether to quit
    QTest::qWait(50);
    EXPECT_TRUE(questionWasOpen);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    window = std::make_unique<MainWindow>(ScreenClass::Large);
    EXPECT_EQ(game().LevelNumber, 1);
    EXPECT_EQ(game().MoveCount, 3);
    EXPECT_TRUE(game().RightButtonUndo);
}

} // namespace
} // namespace quaderon::testing
