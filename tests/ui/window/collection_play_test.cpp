// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/game.h"
#include "ui/dialogs/collection_dialog.h"
#include "ui/dialogs/own_dialog.h"
#include "ui/window/command_ui.h"
#include "ui/window/main_window.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "support/qt_app.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace quaderon::testing {
namespace {

// Three levels: the collection names its author once, the first level has an author of its own, the first
// two have titles. Level 2 is solved by three steps right.
const char* const Trio = "Title: Trio\r\n"
                         "Author: Collector\r\n"
                         "\r\n"
                         "; 1\r\n"
                         "#########\r\n"
                         "#@  $  .#\r\n"
                         "#       #\r\n"
                         "#########\r\n"
                         "Title: First Room\r\n"
                         "Author: Ada\r\n"
                         "\r\n"
                         "; 2\r\n"
                         "#######\r\n"
                         "#@ $ .#\r\n"
                         "#######\r\n"
                         "Title: Short Walk\r\n"
                         "\r\n"
                         "; 3\r\n"
                         "########\r\n"
                         "#.  $ @#\r\n"
                         "#      #\r\n"
                         "########\r\n";

// A collection played in the real window: where the player stands in it and how unsolved levels are found.
class CollectionPlayTest : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(levels.isValid());
        std::ofstream(levels.filePath("trio.xsc").toStdString(), std::ios::binary) << Trio;
        std::ofstream(levels.filePath("pair.xsc").toStdString(), std::ios::binary)
            << "#####\r\n#@$.#\r\n#####\r\n\r\n######\r\n#@$ .#\r\n######\r\n";
        std::ofstream(levels.filePath("one.xsb").toStdString(), std::ios::binary)
            << "#######\r\n#@ $ .#\r\n#######\r\n";
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        QTest::qWait(20);
    }

    // A key, then the pause until the pusher rests.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window.get(), static_cast<Qt::Key>(key), modifiers);
        FireStepPacingToTheEnd(*window);
    }
    void Open(const char* name)
    {
        window->OpenPassedFile(levels.filePath(name) + ' ');
        QTest::qWait(10);
    }
    // Runs `action` and answers every message of the game it shows with its first button; returns the texts.
    QStringList Answering(const std::function<void()>& action)
    {
        QStringList messages;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&messages] {
            if (auto* dialog = qobject_cast<TfrmOwnDlg*>(QApplication::activeModalWidget())) {
                messages << dialog->Label1->text();
                dialog->Button1->click();
            }
        });
        answer.start(20);
        action();
        QTest::qWait(50);
        return messages;
    }
    // Opens the collection, solves level 2 by its three steps right, takes the way on and goes back to
    // level 1.
    void SolveLevelTwoByKeysAndGoBackToOne()
    {
        Open("trio.xsc");
        Key(Qt::Key_N, Qt::ControlModifier);
        ASSERT_EQ(game().CollectionPosition, 2);
        for (int i = 0; i < 3; ++i)
            Key(Qt::Key_Right);
        ASSERT_EQ(game().SolvedState, 1);
        window->SolvedButton("cmdGeloest")->click();
        QTest::qWait(10);
        for (int i = 0; i < 3 && game().CollectionPosition != 1; ++i)
            Key(Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(game().CollectionPosition, 1);
        ASSERT_EQ(game().SolvedState, 0);
    }
    QString LevelPanel() { return window->Panel("pnlLevel")->text(); }
    QString RecordLine() { return window->Panel("pnlRekord")->text(); }
    QString Caption() { return window->windowTitle(); }

    QTemporaryDir levels;
};

