// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/level_browser.h"

#include "levels/level_text.h"
#include "levels/level_writer.h"
#include "support/file_util.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace quaderon::testing {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> SmallLevel = {
    "####",   //
    "# .#",   //
    "#  ###", //
    "#*@  #", //
    "#  $ #", //
    "#  ###", //
    "####",
};

TEST(LevelPreview, DrawsTheRowsOfASingleLevelAndKeepsTheOtherLines)
{
    std::vector<std::string> lines = {"; 7", "'a title"};
    lines.insert(lines.end(), SmallLevel.begin(), SmallLevel.end());
    lines.insert(lines.end(), {"Title: Seven", "####", "Author: Somebody"});

    for (PreviewTile wall : {PreviewTile::Wall, PreviewTile::SolvedWall}) {
        const LevelPreview preview = BuildPreview(lines, "seven.XSB", wall);
        EXPECT_EQ(preview.At(0, 0), wall);
        EXPECT_EQ(preview.At(2, 1), PreviewTile::Goal);
        EXPECT_EQ(preview.At(1, 3), PreviewTile::BoxOnGoal);
        EXPECT_EQ(preview.At(2, 3), PreviewTile::Pusher);
        EXPECT_EQ(preview.At(3, 4), PreviewTile::Box);
        EXPECT_EQ(preview.At(5, 3), wall);
        EXPECT_EQ(preview.At(4, 1), PreviewTile::Floor) << "after the end of a row";
        // The title line ends the picture: the wall row after it is text.
        EXPECT_EQ(preview.At(0, 7), PreviewTile::Floor);
        EXPECT_EQ(preview.TextLines,
                  (std::vector<std::string>{"; 7", "'a title", "Title: Seven", "####", "Author: Somebody"}));
    }
}

TEST(LevelPreview, ABoardBeyondThePictureIsDrawnWholeNotCut)
{
    std::vector<std::string> tall(30, std::string(40, '#'));
    tall[1][34] = '@';
    const LevelPreview preview = BuildPreview(tall, "screen.3", PreviewTile::Wall);
    EXPECT_EQ(preview.Columns, 40);
    EXPECT_EQ(preview.Rows, 30);
    EXPECT_EQ(preview.At(34, 1), PreviewTile::Pusher);
    EXPECT_EQ(preview.At(39, 29), PreviewTile::Wall);
    EXPECT_TRUE(preview.TextLines.empty()) << "every row is in the picture";

    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> text;
    } cases[] = {
        {"notes.txt", {"####", "#@.#", "####"}, {"####", "#@.#", "####"}}, // a collection: text only
        {"empty.xsb", {}, {}},
        {"words.xsb", {"no level here", ""}, {"no level here", ""}},
        {"unknown.xsb", {"#####", "#@x #", "#####"}, {"#@x #", "#####"}},
    };
    for (const Case& c : cases) {
        const LevelPreview other = BuildPreview(c.lines, c.name, PreviewTile::Wall);
        EXPECT_EQ(other.TextLines, c.text) << c.name;
        for (int row = 1; row < PreviewRows; ++row)
            for (int col = 0; col < PreviewColumns; ++col)
                ASSERT_EQ(other.At(col, row), PreviewTile::Floor) << c.name << " " << col << "," << row;
    }
}

// A board bigger than the picture is drawn whole, with as many squares as it has; one that fits keeps the
// picture's 33 x 25 squares. The lines after the board stay text.
TEST(LevelPreview, ABigBoardIsShownWhole)
{
    for (const auto& [cols, rows] :
         {std::pair{33, 25}, std::pair{34, 3}, std::pair{5, 26}, std::pair{128, 128}}) {
        std::vector<std::string> lines(static_cast<std::size_t>(rows),
                                       std::string(static_cast<std::size_t>(cols), '#'));
        for (std::size_t r = 1; r + 1 < lines.size(); ++r)
            lines[r] = "#" + std::string(static_cast<std::size_t>(cols - 2), ' ') + "#";
        lines[1][1] = '@';
        lines.back().back() = ' '; // the last square of the board, floor
        lines.push_back("Title: big");
        const std::string label = std::to_string(cols) + " x " + std::to_string(rows);
        const LevelPreview preview = BuildPreview(lines, "big.xsb", PreviewTile::Wall);
        const bool fits = cols <= PreviewColumns && rows <= PreviewRows;
        EXPECT_EQ(preview.Columns, fits ? PreviewColumns : cols) << label;
        EXPECT_EQ(preview.Rows, fits ? PreviewRows : rows) << label;
        EXPECT_EQ(preview.TextLines, std::vector<std::string>{"Title: big"}) << label;
        EXPECT_EQ(preview.At(1, 1), PreviewTile::Pusher) << label;
        EXPECT_EQ(preview.At(cols - 2, rows - 1), PreviewTile::Wall) << label;
        EXPECT_EQ(preview.At(cols - 1, rows - 1), PreviewTile::Floor) << label;
    }
}

