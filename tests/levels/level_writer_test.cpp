// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/level_writer.h"

#include "core/game.h"
#include "levels/level_files.h"
#include "levels/level_text.h"
#include "support/fake_frontend.h"
#include "support/file_util.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace quaderon {
namespace {

using quaderon::testing::ReadAll;

namespace fs = std::filesystem;
using testing::ErrorFrontend;
using testing::FakeFrontend;
using testing::TempFolder;

class WriterFrontend : public ErrorFrontend {
public:
    std::vector<LevelSaveRequest> Requests;
    // What the save dialog answers: folder and name, or cancel when the name is empty.
    std::string Folder;
    std::string FileName;
    std::string Title;

    bool AskSaveLevel(LevelSaveRequest& request) override
    {
        Requests.push_back(request);
        if (FileName.empty())
            return false;
        request.Folder = Folder;
        request.FileName = FileName;
        if (!Title.empty())
            request.Title = Title;
        return true;
    }
};

// Puts text rows into a board of walls at (col0, row0).
BoardMap MakeBoard(const std::vector<std::string>& rows, int col0 = 3, int row0 = 2)
{
    BoardMap board;
    board.fill(cell::Wall);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            std::uint8_t code = cell::Wall;
            CharToCell(rows[r][c], code);
            board[ClassicShape.Idx(col0 + static_cast<int>(c), row0 + static_cast<int>(r))] = code;
        }
    return board;
}

class LevelWriterTest : public ::testing::Test {
protected:
    TempFolder temp{"quaderon-writer"};
    fs::path folder = temp.Path();
    WriterFrontend ui;
    Game game{ui};

    void SetUp() override
    {
        fs::create_directories(folder / "program");
        game.ProgramFolder = (folder / "program").string();
        ui.Folder = folder.string();
    }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
};

const std::vector<std::string> Small = {
    "#####",
    "#@$.#",
    "#####",
};

TEST(BuildLevelTextTest, TidyRowsKeepOnlyTheReachableAreaAndItsWalls)
{
    // Floor outside the walls and a box beyond reach are dropped; the level moves to the left margin.
    const BoardMap board = MakeBoard({
        "########  ",
        "#@ $ .#$ #",
        "#  ####  #",
        "####  #### ",
    });
    EXPECT_EQ(BuildLevelText(board), (std::vector<std::string>{
                                         "#######",
                                         "#@ $ .#",
                                         "#  ####",
                                         "####",
                                     }));
}

TEST(BuildLevelTextTest, PusherOnGoalBoxOnGoalAndNoPusher)
{
    EXPECT_EQ(BuildLevelText(MakeBoard({"#####", "#+*.#", "#####"})),
              (std::vector<std::string>{"#####", "#+*.#", "#####"}));
    BoardMap empty;
    empty.fill(cell::Wall);
    EXPECT_TRUE(BuildLevelText(empty).empty());
}

TEST(BuildLevelTextTest, OuterSquaresOfTheRedrawAreWrittenAsWalls)
{
    BoardMap board = MakeBoard(Small);
    board[ClassicShape.Idx(3, 3)] = 16; // the redraw's outer marks in place of two walls
    board[ClassicShape.Idx(3, 2)] = 16;
    EXPECT_EQ(BuildLevelText(board), Small);
}

TEST(OrderLinesTest, UntaggedBoxesAreNinetyNineBeforeTheLastTaggedOne)
{
    FakeFrontend ui;
    Game game{ui};
    game.SourceBoard = MakeBoard({"#######", "#@$$$.#", "#..   #", "#######"});
    EXPECT_EQ(BuildOrderLines(game).BoxOrderLine, "");
    EXPECT_EQ(BuildOrderLines(game).GoalOrderLine, "");

    game.BoxTags[ClassicShape.Idx(6, 3)] = 7;  // the second of three boxes
    game.GoalTags[ClassicShape.Idx(5, 4)] = 2; // the third of three goals
    const OrderLines lines = BuildOrderLines(game);
    EXPECT_EQ(lines.BoxOrderLine, "boxorder 99 7");
    EXPECT_EQ(lines.GoalOrderLine, "goalorder 99 99 2");
}

