// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/run_length.h"

#include "core/orientation.h"
#include "levels/clipboard_input.h"
#include "levels/level_files.h"
#include "levels/level_text.h"
#include "levels/level_writer.h"
#include "levels/navigation.h"
#include "support/file_util.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace quaderon::testing {
namespace {

using Lines = std::vector<std::string>;

TEST(RunLengthRows, DecodeToPlainRows)
{
    const struct {
        Lines In;
        Lines Out;
    } cases[] = {
        {{"5#|#@$.#|5#"}, {"#####", "#@$.#", "#####"}},
        {{"#-@_$.#"}, {"# @ $.#"}},  // both floor signs, no count at all
        {{"12#"}, {"############"}}, // counts of more than one digit
        {{"#2(-$)#"}, {"# $ $#"}},   // a group
        {{"2(#2(.))"}, {"#..#.."}},  // groups inside groups
        {{"2(#|)"}, {"#", "#"}},     // a closing "|" makes no empty row
        {{"#||#"}, {"#", "", "#"}},  // an empty row between two does
        {{"3()#"}, {"#"}},           // an empty group repeats nothing
        {{"; 7", "3#|#@#", "Title: Level 3 of 10"}, {"; 7", "###", "#@#", "Title: Level 3 of 10"}},
        // Lines that are no run-length rows stay exactly as read.
        {{"#####", "#@$.#", "----", "Author: 2 boxes", "#####"},
         {"#####", "#@$.#", "----", "Author: 2 boxes", "#####"}},
    };
    for (const auto& c : cases) {
        Lines lines = c.In;
        RunLengthProblem problem;
        EXPECT_TRUE(ExpandRunLengthRows(lines, problem)) << c.In.front();
        EXPECT_EQ(lines, c.Out) << c.In.front();
    }
}

TEST(RunLengthRows, BrokenLinesAreNamedAndNothingChanges)
{
    const struct {
        std::string Bad;
        RunLengthFault Fault;
    } cases[] = {
        {"3#4", RunLengthFault::CountWithoutCharacter},
        {"#3)", RunLengthFault::CountWithoutCharacter},
        {"0#", RunLengthFault::CountWithoutCharacter},
        {"3(#", RunLengthFault::UnbalancedBrackets},
        {"#)", RunLengthFault::UnbalancedBrackets},
        {"99999999#", RunLengthFault::TooLarge},
        {"99999999999999999999999#", RunLengthFault::TooLarge},
        {"9999(9999(9999(9999(#))))", RunLengthFault::TooLarge},
        {"65(64(#))", RunLengthFault::TooLarge},
    };
    for (const auto& c : cases) {
        const Lines before = {"; 1", "2#|#@", c.Bad, "#####"};
        Lines lines = before;
        RunLengthProblem problem;
        EXPECT_FALSE(ExpandRunLengthRows(lines, problem)) << c.Bad;
        EXPECT_EQ(problem.Fault, c.Fault) << c.Bad;
        EXPECT_EQ(problem.Line, 3u) << c.Bad;
        EXPECT_EQ(problem.Text, c.Bad);
        EXPECT_EQ(lines, before) << c.Bad;
    }
}

TEST(RunLengthMoves, DecodeWithCaseKeptAndOtherCharactersPassedOver)
{
    const std::pair<std::string, std::string> cases[] = {
        {"u3l3ulu", "ullluuulu"},
        {"3(lu)", "lululu"},
        {"2(R2(d))", "RddRdd"},
        {"rrUl x", "rrUl"},
        {"UUrr\r\n3L\n", "UUrrLLL"},
        {"10r", "rrrrrrrrrr"},
        {"99999999()99999999(99999999())u", "u"}, // empty groups, however often, give nothing
        {"", ""},
    };
    for (const auto& [text, moves] : cases) {
        std::string decoded = "left over";
        RunLengthProblem problem;
        EXPECT_TRUE(DecodeMoveText(text, decoded, problem)) << text;
        EXPECT_EQ(decoded, moves) << text;
    }
}

TEST(RunLengthMoves, BrokenTextsNameTheirLine)
{
    const struct {
        std::string Text;
        RunLengthFault Fault;
        std::size_t Line;
        std::string LineText;
    } cases[] = {
        {"uu\r\n3\r\nll", RunLengthFault::CountWithoutCharacter, 2, "3"},
        {"uu\nll 3", RunLengthFault::CountWithoutCharacter, 2, "ll 3"},
        {"Solution 1: uu", RunLengthFault::CountWithoutCharacter, 1, "Solution 1: uu"},
        {"r\nu(l\n", RunLengthFault::UnbalancedBrackets, 2, "u(l"},
        {"lu)", RunLengthFault::UnbalancedBrackets, 1, "lu)"},
        {"ll\n99999999u", RunLengthFault::TooLarge, 2, "99999999u"},
        {"9999(9999(9999(u)))", RunLengthFault::TooLarge, 1, "9999(9999(9999(u)))"},
    };
    for (const auto& c : cases) {
        std::string decoded = "kept";
        RunLengthProblem problem;
        EXPECT_FALSE(DecodeMoveText(c.Text, decoded, problem)) << c.Text;
        EXPECT_EQ(decoded, "kept");
        EXPECT_EQ(problem.Fault, c.Fault) << c.Text;
        EXPECT_EQ(problem.Line, c.Line) << c.Text;
        EXPECT_EQ(problem.Text, c.LineText) << c.Text;
    }
}

class RunLengthGameTest : public GameTest {
protected:
    void SetUp() override
    {
        game.ProgramFolder = folder.string();
        ui.Texts[760] = "Unreadable run-length code in line";
        ui.Texts[763] = "A count is too large.";
    }
    std::string Write(const std::string& name, const std::string& text)
    {
        WriteAll(folder / name, text);
        return (folder / name).string();
    }
    BoardMap OpenedBoard(const std::string& path)
    {
        OpenPassedFile(game, path);
        return game.SourceBoard;
    }
    TempFolder temp{"quaderon-rle"};
    std::filesystem::path folder = temp.Path();
};

TEST_F(RunLengthGameTest, CollectionsAndLevelFilesReadAsTheirPlainForm)
{
    const std::string plain = "; 1\r\n######\r\n#@ $.#\r\n######\r\n\r\n; 2\r\n#####\r\n#@$.#\r\n#####\r\n";
    const std::string coded = "; 1\r\n6#|#@-$.#|6#\r\n\r\n; 2\r\n5#\r\n#@$.#\r\n5#\r\n";
    const BoardMap plainFirst = OpenedBoard(Write("plain.txt", plain));
    NextLevel(game);
    const BoardMap plainSecond = game.SourceBoard;
    const BoardMap codedFirst = OpenedBoard(Write("coded.txt", coded));
    EXPECT_EQ(game.LevelCount, 2);
    EXPECT_EQ(codedFirst, plainFirst);
    NextLevel(game);
    EXPECT_EQ(game.SourceBoard, plainSecond);
    EXPECT_EQ(OpenedBoard(Write("single.xsb", "6#|#@_$.#|6#\n")), plainFirst);
    EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(RunLengthGameTest, ABrokenFileIsNamedByLineAndTheLevelInPlayStays)
{
    const std::string good = Write("good.xsb", "######\n#@ $.#\n######\n");
    OpenPassedFile(game, good);
    const BoardMap before = game.SourceBoard;
    OpenPassedFile(game, Write("bad.txt", "; 1\n6#\n#@ $.#|99999999#\n"));
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0],
              "Unreadable run-length code in line 3:\n#@ $.#|99999999#\n\nA count is too large.");
    EXPECT_EQ(game.SourceBoard, before);
}

