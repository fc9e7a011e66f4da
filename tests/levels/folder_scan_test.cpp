// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/folder_scan.h"

#include "support/fake_frontend.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quaderon {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using Names = std::vector<std::string>;

TEST(LevelFileOrder, NumberedNamesFollowTheirNumbersWithinAGroup)
{
    const std::pair<Names, Names> cases[] = {
        {{"screen.10", "screen.2", "screen.1"}, {"screen.1", "screen.2", "screen.10"}},
        {{"level10.xsb", "level9.xsb", "Level1.xsb"}, {"Level1.xsb", "level9.xsb", "level10.xsb"}},
        // Each prefix keeps its own run; runs stay in alphabetical order.
        {{"b2.xsb", "a10.xsb", "b10.xsb", "a9.xsb"}, {"a9.xsb", "a10.xsb", "b2.xsb", "b10.xsb"}},
        // Names without digits count as 0 and open a run of their own when no other name starts like them.
        {{"zeta.xsb", "alpha.xsb", "alpha2.xsb"}, {"alpha.xsb", "alpha2.xsb", "zeta.xsb"}},
        // Leading zeros do not make a number bigger.
        {{"l010.xsb", "l9.xsb"}, {"l9.xsb", "l010.xsb"}},
        // Numbers beyond 64 bits still order by value.
        {{"x100000000000000000000.xsb", "x5.xsb", "x99999999999999999999.xsb"},
         {"x5.xsb", "x99999999999999999999.xsb", "x100000000000000000000.xsb"}},
        // Same number: without regard to case, then as written.
        {{"B1.xsb", "a1.xsb", "A1.xsb"}, {"A1.xsb", "a1.xsb", "B1.xsb"}},
        {{}, {}},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(OrderLevelFileNames(input), expected) << ::testing::PrintToString(input);
}

TEST(LevelFileOrder, HistoryNameOfNumberedAndPlainFiles)
{
    EXPECT_EQ(HistoryFileNameFor("screen.12"), "screen.12.xht");
    EXPECT_EQ(HistoryFileNameFor("Screen.3"), "Screen.3.xht");
    EXPECT_EQ(HistoryFileNameFor("tricky.xsb"), "tricky.xht");
    EXPECT_EQ(HistoryFileNameFor("noext"), "noext.xht");
}

class FolderScanTest : public ::testing::Test {
protected:
    TempFolder temp{"quaderon-scan"};
    fs::path folder = temp.Path();
    testing::FakeFrontend ui;
    Game game{ui};

    void Touch(const fs::path& file)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "#####\n";
    }
    // screen.1, screen.2, screen.10, level9.xsb, Level10.xsb and things that are no level files.
    void FillFolder()
    {
        for (const char* name : {"screen.10", "screen.2", "screen.1", "level9.xsb", "Level10.xsb", "set.xsc",
                                 "notes.txt", "screen.3.xht", "level9.xht"})
            Touch(folder / name);
        fs::create_directory(folder / "screen.dir");
        fs::create_symlink(folder / "missing", folder / "screen.99");
    }
    std::string Path(const std::string& name) const { return (folder / name).string(); }
};

TEST_F(FolderScanTest, ListsLevelFilesInNumericOrderAndNothingElse)
{
    FillFolder();
    ScanLevelFolder(game, folder.string(), "level10.xsb");
    EXPECT_EQ(game.LevelFileList, (Names{"level9.xsb", "Level10.xsb", "screen.1", "screen.2", "screen.10"}));
    // Found without regard to case.
    EXPECT_EQ(game.LevelFilePosition, 1);
    EXPECT_EQ(game.SolvedFileCount, 1); // level9.xht

    ScanLevelFolder(game, folder.string(), "", ScanKind::Collections);
    EXPECT_EQ(game.LevelFileList, Names{"set.xsc"});
    EXPECT_EQ(game.LevelFilePosition, 0);

    ScanLevelFolder(game, folder.string(), "screen.3.xht", ScanKind::AllFiles);
    EXPECT_EQ(game.LevelFileList.size(), 9u); // history files too, but no folder and no broken link
    EXPECT_EQ(game.LevelFileList[static_cast<std::size_t>(game.LevelFilePosition)], "screen.3.xht");
}