TEST(LevelPreview, NamesThatArePreviewed)
{
    struct Case {
        const char* name;
        bool shown;
    } cases[] = {{"a.xsb", true}, {"b.XSC", true},        {"c.txt", true},        {"d.xht", true},
                 {"e.xsx", true}, {"screen.12", true},    {"Screen.2.bak", true}, {"readme", false},
                 {"f.sb", false}, {"picture.png", false}, {"g.sok", true}};
    for (const Case& c : cases)
        EXPECT_EQ(HasPreview(c.name), c.shown) << c.name;
}

std::vector<std::vector<std::string>> CorpusLevels(const char* file)
{
    std::vector<std::string> lines;
    std::string error;
    std::vector<std::vector<std::string>> levels;
    if (!ReadPreviewLines(std::string(QUADERON_CORPUS_DIR) + "/" + file, lines, error, 1 << 22))
        return levels;
    std::vector<std::string> current;
    for (auto& line : lines) {
        if (IsBoardRow(line)) {
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            current.push_back(line);
        } else if (!current.empty()) {
            levels.push_back(std::move(current));
            current.clear();
        }
    }
    if (!current.empty())
        levels.push_back(std::move(current));
    return levels;
}

TEST(ScrambledPreview, ReadsBackWhatTheWriterScrambled)
{
    const TempFolder temp("quaderon-xsx");
    const auto& folder = temp.Path();
    int compared = 0;
    for (const char* collection : {"microban.txt", "xsokoban.txt"}) {
        const auto levels = CorpusLevels(collection);
        ASSERT_FALSE(levels.empty()) << collection;
        for (std::size_t n = 0; n < levels.size(); ++n) {
            const std::string body = ScrambleLevelText(levels[n], static_cast<std::uint8_t>(n * 37 % 255),
                                                       static_cast<std::uint8_t>(n * 91 % 255));
            if (body.size() >= 5 + 255)
                continue; // cut at the body's limit
            WriteAll(folder / "level.xsx",
                     body + "Title: Level " + std::to_string(n + 1) + "\r\nAuthor: A\r\n");
            std::vector<std::string> lines;
            std::string error;
            ASSERT_TRUE(ReadPreviewLines((folder / "level.xsx").string(), lines, error));
            std::vector<std::string> expected = levels[n];
            expected.push_back("Title: Level " + std::to_string(n + 1));
            expected.push_back("Author: A");
            ASSERT_EQ(lines, expected) << collection << " level " << n + 1;
            ++compared;
        }
    }
    EXPECT_GT(compared, 100);
}

TEST(ScrambledPreview, TellsARunOfSixteenFromThePusher)
{
    // "@" after a character is both the count 16 and the pusher.
    const std::vector<std::vector<std::string>> levels = {
        {std::string(16, '#') + " #", "#@ $ .         ##", std::string(17, '#')},  // pusher after one wall
        {std::string(16, '#') + "  #", "# $@.           #", std::string(18, '#')}, // runs of 16 only
        {"#####", "#" + std::string(16, ' ') + "$.@#", "#####"},                   // 16 blanks, pusher last
        {std::string(16, '#'), "#+$" + std::string(12, ' ') + "#", std::string(16, '#')}, // on a goal
    };
    for (const auto& level : levels) {
        const std::string body = ScrambleLevelText(level, 17, 201);
        std::size_t plain = 0;
        EXPECT_EQ(UnscrambleLevelRows(body, plain), level) << level[1];
        EXPECT_EQ(plain, body.size());
    }
}