// A decoded board wider than the classic one opens whole on a board of its own; one beyond the largest is
// refused with its size.
TEST_F(RunLengthGameTest, ADecodedBoardOpensWholeUpToTheLargestAndBeyondIsRefused)
{
    ImportLevelsFromClipboard(game, "60#|#@$.55-#|60#");
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_EQ(game.ClipboardLevel, 1);
    EXPECT_EQ(game.Shape, (BoardShape{62, 5}));
    EXPECT_EQ(BuildLevelText(game.StartBoard, game.Shape),
              (std::vector<std::string>{std::string(60, '#'), "#@$." + std::string(55, ' ') + "#",
                                        std::string(60, '#')}));

    ImportLevelsFromClipboard(game, "130#|#@$.126#|130#");
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_NE(ui.Messages[0].find("130 x 3 (max. 128 x 128)"), std::string::npos) << ui.Messages[0];
    EXPECT_EQ(game.Shape, (BoardShape{62, 5})) << "the level in play stays";
}

TEST_F(RunLengthGameTest, ClipboardMovesInRunLengthArePlayedAndBrokenOnesAreNot)
{
    SetBoard(game, {"#######", "#@ $ .#", "#######"});
    ImportMovesFromClipboard(game, "3(");
    EXPECT_EQ(game.MoveCount, 0);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0], "Unreadable run-length code in line 1:\n3(\n\n#762");
    ImportMovesFromClipboard(game, "r2R");
    EXPECT_EQ(game.MoveHistory, "rRR");
}

