// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/level_parser.h"

#include "core/game.h"
#include "levels/level_text.h"
#include "support/fake_frontend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quaderon {
namespace {

using Lines = std::vector<std::string>;

TEST(IsLevelFile, NamesTheGameOpens)
{
    const std::pair<std::string, bool> cases[] = {
        {"a.xsb", true},
        {"A.XSB", true},
        {"a.txt", true},
        {"a.xsc", true},
        {"b.Sok", true},
        {"screen.7", true},
        {"Screen.12", true},
        {"/some/dir/screen.3", true},
        {"/some/dir/levels.tar.xsc", true},
        {".xsb", true}, // listed by the folder scan, so opened too
        {"a.md", false},
        {"screenshot.png", false},
        {"screen5", false},
        {"a.xsb.bak", false},
        {"xsb", false},
        {"", false},
        // histories, also of numbered files, and their copies
        {"a.xht", false},
        {"screen.7.xht", false},
        {"SCREEN.7.XHT", false},
        {"screen.7.xht.bak", false},
        // the folder never decides
        {"/home/p/screen.dir/notes.md", false},
        {"/home/p/levels.txt/readme", false},
        {"/home/p/old.xht/a.xsb", true},
    };
    for (const auto& [name, opened] : cases)
        EXPECT_EQ(IsLevelFile(name), opened) << name;
}

const Lines Collection = {
    "Author: Whole Set",
    "",
    "'Named by apostrophe",
    "#####",
    "#@$.#",
    "#####",
    "Limit: 20/4",
    "Comment:",
    "Color red",
    "boxorder 2 1",
    "goalorder 1 2",
    "Caf\xE9",
    "Comment-End:",
    "Author: Anna",
    "",
    "Solution",
    "rR",
    "",
    "; 2",
    "######",
    "#@ $.#",
    "######",
    "Title: Second",
    "",
    "#" + std::string(40, ' ') + "#",
};

TEST(ParseLevel, GivesTheLevelAsAValue)
{
    const LevelText first = ParseLevel(Collection, 1);
    EXPECT_EQ(first.Rows, (Lines{"#####", "#@$.#", "#####"}));
    EXPECT_EQ(first.Title, "'Named by apostrophe");
    EXPECT_EQ(first.Author, "Anna");
    EXPECT_TRUE(first.AuthorSeen);
    EXPECT_EQ(first.LimitText, "20/4");
    EXPECT_EQ(first.MoveLimit, 20);
    EXPECT_EQ(first.PushLimit, 4);
    EXPECT_EQ(first.CommentLines, (Lines{"Color red", "boxorder 2 1", "goalorder 1 2", "Caf\xC3\xA9"}));
    EXPECT_EQ(first.WallStyleOverride, 3);
    EXPECT_EQ(first.BoxOrder[0], 2);
    EXPECT_EQ(first.BoxOrder[1], 1);
    EXPECT_EQ(first.GoalOrder[1], 2);
    ASSERT_EQ(first.Metadata.size(), 2u);
    EXPECT_EQ(first.Metadata[0].Kind, MetadataKind::Limit);
    EXPECT_EQ(first.Metadata[1].Kind, MetadataKind::Author);
    EXPECT_EQ(first.Metadata[1].Text, "Anna");
    EXPECT_EQ(first.LevelCount, 3);
    ASSERT_EQ(first.Solutions.size(), 1u);
    EXPECT_EQ(first.Solutions[0].Line, 16u);
    EXPECT_TRUE(first.Fits);

    const LevelText second = ParseLevel(Collection, 2);
    EXPECT_EQ(second.Title, "Second");
    EXPECT_FALSE(second.AuthorSeen);
    EXPECT_EQ(second.MoveLimit, NoLimit);
    EXPECT_EQ(second.LevelCount, 3);
    EXPECT_TRUE(second.Solutions.empty());

    // Wider than the classic board: it gets a board of its own, so it fits.
    const LevelText third = ParseLevel(Collection, 3);
    EXPECT_TRUE(third.Fits);
    EXPECT_EQ(third.Width, 42u);

    const LevelText none = ParseLevel(Collection, 9);
    EXPECT_TRUE(none.Rows.empty());
    EXPECT_EQ(none.LevelCount, 0);

    // A numbered file is one level from its first line, whatever follows.
    const LevelText screen = ParseLevel({"#####", "#@$.#", "#####", "", "#####", "#@$.#"}, 5, true);
    EXPECT_EQ(screen.Rows.size(), 3u);
    EXPECT_EQ(screen.LevelCount, 2);
}

// A frontend that keeps every caption, to show the order the level's lines give them.
class CaptionFrontend : public testing::FakeFrontend {
public:
    std::vector<std::string> Captions;
    void SetCaption(const std::string& text) override { Captions.push_back(text); }
};

TEST(ParseLevel, TheLevelStartShowsTheCaptionsOfItsLinesInTheirOrder)
{
    const std::string rows = "#####\n#@$.#\n#####\n";
    struct Case {
        const char* Name;
        std::string Text;
        Lines Captions;
    } cases[] = {
        {"author, then limit",
         rows + "Author: Zed\nLimit: 5/0\n",
         {"Quaderon 3 - a.xsb - Author: Zed", "Quaderon 3 - a.xsb - Author: Zed - Limit: 5/0"}},
        {"limit, then author",
         rows + "Limit: 5/0\nAuthor: Zed\n",
         {"Quaderon 3 - a.xsb - Author: Zed - Limit: 5/0"}},
        {"two authors",
         rows + "Author: Zed\nLimit: 5/0\nAuthor: Amy\n",
         {"Quaderon 3 - a.xsb - Author: Zed", "Quaderon 3 - a.xsb - Author: Zed - Limit: 5/0",
          "Quaderon 3 - a.xsb - Author: Amy - Limit: 5/0"}},
        {"no author", rows + "Limit: 5/0\n", {"Quaderon 3 - a.xsb - Author: ??? - Limit: 5/0"}},
    };
    for (const Case& c : cases) {
        CaptionFrontend ui;
        Game game(ui);
        game.CurrentLevelFile = "/levels/a.xsb";
        game.FileLines = SplitLines(c.Text);
        const Lines before = game.FileLines;
        ReadLevel(game, 1);
        EXPECT_EQ(ui.Captions, c.Captions) << c.Name;
        EXPECT_EQ(game.FileLines, before) << c.Name;
    }
}

} // namespace
} // namespace quaderon