TEST_F(CollectionPlayTest, PanelCaptionAndRecordsLineSayWhereThePlayerIs)
{
    struct Case {
        Control Language; // the menu command
        int Level;
        const char* Panel;
        const char* Caption;     // a part of the caption
        const char* AuthorPart;  // the author, as the caption shows it
        const char* RecordsPart; // the start of the records line
    };
    const Case cases[] = {
        {Control::mnuEnglisch, 1, "1/3", "trio.xsc - Level 1/3: First Room - ", "Author: Ada",
         "Level 1 of 3: First Room"},
        {Control::mnuEnglisch, 2, "2/3", "trio.xsc - Level 2/3: Short Walk - ", "Author: Collector",
         "Level 2 of 3: Short Walk"},
        {Control::mnuEnglisch, 3, "3/3", "trio.xsc - Level 3/3 - ", "Author: Collector",
         "Level 3 of 3  0 - 0"},
        {Control::mnuDeutsch, 1, "1/3", "trio.xsc - Level 1/3: First Room - ", "Autor: Ada",
         "Level 1 von 3: First Room"},
        {Control::mnuDeutsch, 2, "2/3", "trio.xsc - Level 2/3: Short Walk - ", "Autor: Collector",
         "Level 2 von 3: Short Walk"},
        {Control::mnuDeutsch, 3, "3/3", "trio.xsc - Level 3/3 - ", "Autor: Collector",
         "Level 3 von 3  0 - 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EntryOf(c.Language).Name) + " level " + std::to_string(c.Level));
        window->RunCommand(Control::mnuEnglisch);
        Open("trio.xsc");
        // It opens where it was left: back to the start first.
        for (int i = 0; i < 3 && game().CollectionPosition != 1; ++i)
            Key(Qt::Key_V, Qt::ControlModifier);
        for (int n = 1; n < c.Level; ++n)
            Key(Qt::Key_N, Qt::ControlModifier);
        ASSERT_EQ(game().CollectionPosition, c.Level);
        // The language may change while the level is in play: the texts follow it.
        window->RunCommand(c.Language);
        EXPECT_EQ(LevelPanel(), c.Panel);
        EXPECT_TRUE(Caption().contains(c.Caption)) << Caption().toStdString();
        EXPECT_TRUE(Caption().contains(c.AuthorPart)) << Caption().toStdString();
        EXPECT_TRUE(RecordLine().startsWith(c.RecordsPart)) << RecordLine().toStdString();
        // And a level started in that language shows them in it from the start.
        Key(Qt::Key_V, Qt::ControlModifier);
        Key(Qt::Key_N, Qt::ControlModifier);
        ASSERT_EQ(game().CollectionPosition, std::max(c.Level, 2));
        if (c.Level >= 2) {
            EXPECT_EQ(LevelPanel(), c.Panel);
            EXPECT_TRUE(Caption().contains(c.AuthorPart)) << Caption().toStdString();
            EXPECT_TRUE(RecordLine().startsWith(c.RecordsPart)) << RecordLine().toStdString();
        }
    }
    window->RunCommand(Control::mnuEnglisch);
}

TEST_F(CollectionPlayTest, ASingleFileAndABuiltInLevelKeepTheirPanel)
{
    Open("one.xsb");
    EXPECT_EQ(LevelPanel(), "***");
    EXPECT_FALSE(Caption().contains("Level 1/")) << Caption().toStdString();
    Open("trio.xsc");
    ASSERT_EQ(LevelPanel(), "1/3");
    window->RunCommand(Control::mnuZuStandard);
    ASSERT_GE(game().LevelNumber, 1);
    EXPECT_FALSE(LevelPanel().contains('/')) << LevelPanel().toStdString();
    EXPECT_FALSE(Caption().contains("Level 1/3")) << Caption().toStdString();
}

TEST_F(CollectionPlayTest, NextAndPreviousUnsolvedSkipSolvedLevelsAndWrap)
{
    ASSERT_NO_FATAL_FAILURE(SolveLevelTwoByKeysAndGoBackToOne());

    struct Step {
        Qt::Key Key; // with Ctrl+Shift
        int To;
        const char* Message; // a part of the message shown, or empty for none
    };
    const Step steps[] = {
        {Qt::Key_N, 3, ""},                  // level 2 is solved
        {Qt::Key_N, 1, "on from the start"}, // nothing after level 3
        {Qt::Key_V, 3, "on from the end"},   // nothing before level 1
        {Qt::Key_V, 1, ""},                  // level 2 is skipped backwards too
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.To));
        const QStringList messages =
            Answering([&] { Key(step.Key, Qt::ControlModifier | Qt::ShiftModifier); });
        EXPECT_EQ(game().CollectionPosition, step.To);
        EXPECT_EQ(LevelPanel(), QString("%1/3").arg(step.To));
        if (*step.Message == 0) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        } else {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages.front().contains(step.Message)) << messages.front().toStdString();
        }
    }

    // The plain commands still visit the solved level.
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(game().CollectionPosition, 2);
}

