// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/board.h"
#include "core/commands.h"
#include "core/game.h"
#include "ui/texts/string_table.h"
#include "ui/window/command_ui.h"
#include "ui/window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "support/file_util.h"
#include "support/qt_app.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace quaderon::testing {
namespace {

// Captions that are the same in every language: the languages' own names, and two items never shown.
constexpr Command SameInEveryLanguage[] = {Command::mnuDeutsch, Command::mnuEnglisch, Command::mnuSpanisch,
                                           Command::mnuNumbersOn, Command::mnuSetupNew};
constexpr int Languages[] = {LanguageGerman, LanguageEnglish, LanguageSpanish};

TEST(CommandRegistryTest, EveryCommandHasAPlaceAndATextInEveryLanguage)
{
    const StringTable& table = StringTable::BuiltIn();
    for (const CommandEntry& command : AllCommands()) {
        SCOPED_TRACE(::testing::Message() << command.Id);
        const auto places = PlacesOf(command.Id);
        ASSERT_FALSE(places.empty());
        for (Control place : places) {
            const Where where = EntryOf(place).Place;
            EXPECT_TRUE(where == Where::MenuItem || where == Where::ToolBar || where == Where::Popup)
                << place;
            EXPECT_EQ(CommandOf(place), command.Id) << place;
        }
        if (std::ranges::find(SameInEveryLanguage, command.Id) != std::end(SameInEveryLanguage)) {
            EXPECT_EQ(command.TextId, 0);
            continue;
        }
        EXPECT_NE(command.TextId, 0);
        for (int offset : Languages)
            EXPECT_FALSE(table.Text(command.TextId + offset).empty()) << "language " << offset;
    }
    for (const ControlEntry& control : AllControls()) {
        if (control.Place != Where::MenuBar && control.Place != Where::SubMenu)
            continue;
        for (int offset : Languages)
            EXPECT_FALSE(table.Text(control.TextId + offset).empty())
                << control.Name << ", language " << offset;
    }
}

// The real main window, offscreen, in a program folder of its own.
class CommandWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        ASSERT_TRUE(home.isValid());
        Open();
    }
    void TearDown() override { window.reset(); }

    void Open()
    {
        window = OpenTestWindow(home.path());
        ASSERT_TRUE(window);
    }
    // Closing writes the settings; a question on the way out is answered yes.
    void Close()
    {
        QTimer::singleShot(50, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                QTest::keyClick(dialog, Qt::Key_Return);
        });
        window->close();
        window.reset();
    }
    std::string Ini() const
    {
        return ReadAll(std::filesystem::path(home.path().toStdString()) / "QUADERON.INI");
    }
    Game& game() { return window->GameState(); }
    QAction* Action(Control control) { return window->Commands().Action(control); }
    // As a player picks an item: the Preferences menu by its mnemonic, the item, Return.
    void ChooseFromPreferences(Control item)
    {
        QMenu* menu = window->findChild<QMenu*>("mnuSetup");
        ASSERT_NE(menu, nullptr);
        const QString title = menu->title();
        const qsizetype amp = title.indexOf('&');
        ASSERT_TRUE(amp >= 0 && amp + 1 < title.size()) << title.toStdString();
        bool chosen = false;
        QTimer::singleShot(0, [&] {
            menu->setActiveAction(Action(item));
            QTest::keyClick(menu, Qt::Key_Return);
            chosen = true;
        });
        QTest::keyClick(window.get(), static_cast<Qt::Key>(title[amp + 1].toUpper().unicode()),
                        Qt::AltModifier);
        for (int waited = 0; waited < 2000 && !chosen; waited += 10)
            QTest::qWait(10);
        QTest::qWait(20);
        ASSERT_TRUE(chosen);
    }

    QTemporaryDir home;
    std::unique_ptr<MainWindow> window;
};

TEST_F(CommandWindowTest, EveryControlIsBuiltOnceInItsPlace)
{
    CommandUi& commands = window->Commands();
    QSet<QAction*> seen;
    for (const ControlEntry& control : AllControls()) {
        SCOPED_TRACE(control.Name);
        QAction* action = commands.Action(control.Id);
        ASSERT_TRUE(action);
        EXPECT_EQ(action->objectName(), control.Name);
        EXPECT_FALSE(seen.contains(action));
        seen.insert(action);
        switch (control.Place) {
        case Where::MenuBar:
        case Where::BarItem: EXPECT_TRUE(window->menuBar()->actions().contains(action)); break;
        case Where::SubMenu:
        case Where::MenuItem: EXPECT_TRUE(commands.Menu(control.Parent)->actions().contains(action)); break;
        case Where::Popup: EXPECT_TRUE(commands.Popup()->actions().contains(action)); break;
        case Where::ToolBar: {
            auto* button = window->findChild<QToolButton*>(control.Name);
            ASSERT_TRUE(button);
            EXPECT_EQ(button->defaultAction(), action);
            break;
        }
        case Where::Hidden: EXPECT_TRUE(action->associatedObjects().isEmpty()); break;
        }
    }
}

