// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/game.h"
#include "ui/dialogs/collection_dialog.h"
#include "ui/window/board_area.h"
#include "ui/window/command_ui.h"
#include "ui/window/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "support/corpus.h"
#include "support/qt_app.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>

namespace quaderon::testing {
namespace {

// Two roomy levels: the pusher can walk both ways and a box stands free.
const char* const RoomA = "#########\r\n"
                          "#@  $  .#\r\n"
                          "#       #\r\n"
                          "#  $   .#\r\n"
                          "#########\r\n";
const char* const RoomB = "########\r\n"
                          "#.  $ @#\r\n"
                          "#      #\r\n"
                          "#.  $  #\r\n"
                          "########\r\n";

// Every way a level starts, through the real window with the keys, clicks and drops a player uses; and
// what of the previous level must not survive it.
class LevelChangeTest : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(levels.isValid());
        Write("a.xsb", RoomA);
        Write("b.xsb", RoomB);
        Write("c.xsc", std::string("; 1\r\n") + RoomA + "; 2\r\n" + RoomB);
        Write("s.xsb", "#######\r\n#@ $ .#\r\n#######\r\n"); // solved by three steps right
        // The hidden statistics option, for the Home key.
        ASSERT_NO_FATAL_FAILURE(OpenWindow("[Hidden]\r\nOverview=1\r\n"));
        QTest::qWait(20);
    }

    void Write(const QString& name, const std::string& text)
    {
        std::ofstream(levels.filePath(name).toStdString(), std::ios::binary) << text;
    }
    QString Level(const char* name) { return levels.filePath(name); }

    // A key, then the pause until the pusher rests (walks and imports run to their end).
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Press(key, modifiers);
        FireStepPacingToTheEnd(*window);
    }
    // A key alone: what runs goes on only as the test ends the pacing.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window.get(), static_cast<Qt::Key>(key), modifiers);
    }
    QPoint PointOf(int col, int row)
    {
        return window->Board()->BoardRect().topLeft() + window->Renderer().SquareRect(col, row).center();
    }
    void Drop(const QString& file)
    {
        auto* mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(file)});
        // What the window gets from a drag: it enters, then the files are dropped.
        const QPoint at(window->width() / 2, window->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QObject* target = window.get();
        target->event(&enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        target->event(&drop);
        delete mime;
    }
    void HandOver(const QString& file)
    {
        window->OpenPassedFile(file + ' ');
        QTest::qWait(10);
    }
    void PasteLevel(const std::string& text)
    {
        QApplication::clipboard()->setText(QString::fromStdString(text));
        Key(Qt::Key_Insert, Qt::ShiftModifier);
    }
    // A key that opens a file dialog, answered as a player does: the file's name typed, then Return.
    void KeyAnsweredByFile(int key, Qt::KeyboardModifiers modifiers, const QString& file)
    {
        bool answered = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* name = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            if (!name)
                return;
            poll.stop();
            name->setText(file);
            QTest::keyClick(name, Qt::Key_Return);
            answered = true;
        });
        poll.start();
        Key(key, modifiers);
        EXPECT_TRUE(answered) << file.toStdString();
    }
    bool Solved() const { return window->SolvedButton("cmdGeloest")->isVisible(); }
    bool RedoOffered() { return window->Commands().Action(Control::Redo1)->isEnabled(); }

    // Leaves as much state of the level in play behind as a player can: mirrored, steps with a redo tail,
    // a bookmark and a selected box.
    void Dirty()
    {
        window->RunCommand(Control::mnuMirror);
        ASSERT_EQ(game().Orientation, 1);
        for (int key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})
            Key(key);
        ASSERT_GE(game().MoveCount, 2);
        Key(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        Key(Qt::Key_Delete);
        ASSERT_TRUE(RedoOffered());
        for (int i = 0; i < ClassicShape.Cells(); ++i)
            if ((game().Board[i] & cell::BoxBit) && game().Board[i] < cell::Wall) {
                const QPoint box = PointOf(i % ClassicCols, i / ClassicCols);
                QTest::mouseMove(window->Board(), box);
                QTest::mouseClick(window->Board(), Qt::LeftButton, Qt::NoModifier, box);
                break;
            }
        ASSERT_EQ(game().SelectedBox.Active, 1);
    }

    QTemporaryDir levels;
};