TEST(OrderLinesTest, MergeReplacesOldOrderLinesAtTheEnd)
{
    std::vector<std::string> comments = {"BoxOrder 1 2", "color red", "goalorder 3", "more"};
    MergeOrderLines(comments, {"boxorder 2 1", ""});
    EXPECT_EQ(comments, (std::vector<std::string>{"color red", "more", "boxorder 2 1"}));
    MergeOrderLines(comments, {"boxorder 5", "goalorder 6"});
    EXPECT_EQ(comments, (std::vector<std::string>{"color red", "more", "boxorder 5", "goalorder 6"}));
}

TEST(ScrambleTest, RunLengthCodes)
{
    EXPECT_EQ(RunLengthEncode("#####"), "#5");
    EXPECT_EQ(RunLengthEncode(std::string(19, '#')), "#C");
    EXPECT_EQ(RunLengthEncode("#" + std::string(12, ' ') + "#"), "# <#");
    EXPECT_EQ(RunLengthEncode("#@$.#"), "#@$.#");
    EXPECT_EQ(RunLengthEncode(""), "");
}

TEST(ScrambleTest, DescramblingGivesTheEncodedRowsBack)
{
    const std::vector<std::string> rows = {std::string(19, '#'), "#@ $  .#", "########"};
    for (auto [k1, k2] : {std::pair{0, 0}, std::pair{17, 200}, std::pair{254, 254}}) {
        const std::string file =
            ScrambleLevelText(rows, static_cast<std::uint8_t>(k1), static_cast<std::uint8_t>(k2));
        ASSERT_EQ(file.substr(0, 3), "XSX");
        EXPECT_EQ(static_cast<std::uint8_t>(file[3]), k1);
        EXPECT_EQ(static_cast<std::uint8_t>(file[4]), k2);
        EXPECT_EQ(DescrambleLevelFile(file), "#C/#@ $ 2.#/#8/") << k1 << " " << k2;
    }
    EXPECT_EQ(DescrambleLevelFile("not scrambled"), "");
}

TEST(ScrambleTest, LongTextIsCutAt255Characters)
{
    std::vector<std::string> rows;
    for (int i = 0; i < 100; ++i)
        rows.push_back("#@$.#");
    const std::string file = ScrambleLevelText(rows, 3, 5);
    EXPECT_EQ(file.size(), 5u + 255u);
}

TEST(FormatLevelFileTest, HeaderOnlyForCollectionsAndMetadataAfterTheRows)
{
    const LevelMetadata metadata{"First", "Ann", "200/80", {"boxorder 1"}};
    EXPECT_EQ(FormatLevelFile("/x/new.xsc", "old.xsb", Small, metadata, 0, 0),
              ";old.xsb\r\n#####\r\n#@$.#\r\n#####\r\nTitle: First\r\nAuthor: Ann\r\nLimit: 200/80\r\n"
              "Comment:\r\nboxorder 1\r\nComment-End:\r\n");
    EXPECT_EQ(FormatLevelFile("/x/A.XSB", "old.xsb", Small, {}, 0, 0), "#####\r\n#@$.#\r\n#####\r\n");

    const std::string scrambled = FormatLevelFile("/x/a.xsx", "old.xsb", Small, {"T", "", "", {}}, 9, 4);
    EXPECT_EQ(scrambled, ScrambleLevelText(Small, 9, 4) + "Title: T\r\n");
}