TEST(PreviewFile, BadFilesGiveALineAndNoHang)
{
    const TempFolder temp("quaderon-preview");
    const auto& folder = temp.Path();
    std::vector<std::string> lines;
    std::string error;
    EXPECT_FALSE(ReadPreviewLines((folder / "gone.xsb").string(), lines, error));
    EXPECT_EQ(error.rfind("gone.xsb: ", 0), 0u) << error;

    ASSERT_EQ(::mkfifo((folder / "pipe.xsb").c_str(), 0600), 0);
    EXPECT_FALSE(ReadPreviewLines((folder / "pipe.xsb").string(), lines, error)) << "a pipe is never opened";

    std::string big;
    for (int i = 0; i < 20000; ++i)
        big += "; level " + std::to_string(i) + "\r\n#####\r\n#@$.#\r\n#####\r\n";
    WriteAll(folder / "big.txt", big);
    ASSERT_TRUE(ReadPreviewLines((folder / "big.txt").string(), lines, error, 4096));
    EXPECT_EQ(lines.back(), "...");
    std::size_t kept = 0;
    for (const auto& line : lines)
        kept += line.size() + 2;
    EXPECT_LE(kept, 4096u + 5u);
    EXPECT_EQ(lines[0], "; level 0");
}

TEST(BrowserListing, OrdersCountsAndMarksTheSolvedFiles)
{
    const TempFolder temp("quaderon-listing");
    const auto& folder = temp.Path();
    for (const char* name : {"level10.xsb", "level9.xsb", "screen.10", "screen.2", "screen.1", "b c ü.xsb",
                             "notes.txt", "screen.3.xht"})
        WriteAll(folder / name, "#####\r\n#@$.#\r\n#####\r\n");
    fs::create_directories(folder / "sol_anna");
    WriteAll(folder / "sol_anna" / "level10.xht", "R\r\nR\r\n");
    WriteAll(folder / "sol_anna" / "screen.2.xht", "R\r\nR\r\n");

    const BrowserListing levels =
        ListLevelFolder(folder.string(), "LEVEL9.xsb", ScanKind::LevelFiles, "sol_anna/");
    EXPECT_TRUE(levels.Error.empty());
    EXPECT_EQ(levels.Files.LevelFileList, (std::vector<std::string>{"b c ü.xsb", "level9.xsb", "level10.xsb",
                                                                    "screen.1", "screen.2", "screen.10"}));
    EXPECT_EQ(levels.Solved, (std::vector<bool>{false, false, true, false, true, false}));
    EXPECT_EQ(levels.Files.LevelFilePosition, 1);
    EXPECT_EQ(SolvedCountText(levels.Files, "solved"), "[2/6 solved]");
    EXPECT_EQ(BrowserHistoryFile(levels.Files.HistoryFolder, "screen.2"),
              folder / "sol_anna" / "screen.2.xht");

    const BrowserListing all = ListLevelFolder(folder.string(), "", ScanKind::AllFiles, "sol_anna/");
    EXPECT_EQ(all.Files.LevelFileList.size(), 8u);

    for (const fs::path& bad : {folder / "missing", folder / "notes.txt"}) {
        const BrowserListing none = ListLevelFolder(bad.string(), "", ScanKind::LevelFiles, "");
        EXPECT_TRUE(none.Files.LevelFileList.empty());
        EXPECT_EQ(none.Error.rfind(bad.string() + ": ", 0), 0u) << none.Error;
    }
}

TEST(SaveName, CompletedOrRefused)
{
    struct Case {
        const char* typed;
        const char* name; // "" when the dialog stays open
    } cases[] = {
        {"tricky", "tricky.xsb"},
        {"tricky.txt", ""},
        {"Big.XSC", "Big.XSC"},
        {"odd.xsx", "odd.xsx"},
        {"", ""},
        {"*.*", ""},
        {"a?.xsb", ""},
        {"../up.xsb", ""},
        {"  my level ", "my level.xsb"},
        {"..", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompleteSaveName(c.typed), c.name) << c.typed;
}

TEST(ColourMark, ReplacesAddsOrDeletesTheColourLine)
{
    struct Case {
        std::vector<std::string> before;
        std::vector<const char*> words;
        std::vector<std::string> after;
    } cases[] = {
        {{"hello"}, {"red", "red"}, {"hello", "color red"}},
        {{"Color blue", "x", "color green"}, {"aqua"}, {"color aqua", "x", "color green"}},
        {{"a", "color red", "b"}, {""}, {"a", "b"}},
        {{"a"}, {""}, {"a"}},
    };
    for (auto& c : cases) {
        for (const char* word : c.words)
            SetColourMark(c.before, word);
        EXPECT_EQ(c.before, c.after);
    }
}

} // namespace
} // namespace quaderon::testing
