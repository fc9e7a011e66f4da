// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/collection_index.h"

#include "levels/level_text.h"
#include "records/level_browser.h"
#include "support/game_fixture.h"

#include <filesystem>

namespace quaderon::testing {
namespace {

// The titles of one pass must be the ones that reading each level finds.
void ExpectTitlesAsRead(Game& game, const std::vector<std::string>& lines, const std::string& what)
{
    const std::vector<std::string> titles = CollectionLevelTitles(lines);
    game.FileLines = lines;
    game.ScreenFileMode = 0;
    ReadLevel(game, 1);
    ASSERT_EQ(static_cast<int>(titles.size()), game.LevelCount) << what;
    for (int n = 1; n <= game.LevelCount; ++n) {
        ReadLevel(game, n);
        ASSERT_EQ(titles[static_cast<std::size_t>(n - 1)], game.LevelTitle) << what << " level " << n;
    }
}

TEST_F(GameTest, CollectionTitlesMatchTheReader)
{
    const std::vector<std::string> small = {
        "'Before the first",
        "#####",
        "#@$.#",
        "#####",
        "Title: One",
        "",
        "'named by apostrophe",
        "; 2",
        "#####",
        "#@$.#",
        "#####",
        "Comment:",
        "Title: not this",
        "Comment-End:",
        "",
        "#####",
        "#@$.#",
        "#####",
        "Author: nobody",
        "Title: Three",
        "",
        "'stray name",
        "",
        "#####",
        "#@$.#",
        "#####",
        "",
    };
    ExpectTitlesAsRead(game, small, "small");
    EXPECT_EQ(CollectionLevelTitles(small),
              (std::vector<std::string>{"One", "'named by apostrophe", "Three", "'stray name"}));
    EXPECT_TRUE(CollectionLevelTitles({}).empty());
    ExpectTitlesAsRead(game, {"#####", "#@$.#", "#####", "Title: first row first"}, "row first");
    ExpectTitlesAsRead(game, {"#####", "#@$.#", "#####", "Title: Caf\xE9", "", "'Cr\xE8me", "#####", "#@$.#"},
                       "Windows-1252");

    // Titles in a comment line under each board, with a heading comment before the first, as some published
    // collections write them.
    const std::vector<std::string> titlesUnder = {
        "; Three small rooms",
        "",
        "#######",
        "#@ $ .#",
        "#######",
        "; Corridor",
        "",
        " #####",
        "##  .#",
        "#@$  #",
        "######",
        "; Bend",
        "",
        "; not a title: a second comment line",
        "######",
        "#.$@ #",
        "######",
        "; Last",
    };
    ExpectTitlesAsRead(game, titlesUnder, "titles under the boards");
    EXPECT_EQ(CollectionLevelTitles(titlesUnder).size(), 3u);

    for (const char* file : {"microban.txt", "xsokoban.txt"}) {
        std::vector<std::string> lines;
        std::string error;
        ASSERT_TRUE(ReadPreviewLines(std::string(QUADERON_CORPUS_DIR) + "/" + file, lines, error, 1 << 22));
        ExpectTitlesAsRead(game, lines, file);
    }
}

} // namespace
} // namespace quaderon::testing