TEST_F(CommandWindowTest, PreferencesChosenInTheMenuAreKeptForTheNextStart)
{
    struct Case {
        Control item;
        const char* key; // in [Quaderon]
        bool (*value)(const Game&);
    };
    const Case cases[] = {
        {Control::mnuWarn, "Warnen", [](const Game& g) { return g.Prefs.Warnings; }},
        {Control::mnuSound, "PlaySounds", [](const Game& g) { return g.Prefs.UnreachableBeep; }},
        {Control::mnuSoundHighscore, "PlayHighscore", [](const Game& g) { return g.Prefs.HighscoreSound; }},
        {Control::mnuAnim, "Animation", [](const Game& g) { return g.Prefs.Animation; }},
        {Control::mnuDeadSquares, "DeadSquares", [](const Game& g) { return g.Prefs.DeadSquares; }},
        {Control::mnuDeadlockWarn, "DeadlockWarning", [](const Game& g) { return g.Prefs.DeadlockWarning; }},
        {Control::mnuWandTransparent, "Transparent", [](const Game& g) { return g.Prefs.TransparentWalls; }},
        {Control::mnuWegTransp, "TransparentFloor", [](const Game& g) { return g.Prefs.TransparentFloor; }},
        {Control::mnuHighContrast, "HighContrast", [](const Game& g) { return g.Prefs.HighContrast; }},
        {Control::mnuMouseMode, "MouseMode", [](const Game& g) { return g.MousePushAroundCorners != 0; }},
        {Control::mnuMouseUndo, "MouseUndo", [](const Game& g) { return g.RightButtonUndo != 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const bool before = c.value(game());
        ASSERT_EQ(Action(c.item)->isChecked(), before);
        Action(c.item)->trigger();
        EXPECT_EQ(c.value(game()), !before);
        EXPECT_EQ(Action(c.item)->isChecked(), !before);
        Close();
        EXPECT_NE(Ini().find(std::string("\r\n") + c.key + "=" + (before ? "0" : "1") + "\r\n"),
                  std::string::npos)
            << Ini();
        Open();
        EXPECT_EQ(c.value(game()), !before);
        EXPECT_EQ(Action(c.item)->isChecked(), !before);
    }
}

TEST_F(CommandWindowTest, MusicAndToolbarChosenInTheMenuAreKeptForTheNextStart)
{
    const struct {
        Control item;
        const char* line; // in [Quaderon]
    } cases[] = {{Control::mnuMidiOff, "Midi=0"},
                 {Control::mnuTbrRight, "Toolbar=2"},
                 {Control::mnuTbrNone, "Toolbar=0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_FALSE(Action(c.item)->isChecked());
        Action(c.item)->trigger();
        EXPECT_TRUE(Action(c.item)->isChecked());
        Close();
        EXPECT_NE(Ini().find(std::string("\r\n") + c.line + "\r\n"), std::string::npos) << Ini();
        Open();
        EXPECT_TRUE(Action(c.item)->isChecked());
    }
    EXPECT_EQ(window->Toolbar(), ToolbarPlace::None);
}

// High contrast from the Preferences menu: the board is drawn from the contrast sheet at once, the
// settings file keeps the choice and the next start draws from that sheet again.
TEST_F(CommandWindowTest, HighContrastRedrawsTheBoardAtOnceAndIsKept)
{
    const QImage textured = QImage(":/images/tiles.png").convertToFormat(QImage::Format_RGB32);
    const QImage contrast = QImage(":/images/tiles_contrast.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_NE(textured, contrast);
    // Every wall and floor square of the board is its tile of the sheet.
    const auto drawnFrom = [this](const QImage& sheet) {
        const BoardRenderer& renderer = window->Renderer();
        const BoardGeometry& g = renderer.Geometry();
        const QImage wall = sheet.copy(g.SheetX + g.W, g.SheetY + g.H * game().WallStyle, g.W, g.H);
        const QImage floor = sheet.copy(g.SheetX, g.SheetY, g.W, g.H);
        int walls = 0, floors = 0, others = 0;
        for (int col = 0; col <= game().MaxCol; ++col)
            for (int row = 0; row <= game().MaxRow; ++row) {
                const auto code = game().Board[ClassicShape.Idx(col, row)];
                if (code != cell::Wall && code != cell::Floor)
                    continue;
                const bool isWall = code == cell::Wall;
                (isWall ? walls : floors) += 1;
                others += renderer.Image().copy(renderer.SquareRect(col, row)) != (isWall ? wall : floor);
            }
        return walls > 0 && floors > 0 && others == 0;
    };
    ASSERT_FALSE(game().Prefs.HighContrast);
    EXPECT_TRUE(drawnFrom(textured));

    ASSERT_NO_FATAL_FAILURE(ChooseFromPreferences(Control::mnuHighContrast));
    EXPECT_TRUE(game().Prefs.HighContrast);
    EXPECT_TRUE(Action(Control::mnuHighContrast)->isChecked());
    EXPECT_TRUE(drawnFrom(contrast));

    Close();
    EXPECT_NE(Ini().find("\r\nHighContrast=1\r\n"), std::string::npos) << Ini();
    Open();
    EXPECT_TRUE(Action(Control::mnuHighContrast)->isChecked());
    EXPECT_TRUE(drawnFrom(contrast));

    ASSERT_NO_FATAL_FAILURE(ChooseFromPreferences(Control::mnuHighContrast));
    EXPECT_FALSE(game().Prefs.HighContrast);
    EXPECT_TRUE(drawnFrom(textured));
}

TEST_F(CommandWindowTest, TransparentWallsAndFloorExcludeEachOther)
{
    Action(Control::mnuWegTransp)->trigger();
    ASSERT_TRUE(game().Prefs.TransparentFloor);
    Action(Control::mnuWandTransparent)->trigger();
    EXPECT_TRUE(game().Prefs.TransparentWalls);
    EXPECT_FALSE(game().Prefs.TransparentFloor);
    EXPECT_FALSE(Action(Control::mnuWegTransp)->isChecked());
    Action(Control::mnuWegTransp)->trigger();
    EXPECT_FALSE(game().Prefs.TransparentWalls);
    EXPECT_TRUE(Action(Control::mnuWegTransp)->isChecked());
}

} // namespace
} // namespace quaderon::testing