TEST_F(LevelWriterTest, WrittenLevelReadsBackWithItsBoardTagsAndMetadata)
{
    game.SourceBoard = MakeBoard({"#######", "#@$ $ #", "# . . #", "#######"}, 5, 6);
    game.BoxTags[ClassicShape.Idx(7, 7)] = 2;
    game.BoxTags[ClassicShape.Idx(9, 7)] = 1;
    game.GoalTags[ClassicShape.Idx(7, 8)] = 1;
    game.GoalTags[ClassicShape.Idx(9, 8)] = 2;
    std::vector<std::string> comments = {"a remark", "color red"};
    MergeOrderLines(comments, BuildOrderLines(game));
    const LevelMetadata metadata{"Twins", "Bea", "50/10", comments};
    const std::string target = (folder / "twins.xsb").string();
    ASSERT_TRUE(WriteLevelFile(
        game, target, FormatLevelFile(target, "", BuildLevelText(game.SourceBoard), metadata, 0, 0)));

    Game reader{ui};
    reader.CurrentLevelFile = target;
    ASSERT_TRUE(LoadSingleLevelFile(reader));
    EXPECT_EQ(reader.LevelTitle, "Twins");
    EXPECT_EQ(reader.LevelAuthor, "Bea");
    EXPECT_EQ(reader.LimitText, "50/10");
    EXPECT_EQ(reader.MoveLimit, 50);
    EXPECT_EQ(reader.PushLimit, 10);
    EXPECT_EQ(reader.CommentLines,
              (std::vector<std::string>{"a remark", "color red", "boxorder 2 1", "goalorder 1 2"}));
    EXPECT_EQ(reader.WallStyleOverride, 3);
    EXPECT_EQ(BuildLevelText(reader.SourceBoard), BuildLevelText(game.SourceBoard));
    EXPECT_EQ(reader.TagsActive, 1);
    EXPECT_EQ(reader.TagsMustMatch, 1);

    // The numbers sit on the same boxes and goals, wherever the reader placed the level.
    std::vector<int> written, read;
    for (int i = 0; i < ClassicShape.Cells(); ++i) {
        if (game.SourceBoard[i] != cell::Wall && (game.SourceBoard[i] & (cell::BoxBit | cell::GoalBit)))
            written.push_back(game.BoxTags[i] * 100 + game.GoalTags[i]);
        if (reader.SourceBoard[i] != cell::Wall && (reader.SourceBoard[i] & (cell::BoxBit | cell::GoalBit)))
            read.push_back(reader.BoxTags[i] * 100 + reader.GoalTags[i]);
    }
    EXPECT_EQ(read, written);
}

TEST_F(LevelWriterTest, ReplacingAFileKeepsBackupsOfTheLevelAndItsHistory)
{
    Write("a.xsb", "old level");
    Write("a.xht", "old history");
    const std::string target = (folder / "a.xsb").string();
    ASSERT_TRUE(WriteLevelFile(game, target, "new level"));
    EXPECT_EQ(ReadAll(folder / "a.xsb"), "new level");
    EXPECT_EQ(ReadAll(folder / "a.xsb.bak"), "old level");
    EXPECT_EQ(ReadAll(folder / "a.xht.bak"), "old history");
    EXPECT_FALSE(fs::exists(folder / "a.xht"));

    // With a backup already there the level is replaced in place and the old backup stays.
    ASSERT_TRUE(WriteLevelFile(game, target, "newest level"));
    EXPECT_EQ(ReadAll(folder / "a.xsb"), "newest level");
    EXPECT_EQ(ReadAll(folder / "a.xsb.bak"), "old level");
}

TEST_F(LevelWriterTest, HistoryOfTheChosenPlayerIsBackedUpToo)
{
    game.SolFolder = "sol_ann/";
    fs::create_directories(folder / "sol_ann");
    Write("b.xsb", "old");
    Write("sol_ann/b.xht", "history");
    ASSERT_TRUE(WriteLevelFile(game, (folder / "b.xsb").string(), "new"));
    EXPECT_EQ(ReadAll(folder / "sol_ann" / "b.xht.bak"), "history");
}

