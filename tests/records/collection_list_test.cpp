// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/collection_list.h"

#include "levels/history.h"
#include "levels/level_text.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>

namespace quaderon::testing {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> Trio = {
    "; 1", "#####",   "#@$.#",   "#####",   "Title: Small",
    "", //
    "; 2", "#######", "#@ $ .#", "#     #", "#######",
    "", //
    "; 3", "######",  "#@$ .#",  "######",  "Title: Smaller still",
    "", //
};

class CollectionListTest : public GameTest {
protected:
    void SetUp() override
    {
        game.FileLines = Trio;
        game.CurrentLevelFile = (folder / "trio.txt").string();
        game.SolFolder = "sol_ann/";
        fs::create_directories(folder / "sol_ann");
        fs::create_directories(folder / "sol_bob");
    }
    void Touch(const fs::path& file) { std::ofstream(file) << "R\r\nR\r\n"; }
    std::vector<bool> Marks(const CollectionList& list)
    {
        std::vector<bool> marks;
        for (const CollectionListRow& row : list.Rows)
            marks.push_back(row.Solved);
        return marks;
    }

    TempFolder temp{"quaderon-collection-list"};
    const fs::path& folder = temp.Path();
};

TEST_F(CollectionListTest, RowsCarryTitleSizeAndThePlayersOwnSolvedMarks)
{
    Touch(folder / "sol_ann" / "trio.2.xht");
    Touch(folder / "sol_bob" / "trio.3.xht"); // another player's
    Touch(folder / "trio.xht");               // the history of the file as one level
    const CollectionList list = ListCollectionLevels(game, folder);
    ASSERT_EQ(list.Rows.size(), 3u);
    EXPECT_EQ(list.Rows[0].Level.Title, "Small");
    EXPECT_EQ(list.Rows[1].Level.Title, "");
    EXPECT_EQ(list.Rows[2].Level.Title, "Smaller still");
    EXPECT_EQ(std::make_pair(list.Rows[1].Level.Width, list.Rows[1].Level.Height), std::make_pair(7, 4));
    EXPECT_EQ(
        std::vector<std::string>(Trio.begin() + static_cast<std::ptrdiff_t>(list.Rows[2].Level.FirstRow),
                                 Trio.begin() + static_cast<std::ptrdiff_t>(list.Rows[2].Level.EndRow)),
        (std::vector<std::string>{"######", "#@$ .#", "######"}));
    EXPECT_EQ(Marks(list), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(list.SolvedCount, 1);

    // The titles are the reader's.
    game.ScreenFileMode = 0;
    for (int n = 1; n <= 3; ++n) {
        ReadLevel(game, n);
        EXPECT_EQ(list.Rows[static_cast<std::size_t>(n - 1)].Level.Title, game.LevelTitle) << n;
    }

    // The clipboard keeps no history, whatever lies beside the last file.
    game.ClipboardLevel = 1;
    EXPECT_EQ(ListCollectionLevels(game, folder).SolvedCount, 0);
}

TEST_F(CollectionListTest, AFolderThatCannotBeWrittenCountsItsMirrorAndWhatLiesBeside)
{
    game.FolderWritableCheck = [](const std::string&) { return false; };
    const fs::path program = folder / "program";
    const fs::path mirror = MirrorFolder(program, folder) / "sol_ann";
    fs::create_directories(mirror);
    Touch(mirror / "trio.1.xht");
    Touch(folder / "sol_ann" / "trio.3.xht");
    const CollectionList list = ListCollectionLevels(game, program);
    EXPECT_EQ(Marks(list), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(list.SolvedCount, 2);
}

TEST(FindCollectionLevel, NumbersGoThereTitlesBeginningBeforeTitlesHolding)
{
    std::vector<CollectionListRow> rows;
    for (const char* title : {"Alpha", "Beta", "The Alpha Room", "alphabet", "Gamma"})
        rows.push_back({CollectionLevelEntry{title}, false});
    const struct {
        const char* Typed;
        int From;
        int Found;
    } cases[] = {
        {"3", 0, 3},     {"5", 4, 5},    {"6", 0, 0},     {"0", 0, 0},     // numbers
        {"alp", 0, 1},   {"alp", 1, 4},  {"alp", 4, 1},   {"ALPHA", 2, 4}, // beginnings go round from `from`
        {"room", 0, 3},  {"a r", 0, 3},  {"delta", 0, 0}, {"", 0, 0},      // else anywhere in the title
        {"beta", 99, 2}, {"gam", -5, 5},                                   // `from` out of range
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindCollectionLevel(rows, c.Typed, c.From), c.Found) << c.Typed << " from " << c.From;
    EXPECT_EQ(FindCollectionLevel({}, "1", 0), 0);
}

} // namespace
} // namespace quaderon::testing