// Ctrl+G lists every level with its title, size and the player's marks; a title typed anywhere in the
// dialog chooses its level, and Return opens it.
TEST_F(CollectionPlayTest, GoToListShowsEveryLevelAndOpensTheOneTypedFor)
{
    ASSERT_NO_FATAL_FAILURE(SolveLevelTwoByKeysAndGoBackToOne());

    QStringList rows;
    QString solvedCount, solvedSpoken, chosen, typed;
    bool pictured = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<TfrmColgoto*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        look.stop();
        const QAbstractItemModel* model = dialog->lvwLevels->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            rows << cells.join('|');
        }
        solvedCount = dialog->lblSolvedCount->text();
        solvedSpoken = model->index(1, 3).data(Qt::AccessibleTextRole).toString() + "|" +
                       model->index(0, 3).data(Qt::AccessibleTextRole).toString();
        pictured = !dialog->imgPreview->pixmap().isNull();
        // Typed while the scroll bar has the focus, as the dialog opens.
        QTest::keyClicks(dialog->ScrollBar1, "sho");
        typed = dialog->edtFind->text();
        chosen = dialog->Label2->text() + " " + QString::number(dialog->lvwLevels->currentIndex().row() + 1);
        QTest::keyClick(dialog->edtFind, Qt::Key_Return);
    });
    look.start(20);
    Key(Qt::Key_G, Qt::ControlModifier);
    QTest::qWait(20);

    const QString none = QString::fromUtf8("\u2013");
    EXPECT_EQ(rows, QStringList({"1|First Room|9 x 4||" + none + "|" + none,
                                 QString::fromUtf8("2|Short Walk|7 x 3|\u2713|3 / 2|3 / 2"),
                                 "3||8 x 4||" + none + "|" + none}));
    EXPECT_EQ(solvedCount, "1 of 3 solved");
    EXPECT_EQ(solvedSpoken, "solved|"); // the check mark in words
    EXPECT_TRUE(pictured);
    EXPECT_EQ(typed, "sho");
    EXPECT_EQ(chosen, "2 2");
    EXPECT_EQ(game().CollectionPosition, 2);
    EXPECT_EQ(LevelPanel(), "2/3");
}

// Level, Recent collections: the collections played last, newest first, each with the level it was left at;
// choosing one by its number key goes on there.
TEST_F(CollectionPlayTest, RecentCollectionsGoOnWhereEachWasLeft)
{
    QMenu* recent = window->findChild<QMenu*>("mnuRecentCollections");
    ASSERT_NE(recent, nullptr);
    const auto items = [recent] {
        emit recent->aboutToShow();
        QStringList texts;
        for (const QAction* action : recent->actions())
            texts << action->text() + (action->isEnabled() ? "" : " (off)");
        return texts;
    };
    EXPECT_EQ(items(), QStringList{"(none) (off)"});

    Open("trio.xsc");
    Key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(game().CollectionPosition, 2);
    Open("one.xsb"); // a single level is no collection
    Open("pair.xsc");
    ASSERT_EQ(game().CollectionPosition, 1);
    EXPECT_EQ(items(), QStringList({"&1 pair.xsc - Level 1", "&2 trio.xsc - Level 2"}));

    // As a player picks it: the Level menu, down to the submenu, into it, the entry's number.
    bool picked = false;
    QTimer::singleShot(0, [&] {
        QMenu* level = window->findChild<QMenu*>("mnuLevel");
        ASSERT_NE(level, nullptr);
        level->setActiveAction(recent->menuAction());
        QTest::keyClick(level, Qt::Key_Right);
        QTimer::singleShot(0, [&] {
            QTest::keyClick(recent, Qt::Key_2);
            picked = true;
        });
    });
    QTest::keyClick(window.get(), Qt::Key_L, Qt::AltModifier);
    for (int waited = 0; waited < 2000 && !picked; waited += 10)
        QTest::qWait(10);
    QTest::qWait(20);
    EXPECT_TRUE(Caption().contains("trio.xsc")) << Caption().toStdString();
    EXPECT_EQ(game().CollectionPosition, 2);
    EXPECT_EQ(LevelPanel(), "2/3");
}