TEST_F(LevelChangeTest, EveryLevelStartBeginsClean)
{
    struct Case {
        const char* Name;
        std::function<void()> Start;  // brings the window to the level to leave
        std::function<void()> Change; // the player's way to another level
        bool Restart = false;
    };
    const Case cases[] = {
        {"next built-in level", [] {}, [&] { Key(Qt::Key_N, Qt::ControlModifier); }},
        {"previous built-in level", [&] { Key(Qt::Key_N, Qt::ControlModifier); },
         [&] { Key(Qt::Key_V, Qt::ControlModifier); }},
        {"level set change", [] {}, [&] { Key(Qt::Key_T, Qt::ControlModifier); }},
        {"numbered level to file", [&] { Key(Qt::Key_T, Qt::ControlModifier); },
         [&] { Drop(Level("a.xsb")); }},
        {"next in collection", [&] { Drop(Level("c.xsc")); }, [&] { Key(Qt::Key_N, Qt::ControlModifier); }},
        {"go to collection level",
         [&] {
             Drop(Level("c.xsc"));
             Key(Qt::Key_N, Qt::ControlModifier);
         },
         [&] {
             QTimer::singleShot(50, [] {
                 QWidget* modal = QApplication::activeModalWidget();
                 if (auto* dialog = dynamic_cast<TfrmColgoto*>(modal)) {
                     dialog->ScrollBar1->setValue(1);
                     dialog->OKBtn->click();
                 } else if (modal) {
                     modal->close(); // not the dialog this case is about: the case fails below
                 }
             });
             Key(Qt::Key_G, Qt::ControlModifier);
         }},
        {"next file of the folder", [&] { Drop(Level("a.xsb")); },
         [&] { Key(Qt::Key_N, Qt::ControlModifier); }},
        {"clipboard level", [] {}, [&] { PasteLevel(RoomB); }},
        {"dropped file", [] {}, [&] { Drop(Level("b.xsb")); }},
        {"dropped collection after clipboard", [&] { PasteLevel(RoomA); }, [&] { Drop(Level("c.xsc")); }},
        {"handed-over file", [&] { Drop(Level("c.xsc")); }, [&] { HandOver(Level("a.xsb")); }},
        {"handed-over collection after clipboard", [&] { PasteLevel(RoomA); },
         [&] { HandOver(Level("c.xsc")); }},
        {"statistics key", [] {}, [&] { Key(Qt::Key_Home); }},
        {"restart of a built-in level", [] {}, [&] { Key(Qt::Key_B, Qt::ControlModifier); }, true},
        {"restart of a file level", [&] { Drop(Level("a.xsb")); },
         [&] { Key(Qt::Key_B, Qt::ControlModifier); }, true},
        {"restart of a clipboard level", [&] { PasteLevel(RoomA); },
         [&] { Key(Qt::Key_B, Qt::ControlModifier); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Start();
        ASSERT_EQ(game().SolvedState, 0);
        Dirty();
        const std::string history = game().MoveHistory;
        c.Change();
        EXPECT_EQ(game().MoveCount, 0);
        EXPECT_EQ(game().SelectedBox.Active, 0);
        EXPECT_EQ(game().BookmarkTop, 0);
        EXPECT_FALSE(ImportUnderWay(game()));
        if (c.Restart) {
            // A restart keeps the steps for redo and the orientation it was played in.
            EXPECT_EQ(game().MoveHistory, history);
            EXPECT_TRUE(RedoOffered());
            EXPECT_EQ(game().Orientation, 1);
            EXPECT_TRUE(game().Commands.Checked(Control::mnuMirror));
        } else {
            EXPECT_EQ(game().MoveHistory, "");
            EXPECT_FALSE(RedoOffered());
            EXPECT_EQ(game().Orientation, 0);
            EXPECT_TRUE(game().Commands.Checked(Control::mnuOrig));
            EXPECT_FALSE(window->Commands().Action(Control::mnuOrientation)->isVisible());
        }
        // Numbers belong to numbered levels only, and sit on boxes and goals.
        for (int i = 0; i < ClassicShape.Cells(); ++i) {
            const auto code = game().Board[i];
            if (game().BoxTags[i]) {
                EXPECT_TRUE((code & cell::BoxBit) && code < cell::Wall) << "box number off a box at " << i;
            }
            if (game().GoalTags[i]) {
                EXPECT_TRUE((code & cell::GoalBit) && code < cell::Wall) << "goal number off a goal at " << i;
            }
        }
        if (game().LevelNumber <= StandardLevelCount) {
            EXPECT_EQ(game().TagsActive, 0);
        }
        // The new level plays: a step is a step of the new level and counts once.
        Key(Qt::Key_Down);
        Key(Qt::Key_Up);
        Key(Qt::Key_Left);
        Key(Qt::Key_Right);
        EXPECT_GT(game().MoveCount, 0);
        EXPECT_EQ(static_cast<int>(game().MoveHistory.size()), game().MoveCount);
        EXPECT_TRUE(window->Commands().Action(Control::mnuUndo)->isEnabled());
        // Back to a known level for the next case.
        window->RunCommand(Control::mnuZuStandard);
        Key(Qt::Key_U, Qt::ControlModifier);
    }
}

// A level arriving while the solved display shows ends that display: the window plays the new level.
TEST_F(LevelChangeTest, DropOrHandOverDuringTheSolvedDisplayPlaysTheNewLevel)
{
    const std::function<void()> arrivals[] = {
        [&] { Drop(Level("c.xsc")); },
        [&] { HandOver(Level("c.xsc")); },
    };
    // The collection opens at its first level, and again at the level it was left at.
    int leftAt = 1;
    for (const auto& arrive : arrivals) {
        Drop(Level("s.xsb"));
        for (int i = 0; i < 3; ++i)
            Key(Qt::Key_Right);
        ASSERT_TRUE(Solved());
        arrive();
        EXPECT_FALSE(Solved());
        EXPECT_EQ(game().SolvedState, 0);
        EXPECT_EQ(game().CollectionPosition, leftAt);
        EXPECT_EQ(game().MoveHistory, "");
        EXPECT_TRUE(window->Commands().Action(Control::mnuNxtLevel)->isEnabled());
        EXPECT_TRUE(window->Commands().Action(Control::mnuRestartLevel)->isEnabled());
        Key(Qt::Key_Down);
        EXPECT_EQ(game().MoveCount, 1);
        Key(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(game().CollectionPosition, 2);
        leftAt = 2;
    }
}

// After clipboard text or an unsaved editor level, a file that arrives is a file: named after itself, with
// its own history and its own Next level.
TEST_F(LevelChangeTest, FileAfterClipboardTextIsNoLongerClipboard)
{
    PasteLevel(std::string(RoomA) + "\r\n" + RoomB);
    ASSERT_EQ(game().ClipboardLevel, 1);
    HandOver(Level("c.xsc"));
    EXPECT_EQ(game().ClipboardLevel, 0);
    EXPECT_EQ(game().CustomLevel, 0);
    EXPECT_EQ(game().SourceName, "c.xsc");
    EXPECT_EQ(window->windowTitle().contains("Clipboard"), false) << window->windowTitle().toStdString();
    EXPECT_EQ(game().KeepsOwnHistory, 1);
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(game().CollectionPosition, 2);
}

// A click walks the pusher square by square, one step each time the pacing ends; a key or a level change on
// the way ends the walk after what it does itself.
TEST_F(LevelChangeTest, AWalkGoesOnAsThePacingEndsAndAKeyOrLevelChangeEndsIt)
{
    struct Case {
        const char* Name;
        std::function<void()> During;
        std::int32_t Moves; // after the walk's three steps and the interruption
    };
    const Case cases[] = {
        {"nothing", [] {}, 7},
        {"arrow key", [&] { Press(Qt::Key_Up); }, 4},
        {"restart", [&] { Press(Qt::Key_B, Qt::ControlModifier); }, 0},
        {"next level", [&] { Press(Qt::Key_N, Qt::ControlModifier); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Drop(Level("a.xsb"));
        ASSERT_EQ(game().MoveCount, 0);
        // Seven squares away: one down, six right.
        const int col = game().PusherCol + 6, row = game().PusherRow + 1;
        const QPoint target = PointOf(col, row);
        QTest::mouseMove(window->Board(), target);
        QTest::mouseClick(window->Board(), Qt::LeftButton, Qt::NoModifier, target);
        EXPECT_EQ(game().MoveCount, 1); // the first step at once
        ASSERT_TRUE(FireStepPacing(*window));
        ASSERT_TRUE(FireStepPacing(*window));
        ASSERT_EQ(game().MoveCount, 3);
        c.During();
        FireStepPacingToTheEnd(*window);
        EXPECT_TRUE(game().Runs.empty());
        EXPECT_EQ(game().MoveCount, c.Moves);
        EXPECT_EQ(game().PusherCol == col && game().PusherRow == row, c.Moves == 7);
    }
}

// A dialog on top holds a walk where it is; the walk goes on once the dialog is closed.
TEST_F(LevelChangeTest, ADialogOnTopHoldsAWalkUntilItCloses)
{
    Drop(Level("a.xsb"));
    const QPoint target = PointOf(game().PusherCol + 6, game().PusherRow + 1);
    QTest::mouseMove(window->Board(), target);
    QTest::mouseClick(window->Board(), Qt::LeftButton, Qt::NoModifier, target);
    ASSERT_EQ(game().MoveCount, 1);
    std::int32_t movesUnderTheDialog = -1;
    QTimer::singleShot(50, [&] {
        FireStepPacing(*window);
        FireStepPacing(*window);
        movesUnderTheDialog = game().MoveCount;
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    window->ShowErrorBox("a.xsb: damaged");
    EXPECT_EQ(movesUnderTheDialog, 1);
    FireStepPacingToTheEnd(*window);
    EXPECT_EQ(game().MoveCount, 7);
}

// A walk whose last push solves the level shows the solved display once the pacing ends.
TEST_F(LevelChangeTest, AWalkThatSolvesShowsTheSolvedDisplayAfterItsLastStep)
{
    Drop(Level("s.xsb"));
    const QPoint goal = PointOf(game().PusherCol + 4, game().PusherRow);
    QTest::mouseMove(window->Board(), goal);
    QTest::mouseClick(window->Board(), Qt::LeftButton, Qt::NoModifier, goal);
    EXPECT_EQ(FireStepPacingToTheEnd(*window), 3);
    EXPECT_EQ(game().MoveCount, 3);
    EXPECT_EQ(game().PushCount, 2);
    EXPECT_EQ(game().SolvedState, 1);
    EXPECT_TRUE(Solved());
}

// A move import stops at Escape, and at a level change; the new level never gets the old moves.
TEST_F(LevelChangeTest, MoveImportEndsAtEscapeAndAtALevelChange)
{
    Drop(Level("a.xsb"));
    std::string backAndForth;
    for (int i = 0; i < 200; ++i)
        backAndForth += "du";
    QApplication::clipboard()->setText(QString::fromStdString(backAndForth));
    Press(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(game().MoveCount, 1); // the first step at once, the others as the pacing ends
    EXPECT_EQ(FireStepPacingToTheEnd(*window, 9), 9);
    EXPECT_EQ(game().MoveCount, 10);
    Press(Qt::Key_Insert, Qt::ShiftModifier); // a second import while one runs: ends it, starts none
    FireStepPacingToTheEnd(*window);
    EXPECT_FALSE(ImportUnderWay(game()));
    EXPECT_EQ(game().MoveCount, 10);
    Press(Qt::Key_Insert, Qt::ShiftModifier);
    FireStepPacingToTheEnd(*window, 5);
    Press(Qt::Key_Escape);
    FireStepPacingToTheEnd(*window);
    EXPECT_FALSE(ImportUnderWay(game()));
    EXPECT_EQ(game().MoveCount, 16);

    Key(Qt::Key_B, Qt::ControlModifier);
    Press(Qt::Key_Insert, Qt::ShiftModifier);
    FireStepPacingToTheEnd(*window, 5);
    HandOver(Level("c.xsc"));
    FireStepPacingToTheEnd(*window);
    EXPECT_FALSE(ImportUnderWay(game()));
    EXPECT_EQ(game().SourceName, "c.xsc");
    EXPECT_EQ(game().MoveCount, 0);
    EXPECT_EQ(game().MoveHistory, "");
}

// A file handed over while a message box is up (as at start-up) is opened once the box is closed.
TEST_F(LevelChangeTest, HandOverDuringADialogOpensTheFileAfterIt)
{
    const int before = game().LevelNumber;
    ASSERT_GT(before, 0);
    bool openedMeanwhile = true;
    QTimer::singleShot(50, [&] {
        window->OpenPassedFile(Level("b.xsb") + ' ');
        QTest::qWait(300);
        openedMeanwhile = game().LevelNumber == 0;
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    window->ShowErrorBox("autoload.xbp: damaged");
    EXPECT_FALSE(openedMeanwhile);
    ASSERT_TRUE(QTest::qWaitFor([&] { return game().LevelNumber == 0; }, 3000));
    EXPECT_EQ(game().SourceName, "b.xsb");
}

// The statistics key writes one line per level and goes on to the next level.
TEST_F(LevelChangeTest, HomeWritesStatisticsAndGoesOn)
{
    Drop(Level("a.xsb"));
    Key(Qt::Key_Home);
    EXPECT_EQ(game().SourceName, "b.xsb");
    Key(Qt::Key_Home);
    std::ifstream in(home.filePath("overview.txt").toStdString());
    std::string header, first, second;
    std::getline(in, header);
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(header, "Name/Width/Height/Boxes/Squares/Moves/Pushes/1st\r");
    EXPECT_EQ(first, "a.xsb, 9, 5, 2, 21, 0, 0, n/a\r");
    EXPECT_EQ(second.rfind("b.xsb, 8, 5, 2, 18,", 0), 0u) << second;
}

// The caption of a level from a file speaks the language chosen, at once, not from the next level on.
TEST_F(LevelChangeTest, TheCaptionOfAFileLevelFollowsTheLanguage)
{
    Write("by.xsb", std::string(RoomA) + "Author: Ada\r\n");
    Drop(Level("by.xsb"));
    ASSERT_TRUE(window->windowTitle().contains("Author: Ada")) << window->windowTitle().toStdString();
    window->RunCommand(Control::mnuDeutsch);
    EXPECT_TRUE(window->windowTitle().contains("Autor: Ada")) << window->windowTitle().toStdString();
    EXPECT_FALSE(window->windowTitle().contains("Author")) << window->windowTitle().toStdString();
    window->RunCommand(Control::mnuEnglisch);
    EXPECT_TRUE(window->windowTitle().contains("Author: Ada")) << window->windowTitle().toStdString();
}

// A level file or clipboard text left unsolved for a built-in level: solving the built-in level by keys
// records it for that level, and nothing appears in the history of the level left.
TEST_F(LevelChangeTest, ABuiltInSolveNeverLandsInTheHistoryOfTheLevelLeft)
{
    const std::map<int, std::string> solutions = BuiltInSolutions();
    ASSERT_EQ(solutions.size(), 80u);
    // A position of the built-in level in play, saved at its start, to come back to from a file level.
    ASSERT_GE(game().LevelNumber, 1);
    const QString position = Level("built-in.xbp");
    KeyAnsweredByFile(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, position);
    ASSERT_TRUE(QFile::exists(position));
    struct Case {
        const char* Name;
        std::function<void()> Start;
        std::function<void()> Leave;
    };
    const Case cases[] = {
        {"file, standard set key", [&] { Drop(Level("a.xsb")); },
         [&] { Key(Qt::Key_U, Qt::ControlModifier); }},
        {"file, Plus set key", [&] { Drop(Level("a.xsb")); }, [&] { Key(Qt::Key_T, Qt::ControlModifier); }},
        {"file, back to built-in", [&] { Drop(Level("a.xsb")); },
         [&] { Key(Qt::Key_Z, Qt::ControlModifier); }},
        {"file, position restored", [&] { Drop(Level("a.xsb")); },
         [&] { KeyAnsweredByFile(Qt::Key_W, Qt::ControlModifier, position); }},
        {"collection, standard set key", [&] { Drop(Level("c.xsc")); },
         [&] { Key(Qt::Key_U, Qt::ControlModifier); }},
        {"handed-over file, standard set key", [&] { HandOver(Level("a.xsb")); },
         [&] { Key(Qt::Key_U, Qt::ControlModifier); }},
        {"clipboard after a file, standard set key",
         [&] {
             Drop(Level("a.xsb"));
             PasteLevel(RoomB);
         },
         [&] { Key(Qt::Key_U, Qt::ControlModifier); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Start();
        ASSERT_EQ(game().LevelNumber, 0);
        Key(Qt::Key_Right); // played a little, not solved
        c.Leave();
        const int level = game().LevelNumber;
        ASSERT_GE(level, 1);
        // A player who has not solved this built-in level yet, so the solve is a record.
        game().BestByMoves[static_cast<std::size_t>(level)] = {0, 0};
        game().BestByPushes[static_cast<std::size_t>(level)] = {0, 0};
        const std::string& solution = solutions.at(level);
        static const std::map<char, int> keys = {
            {'l', Qt::Key_Left}, {'r', Qt::Key_Right}, {'u', Qt::Key_Up}, {'d', Qt::Key_Down}};
        for (char step : solution)
            Key(keys.at(static_cast<char>(std::tolower(static_cast<unsigned char>(step)))));
        ASSERT_EQ(game().SolvedState, 1);

        const auto pushes = std::count_if(solution.begin(), solution.end(), [](char step) {
            return std::isupper(static_cast<unsigned char>(step));
        });
        EXPECT_EQ(
            game().BestByMoves[static_cast<std::size_t>(level)],
            std::make_pair(static_cast<std::int32_t>(solution.size()), static_cast<std::int32_t>(pushes)));
        for (QDirIterator it(levels.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString file = it.next();
            EXPECT_FALSE(file.endsWith(".xht")) << file.toStdString();
        }
        Key(Qt::Key_Return);
    }
}

// Clipboard text of two levels: after a solve the way on is the next level of the text, started afresh;
// on the last one the way on plays it again, and the caption shows the time of this solve only.
TEST_F(LevelChangeTest, TheWayOnFromASolvedClipboardLevel)
{
    const std::string level = "#######\r\n#@ $ .#\r\n#######\r\n";
    PasteLevel(level + "\r\n" + level);
    ASSERT_EQ(game().ClipboardLevel, 1);
    const QString caption = window->windowTitle();
    // A clipboard level asks whether to keep its solution in a file: not this time.
    const auto solve = [this](Qt::Key towardsTheGoal) {
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&poll] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                poll.stop();
                QTest::keyClick(dialog, Qt::Key_Escape);
            }
        });
        poll.start();
        for (int i = 0; i < 3; ++i)
            Key(towardsTheGoal);
        QTest::qWait(50);
        EXPECT_FALSE(poll.isActive()) << "no question to keep the solution";
    };
    // Solved mirrored: neither the mirror nor the solution, as a line to redo, goes on to the next level.
    window->RunCommand(Control::mnuMirror);
    ASSERT_EQ(game().Orientation, 1);
    solve(Qt::Key_Left);
    ASSERT_EQ(game().SolvedState, 1);
    EXPECT_NE(window->windowTitle(), caption);
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(game().SolvedState, 0);
    EXPECT_EQ(game().CollectionPosition, 2);
    EXPECT_EQ(game().MoveCount, 0);
    EXPECT_EQ(game().MoveHistory, "");
    EXPECT_EQ(game().Orientation, 0);
    EXPECT_FALSE(RedoOffered());

    const QString second = window->windowTitle();
    for (int round = 0; round < 2; ++round) {
        solve(Qt::Key_Right);
        ASSERT_EQ(game().SolvedState, 1) << round;
        // This solve's time, once.
        EXPECT_TRUE(window->windowTitle().startsWith(second + " - ")) << window->windowTitle().toStdString();
        EXPECT_EQ(window->windowTitle().count(" - "), second.count(" - ") + 1)
            << window->windowTitle().toStdString();
        Key(Qt::Key_Return);
        EXPECT_EQ(game().SolvedState, 0);
        EXPECT_EQ(game().CollectionPosition, 2);
        EXPECT_EQ(game().MoveCount, 0);
        EXPECT_EQ(window->windowTitle(), second);
        // Played again as "Restart level" plays a clipboard level again: the moves taken back, to redo.
        EXPECT_TRUE(RedoOffered());
    }
}

} // namespace
} // namespace quaderon::testing
