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
    void SetUp() override { game.ProgramFolder = folder.string(); }
    std::string Write(const std::string& name, const std::string& text)
    {
        const auto path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    TempFolder temp{"quaderon-drop"};
    std::filesystem::path folder = temp.Path();
};

TEST_F(ClipboardInputTest, MovesAreStepsWhateverTheirCase)
{
    SetBoard(game, {"#######", "#     #", "#@ $ .#", "#######"});
    ImportFromClipboard(game, "rrUl x");
    EXPECT_EQ(game.MoveHistory, "rRul"); // the second step meets the box and pushes it: case does not matter
    EXPECT_EQ(game.MoveCount, 4);
    EXPECT_FALSE(ImportUnderWay(game));

    SetBoard(game, {"#######", "#@$  .#", "#######"});
    ImportMovesFromClipboard(game, "r");
    EXPECT_EQ(game.MoveHistory, "R"); // a lower-case letter pushes when a box is in the way
}

TEST_F(ClipboardInputTest, AKeyStopsTheImportAndASecondIsRefusedUntilTheFirstHasLeft)
{
    ui.KeepsTime = true;
    SetBoard(game, {"#########", "#@      #", "#$.     #", "#########"});
    ImportMovesFromClipboard(game, "rrrrrr");
    EXPECT_EQ(game.MoveCount, 1); // the first step at once, each further one when the pacing ends
    EXPECT_TRUE(EndStepPacing(game));
    EXPECT_EQ(game.MoveCount, 2);

    NoteUserActivity(game); // a key pressed during the pause
    ImportMovesFromClipboard(game, "ll");
    EXPECT_EQ(game.MoveCount, 2);
    EXPECT_FALSE(EndStepPacing(game)); // the stopped import leaves without a step
    EXPECT_EQ(game.MoveCount, 2);
    EXPECT_FALSE(ImportUnderWay(game));

    ImportMovesFromClipboard(game, "ll");
    EXPECT_EQ(game.MoveCount, 3);
    EXPECT_TRUE(EndStepPacing(game));
    EXPECT_FALSE(EndStepPacing(game));
    EXPECT_EQ(game.MoveHistory, "rrll");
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