TEST_F(CollectionPlayTest, WhenEveryLevelIsSolvedThePlayerIsToldSo)
{
    // A collection of one solved level and one more that is solved by the same steps.
    std::ofstream(levels.filePath("pair.xsc").toStdString(), std::ios::binary)
        << "#######\r\n#@ $ .#\r\n#######\r\n\r\n#######\r\n#@ $ .#\r\n#######\r\n";
    Open("pair.xsc");
    for (int level = 1; level <= 2; ++level) {
        ASSERT_EQ(game().CollectionPosition, level);
        for (int i = 0; i < 3; ++i)
            Key(Qt::Key_Right);
        ASSERT_EQ(game().SolvedState, 1);
        window->SolvedButton("cmdGeloest")->click();
        QTest::qWait(10);
    }
    ASSERT_EQ(game().CollectionPosition, 2);
    ASSERT_EQ(game().SolvedState, 0);
    const QStringList messages = Answering([&] { Key(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier); });
    EXPECT_EQ(game().CollectionPosition, 2);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains("Every level of this collection is solved"))
        << messages.front().toStdString();
}

TEST_F(CollectionPlayTest, ACollectionOpenedAgainGoesOnWhereItWasLeft)
{
    const std::filesystem::path index = std::filesystem::path(home.path().toStdString()) / "collections.idx";
    Open("trio.xsc");
    Key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(game().CollectionPosition, 2);
    Open("one.xsb");
    ASSERT_EQ(LevelPanel(), "***");
    Open("trio.xsc");
    EXPECT_EQ(game().CollectionPosition, 2);
    EXPECT_EQ(LevelPanel(), "2/3");

    // Ended with a step made on level 2 and started again: the same level, with the step.
    Key(Qt::Key_Right);
    ASSERT_EQ(game().MoveCount, 1);
    Answering([&] { window->close(); });
    window.reset();
    window = OpenTestWindow(home.path());
    ASSERT_TRUE(window);
    QTest::qWait(20);
    EXPECT_EQ(game().CollectionPosition, 2);
    EXPECT_EQ(LevelPanel(), "2/3");
    EXPECT_EQ(game().MoveCount, 1);
    EXPECT_EQ(game().MoveHistory.substr(0, 1), "r");
    EXPECT_TRUE(Caption().contains("Level 2/3")) << Caption().toStdString();

    // A text that changed since starts at its first level.
    Open("one.xsb");
    std::ofstream(levels.filePath("trio.xsc").toStdString(), std::ios::binary | std::ios::app)
        << "\r\n; 4\r\n#######\r\n#@ $ .#\r\n#######\r\n";
    Open("trio.xsc");
    EXPECT_EQ(game().CollectionPosition, 1);
    EXPECT_EQ(LevelPanel(), "1/4");

    // An index that cannot be read is passed over, and written anew.
    Key(Qt::Key_N, Qt::ControlModifier);
    Key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(game().CollectionPosition, 3);
    for (const std::string& damaged : {std::string("\x01\xff\tnonsense\r\n3\r\n\t\t\r\n-5\tzz\t/x\r\n"),
                                       std::string(2 * 1024 * 1024, 'x')}) {
        std::ofstream(index, std::ios::binary | std::ios::trunc) << damaged;
        Open("one.xsb");
        Open("trio.xsc");
        EXPECT_EQ(game().CollectionPosition, 1);
    }
    Key(Qt::Key_N, Qt::ControlModifier);
    Open("one.xsb");
    Open("trio.xsc");
    EXPECT_EQ(game().CollectionPosition, 2);
}

} // namespace
} // namespace quaderon::testing