TEST_F(LevelWriterTest, TargetThatCannotBeWrittenShowsTheErrorBoxAndKeepsTheOldFile)
{
    EXPECT_FALSE(WriteLevelFile(game, (folder / "missing" / "c.xsb").string(), "level"));
    ASSERT_EQ(ui.Errors.size(), 1u);
    EXPECT_NE(ui.Errors[0].find("c.xsb"), std::string::npos);

    fs::create_directories(folder / "d.xsb");
    EXPECT_FALSE(WriteLevelFile(game, (folder / "d.xsb").string(), "level"));
    EXPECT_EQ(ui.Errors.size(), 2u);
    EXPECT_TRUE(fs::is_directory(folder / "d.xsb"));

    // A level the user made read-only stays as it is, and no backup appears.
    Write("f.xsb", "read-only level");
    fs::permissions(folder / "f.xsb", fs::perms::owner_read);
    EXPECT_FALSE(WriteLevelFile(game, (folder / "f.xsb").string(), "level"));
    EXPECT_EQ(ui.Errors.size(), 3u);
    EXPECT_EQ(ReadAll(folder / "f.xsb"), "read-only level");
    EXPECT_FALSE(fs::exists(folder / "f.xsb.bak"));

    if (::geteuid() != 0) {
        // A folder without write access: the earlier level is back under its name.
        fs::create_directories(folder / "ro");
        std::ofstream(folder / "ro" / "e.xsb") << "kept";
        fs::permissions(folder / "ro", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(WriteLevelFile(game, (folder / "ro" / "e.xsb").string(), "level"));
        fs::permissions(folder / "ro", fs::perms::owner_all);
        EXPECT_EQ(ReadAll(folder / "ro" / "e.xsb"), "kept");
    }
}

TEST_F(LevelWriterTest, SaveDialogOffersTheCurrentLevelAndWritesWhatItReturns)
{
    game.SourceBoard = MakeBoard(Small);
    game.StartBoard = game.SourceBoard;
    game.CurrentLevelFile = (folder / "orig.xsb").string();
    game.LevelTitle = "Old title";
    game.CommentLines = {"note"};

    ui.FileName.clear(); // cancelled
    EXPECT_EQ(WriteLevel(game, game.StartBoard), WriteOutcome::Cancelled);
    ASSERT_EQ(ui.Requests.size(), 1u);
    EXPECT_EQ(ui.Requests[0].Folder, folder.string());
    EXPECT_EQ(ui.Requests[0].FileName, "orig.xsb");
    EXPECT_EQ(ui.Requests[0].Title, "Old title");
    EXPECT_EQ(ui.Requests[0].LevelText, Small);
    EXPECT_FALSE(fs::exists(folder / "orig.xsb"));

    ui.FileName = "coll.xsc";
    ui.Title = "New title";
    std::string written;
    EXPECT_EQ(WriteLevel(game, game.StartBoard, &written), WriteOutcome::Written);
    EXPECT_EQ(written, (folder / "coll.xsc").string());
    EXPECT_EQ(
        ReadAll(folder / "coll.xsc"),
        ";orig.xsb\r\n#####\r\n#@$.#\r\n#####\r\nTitle: New title\r\nComment:\r\nnote\r\nComment-End:\r\n");

    ui.FileName = "secret.xsx";
    EXPECT_EQ(WriteLevel(game, game.StartBoard), WriteOutcome::Written);
    const std::string scrambled = ReadAll(folder / "secret.xsx");
    ASSERT_GT(scrambled.size(), 5u);
    EXPECT_EQ(scrambled.substr(0, 3), "XSX");
    EXPECT_EQ(DescrambleLevelFile(scrambled).substr(0, 12), "#5/#@$.#/#5/");
    EXPECT_NE(scrambled.find("Title: New title\r\n"), std::string::npos);
}

TEST_F(LevelWriterTest, TemporaryLevelCarriesTheOrderLinesInAComment)
{
    game.SourceBoard = MakeBoard(Small);
    std::string path;
    ASSERT_TRUE(WriteTemporaryLevel(game, {"boxorder 4", ""}, path));
    EXPECT_EQ(path, (folder / "program" / "tmp$$$.xsb").string());
    EXPECT_EQ(ReadAll(path), "#####\r\n#@$.#\r\n#####\r\nComment:\r\nboxorder 4\r\nComment-End:\r\n");
}

} // namespace
} // namespace quaderon