TEST_F(RunLengthGameTest, CopiedMovesAndLevelPasteBackToTheSamePosition)
{
    const std::string original = "########\n#.$    #\n#  @$. #\n# $ .  #\n########\nTitle: Two rooms\n";
    for (std::uint8_t orientation : {0, 1, 3}) {
        ImportLevelsFromClipboard(game, original);
        SetOrientation(game, orientation);
        Play("rLulLd");
        const std::string moves = CopyMovesText(game);
        const std::string level = CopyLevelText(game);
        const BoardMap reached = game.Board;
        EXPECT_GE(moves.size(), 4u) << int(orientation);

        ImportLevelsFromClipboard(game, original);
        SetOrientation(game, orientation);
        ImportMovesFromClipboard(game, moves);
        EXPECT_EQ(game.Board, reached) << int(orientation) << " " << moves;

        // The copied level is the level as shown, at its start, not the position reached: the copied moves
        // take it there.
        ImportLevelsFromClipboard(game, level);
        EXPECT_NE(BuildLevelText(game.Board), BuildLevelText(reached)) << level;
        ImportMovesFromClipboard(game, moves);
        EXPECT_EQ(BuildLevelText(game.Board), BuildLevelText(reached)) << level;
        EXPECT_EQ(game.LevelTitle, "Two rooms");
    }
    EXPECT_TRUE(ui.Messages.empty());
}

// Counts before every run longer than one, floor written as "-", as other programs write their files.
std::string Encode(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t run = 1;
        while (i + run < text.size() && text[i + run] == text[i])
            ++run;
        if (run > 1)
            out += std::to_string(run);
        out += text[i] == ' ' ? '-' : text[i];
        i += run;
    }
    return out;
}

TEST_F(RunLengthGameTest, PublicLevelsAndSolutionsInRunLengthAreSolvedByPasting)
{
    const std::filesystem::path corpus = QUADERON_CORPUS_DIR;
    const std::vector<std::string> lines = SplitLines(ReadAll(corpus / "microban.txt"));
    std::vector<std::string> levels;
    bool inLevel = false;
    for (const auto& line : lines) {
        const bool row = line.find('#') != std::string::npos;
        if (row && !inLevel)
            levels.emplace_back();
        if (row)
            levels.back() += (levels.back().empty() ? "" : "|") + line;
        inLevel = row;
    }
    std::string collection;
    for (std::size_t n = 0; n < levels.size(); ++n)
        collection += "; " + std::to_string(n + 1) + "\n" + Encode(levels[n]) + "\n\n";

    int solved = 0;
    for (const auto& line : SplitLines(ReadAll(corpus / "microban.solutions.txt"))) {
        const auto tab = line.find('\t');
        const int n = std::stoi(line.substr(0, tab));
        if (n > 20)
            break;
        SCOPED_TRACE(n);
        ImportLevelsFromClipboard(game, collection);
        ASSERT_TRUE(GoToCollectionLevel(game, n));
        ImportMovesFromClipboard(game, Encode(line.substr(tab + 1)));
        EXPECT_NE(game.SolvedState, 0);
        solved += game.SolvedState != 0;
    }
    EXPECT_EQ(solved, 20);
    EXPECT_TRUE(ui.Messages.empty());
}

} // namespace
} // namespace quaderon::testing