TEST_F(FolderScanTest, CountsSolvedFilesInThePlayersFolder)
{
    for (const char* name : {"a1.xsb", "a2.xsb", "a3.xsb", "screen.4", "screen.5"})
        Touch(folder / name);
    // Two of five solved by ann; a history next to the files belongs to the player without a name.
    Touch(folder / "sol_ann" / "a2.xht");
    Touch(folder / "sol_ann" / "SCREEN.5.XHT");
    Touch(folder / "a1.xht");

    game.SolFolder = "sol_ann/";
    ScanLevelFolder(game, folder.string(), "a3.xsb");
    EXPECT_EQ(game.LevelFileList.size(), 5u);
    EXPECT_EQ(game.SolvedFileCount, 2);
    EXPECT_EQ(fs::path(game.HistoryFolder), folder / "sol_ann");

    game.SolFolder.clear();
    ScanLevelFolder(game, folder.string(), "a3.xsb");
    EXPECT_EQ(game.SolvedFileCount, 1);
}

TEST_F(FolderScanTest, ACollectionCountsSolvedByTheHistoryOfAnyOfItsLevels)
{
    for (const char* name : {"big.xsc", "small.xsc", "other.xsc", "screen.7"})
        Touch(folder / name);
    Touch(folder / "big.12.xht");    // level 12 of big.xsc
    Touch(folder / "screen.12.xht"); // a numbered file's history: no collection of "screen"
    Touch(folder / "small.x.xht");   // not a level number
    ScanLevelFolder(game, folder.string(), "", ScanKind::Collections);
    ASSERT_EQ(game.LevelFileList, (Names{"big.xsc", "other.xsc", "small.xsc"}));
    EXPECT_EQ(game.SolvedFileCount, 1);

    ScanLevelFolder(game, folder.string(), "");
    EXPECT_EQ(game.LevelFileList, Names{"screen.7"});
    EXPECT_EQ(game.SolvedFileCount, 0);
}

TEST_F(FolderScanTest, TheOpenableKindListsEveryFileTheGameOpens)
{
    struct Case {
        const char* Name;
        const char* Text;
        bool Listed;
    };
    const Case cases[] = {
        {"single.xsb", "#####\n", true},
        {"UPPER.XSB", "#####\n", true},
        {"set.xsc", "#####\n", true},
        {"many.sok", "#####\n", true},
        {"microban.txt", "Title: Microban\r\n\r\n; 1\r\n####\r\n#@$.#\r\n####\r\n", true},
        {"readme.txt", "Nothing but words here.\n\n", false}, // a text without a board
        {"empty.txt", "", false},
        {"screen.7", "#####\n", true},
        {"set.xht", "history\n", false},
        {"screen.7.xht", "history\n", false},
        {"scrambled.xsx", "XSX..", false},
        {"picture.png", "#####\n", false},
        {"screenshot.png", "#####\n", false}, // "screen" begins the name, yet the game opens no picture
    };
    for (const auto& c : cases)
        std::ofstream(folder / c.Name, std::ios::binary) << c.Text;
    ScanLevelFolder(game, folder.string(), "", ScanKind::OpenableFiles);
    for (const auto& c : cases) {
        const bool listed = std::find(game.LevelFileList.begin(), game.LevelFileList.end(), c.Name) !=
                            game.LevelFileList.end();
        EXPECT_EQ(listed, c.Listed) << c.Name;
    }
    // The folder list that "Next level" walks keeps to single level files.
    ScanLevelFolder(game, folder.string(), "");
    EXPECT_EQ(game.LevelFileList, (Names{"screen.7", "single.xsb", "UPPER.XSB"}));
}

