// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/clipboard_input.h"

#include "levels/navigation.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>

namespace quaderon::testing {
namespace {

const std::string TwoLevels = "#####\n#@$.#\n#####\n\n; second\n######\n#@ $.#\n######\n";

class ClipboardInputTest : public GameTest {
protected:
    void SetUp() override
    {
        folder = UniqueTempFolder("quaderon-drop");
        game.ProgramFolder = folder.string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Write(const std::string& name, const std::string& text)
    {
        const auto path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    std::filesystem::path folder;
};

TEST_F(ClipboardInputTest, MovesAreStepsWhateverTheirCase)
{
    SetBoard(game, {"#######", "#     #", "#@ $ .#", "#######"});
    ImportFromClipboard(game, "rrUl x");
    EXPECT_EQ(game.MoveHistory, "rRul"); // the second step meets the box and pushes it: case does not matter
    EXPECT_EQ(game.MoveCount, 4);
    EXPECT_EQ(game.ImportRunning, 0);

    SetBoard(game, {"#######", "#@$  .#", "#######"});
    ImportMovesFromClipboard(game, "r");
    EXPECT_EQ(game.MoveHistory, "R"); // a lower-case letter pushes when a box is in the way
}

// Counts the pending-events calls (one before each imported step, one inside each step) and at the third
// acts as a key press.
class InterruptingFrontend : public FakeFrontend {
public:
    Game* Target = nullptr;
    int Calls = 0;
    void ProcessEvents() override
    {
        if (++Calls == 3 && Target)
            Target->ImportInterrupted = 1;
    }
};

TEST(ClipboardMoves, AKeyStopsTheImportAndASecondImportIsRefused)
{
    InterruptingFrontend ui;
    Game game(ui);
    ui.Target = &game;
    SetBoard(game, {"#########", "#@      #", "#$.     #", "#########"});
    ImportMovesFromClipboard(game, "rrrrrr");
    EXPECT_EQ(game.MoveCount, 1); // the key came during the first step: no second one
    EXPECT_EQ(game.ImportRunning, 0);
    EXPECT_EQ(game.ImportInterrupted, 0);
    game.ImportRunning = 1;
    ImportMovesFromClipboard(game, "l");
    EXPECT_EQ(game.MoveCount, 1);
}

TEST_F(ClipboardInputTest, TextWithAHashIsLevelsAndNextLevelGoesToTheSecond)
{
    ImportFromClipboard(game, TwoLevels);
    EXPECT_EQ(game.ClipboardLevel, 1);
    EXPECT_EQ(game.CollectionMode, 1);
    EXPECT_EQ(game.SourceName, "Clipboard");
    EXPECT_EQ(game.LevelCount, 2);
    EXPECT_EQ(game.CollectionPosition, 1);
    NextLevel(game);
    EXPECT_EQ(game.CollectionPosition, 2);
    EXPECT_EQ(game.PushCount, 0);
}

TEST_F(ClipboardInputTest, DroppedFilesOpenByTheirKind)
{
    const std::string collection = Write("collection.TXT", TwoLevels);
    const std::string other = Write("readme.doc", TwoLevels);
    OpenDroppedFile(game, other);
    EXPECT_EQ(game.ExternalLevel, 0);
    OpenDroppedFile(game, collection);
    EXPECT_EQ(game.ExternalLevel, 1);
    EXPECT_EQ(game.CollectionMode, 1);
    EXPECT_EQ(game.LevelCount, 2);
    EXPECT_TRUE(game.Commands.Enabled(Control::mnuZuStandard));
}

TEST_F(ClipboardInputTest, PassedFilesOpenUnlessMissingOrInEditMode)
{
    const std::string single = Write("my level.xsb", "#####\n#@$.#\n#####\n");
    OpenPassedFile(game, (folder / "missing.xsb").string() + " ");
    EXPECT_EQ(game.ExternalLevel, 0);
    game.EditMode = 1;
    OpenPassedFile(game, single + " ");
    EXPECT_EQ(game.ExternalLevel, 0);
    game.EditMode = 0;
    OpenPassedFile(game, single + " "); // the name with its blank, and the trailing blank of the hand-over
    EXPECT_EQ(game.ExternalLevel, 1);
    EXPECT_EQ(game.CurrentLevelFile, single);
    EXPECT_EQ(game.CollectionMode, 0);
}

} // namespace
} // namespace quaderon::testing