TEST_F(FolderScanTest, ASingleFileIsTickedOnlyByItsOwnHistory)
{
    for (const char* name : {"one.xsb", "two.xsc"})
        Touch(folder / name);
    // Histories that name level numbers belong to collections, never to a single level file.
    Touch(folder / "one.3.xht");
    Touch(folder / "two.2.xht");
    std::vector<bool> solved;
    LevelFolderState list;
    ScanLevelFolder(list, folder.string(), "", ScanKind::OpenableFiles, "", &solved);
    ASSERT_EQ(list.LevelFileList, (Names{"one.xsb", "two.xsc"}));
    EXPECT_EQ(solved, (std::vector<bool>{false, true}));
    Touch(folder / "one.xht");
    ScanLevelFolder(list, folder.string(), "", ScanKind::OpenableFiles, "", &solved);
    EXPECT_EQ(solved, (std::vector<bool>{true, true}));
}

TEST_F(FolderScanTest, MissingOrEmptyFolderGivesNoFile)
{
    for (const fs::path& where : {folder / "nothing-here", folder}) {
        game.LevelFileList = {"stale.xsb"};
        game.LevelFilePosition = 3;
        ScanLevelFolder(game, where.string(), "");
        EXPECT_TRUE(game.LevelFileList.empty());
        EXPECT_EQ(game.LevelFilePosition, 0);
        EXPECT_EQ(game.SolvedFileCount, 0);
        EXPECT_EQ(NextLevelFile(game, 1), "");
        EXPECT_EQ(NextLevelFile(game, -1), "");
    }
}

TEST_F(FolderScanTest, NextAndPreviousStopAtTheEnds)
{
    for (const char* name : {"screen.1", "screen.2", "screen.10"})
        Touch(folder / name);
    ScanLevelFolder(game, folder.string(), "screen.2");
    EXPECT_EQ(NextLevelFile(game, 1), Path("screen.10"));
    EXPECT_EQ(NextLevelFile(game, 1), Path("screen.10")); // the last file again
    EXPECT_EQ(NextLevelFile(game, -1), Path("screen.2"));
    EXPECT_EQ(NextLevelFile(game, -1), Path("screen.1"));
    EXPECT_EQ(NextLevelFile(game, -1), Path("screen.1"));

    // A current file outside the list: both directions give the last file.
    for (int step : {1, -1}) {
        ScanLevelFolder(game, folder.string(), "elsewhere.xsb");
        EXPECT_EQ(game.LevelFilePosition, 3);
        EXPECT_EQ(NextLevelFile(game, step), Path("screen.10"));
    }
}

TEST_F(FolderScanTest, UnsolvedVariantSkipsSolvedFilesAndStaysOnTheLastUnsolved)
{
    for (const char* name : {"l1.xsb", "l2.xsb", "l3.xsb", "l4.xsb", "l5.xsb"})
        Touch(folder / name);
    Touch(folder / "l2.xht");
    Touch(folder / "l4.xht");
    Touch(folder / "l5.xht");
    ScanLevelFolder(game, folder.string(), "l1.xsb");
    game.UnsolvedOnly = 1;
    EXPECT_EQ(NextLevelFile(game, 1), Path("l3.xsb"));
    // Nothing unsolved above l3: the position stays and l3 is offered again.
    EXPECT_EQ(NextLevelFile(game, 1), Path("l3.xsb"));
    EXPECT_EQ(game.LevelFilePosition, 2);
    EXPECT_EQ(NextLevelFile(game, -1), Path("l1.xsb"));

    // A history written after the scan counts too.
    Touch(folder / "l3.xht");
    EXPECT_EQ(NextLevelFile(game, 1), Path("l1.xsb"));

    // Outside the list with every file solved there is nothing to offer.
    Touch(folder / "l1.xht");
    ScanLevelFolder(game, folder.string(), "other.xsb");
    EXPECT_EQ(NextLevelFile(game, -1), "");
}

TEST_F(FolderScanTest, CurrentLevelFileNamesTheFolderToScan)
{
    FillFolder();
    game.CurrentLevelFile = Path("SCREEN.2");
    ScanCurrentLevelFolder(game);
    EXPECT_EQ(game.LevelFilePosition, 3);
    EXPECT_EQ(NextLevelFile(game, 1), Path("screen.10"));

    game.CurrentLevelFile.clear();
    ScanCurrentLevelFolder(game);
    EXPECT_TRUE(game.LevelFileList.empty());
}

} // namespace
} // namespace quaderon
