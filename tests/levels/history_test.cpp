// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/history.h"

#include "core/assistance.h"
#include "core/move_engine.h"
#include "core/undo.h"
#include "levels/scores.h"
#include "support/board_fixture.h"
#include "support/fake_frontend.h"
#include "support/file_util.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <filesystem>
#include <fstream>
#include <random>

namespace quaderon::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t RecordBytes = HisRecordSize;
constexpr std::size_t FileBytes = RecordBytes * HisRecordCount;

class HistoryFrontend : public ErrorFrontend {
public:
    std::vector<RecordsPanelTexts> Panels;
    void ShowRecordsPanel(const RecordsPanelTexts& texts) override { Panels.push_back(texts); }
};

// A record as the program writes it: level byte, letters, "-" filling.
std::string MakeRecord(int level, const std::string& letters)
{
    std::string record(RecordBytes, '-');
    record[0] = static_cast<char>(level + 48);
    record.replace(1, letters.size(), letters);
    return record;
}

std::string RecordAt(const std::string& file, std::size_t index)
{
    return file.substr(index * RecordBytes, RecordBytes);
}

std::string FixedDate()
{
    return "24.12.2023";
}

class HistoryTest : public ::testing::Test {
protected:
    TempFolder temp{"quaderon-history"};
    fs::path folder = temp.Path();
    HistoryFrontend ui;
    HistoryRecorder recorder{folder};
    Game game{ui, &recorder};

    void SetUp() override
    {
        recorder.Today = &FixedDate;
        LoadPlayerHistory(game, folder, "");
    }

    fs::path His() const { return folder / "quaderon.his"; }

    // A finished game of `level` with the given letters, through the record steps of the solve sequence.
    void Solve(int level, const std::string& letters)
    {
        game.LevelNumber = static_cast<std::uint8_t>(level);
        game.HistoryUnchanged = 1;
        game.MoveHistory = letters;
        const TScorePair counts = CountSolution(letters);
        game.MoveCount = counts.first;
        game.PushCount = counts.second;
        recorder.UpdateBestScores(game, level, counts.first, counts.second);
        if (level > 0)
            recorder.WriteBuiltinHistory(game, level);
        if (game.NewRecord) {
            game.NewRecord = 0;
            recorder.ShowRecordsPanel(game);
            if (level == 0)
                recorder.WriteLevelHistory(game);
        }
    }
};

TEST(CountSolution, CountsLettersAndCapitalsBeforeTheFiller)
{
    struct Case {
        const char* text;
        TScorePair expected;
    } cases[] = {
        {"", {0, 0}},      {"lurd", {4, 0}}, {"luRDl", {5, 2}},
        {"LU-RD", {5, 2}}, {"lU.R", {4, 1}}, {"*R*", {3, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountSolution(c.text), c.expected) << c.text;
}

TEST(HistoryNames, PlayerFolderAndLevelHistoryNames)
{
    EXPECT_EQ(SolFolderFor(""), "");
    EXPECT_EQ(SolFolderFor("Anna7"), "sol_Anna7/");
    EXPECT_EQ(SolFolderFor("../../etc"), "sol_....etc/"); // cannot leave the program folder
    EXPECT_EQ(SolFolderFor("/"), "");

    FakeFrontend ui;
    Game game(ui);
    game.FolderWritableCheck = [](const std::string&) { return true; };
    const fs::path program = "/prog";
    struct Case {
        const char* levelFile;
        const char* solFolder;
        const char* expected;
    } cases[] = {
        {"/lv/tricky.xsb", "", "/lv/tricky.xht"}, {"/lv/screen.12", "", "/lv/screen.12.xht"},
        {"/lv/SCREEN.5", "", "/lv/SCREEN.5.xht"}, {"/lv/set.txt", "sol_bob/", "/lv/sol_bob/set.xht"},
        {"plain", "", "/prog/plain.xht"},         {"", "", ""},
    };
    for (const auto& c : cases) {
        game.CurrentLevelFile = c.levelFile;
        game.SolFolder = c.solFolder;
        EXPECT_EQ(LevelHistoryName(game, program), fs::path(c.expected)) << c.levelFile;
    }
    game.SolFolder = "sol_bob/";
    EXPECT_EQ(SideFileName(game, program, 7), fs::path("/prog/sol_bob/int7.xht"));
}

TEST(UpdateBestScores, ComparesBothCategories)
{
    struct Case {
        const char* name;
        TScorePair byMoves, byPushes;
        std::uint8_t mark;
        TScorePair solve;
        bool movesImproved, pushesImproved, historyUnchanged;
    } cases[] = {
        {"first solve", {0, 0}, {0, 0}, 0, {20, 5}, true, true, false},
        {"worse on both", {20, 5}, {24, 3}, '1', {30, 6}, false, false, true},
        {"worse but not marked solved", {20, 5}, {24, 3}, 0, {30, 6}, false, false, false},
        {"fewer pushes only", {20, 5}, {24, 3}, '1', {26, 2}, false, true, false},
        {"fewer moves only", {20, 5}, {24, 3}, '1', {18, 7}, true, false, false},
        {"moves tie, fewer pushes", {20, 5}, {24, 3}, '1', {20, 4}, true, false, false},
        {"pushes tie, fewer moves", {20, 5}, {24, 3}, '1', {22, 3}, false, true, false},
        {"tie on both", {20, 5}, {20, 5}, '1', {20, 5}, false, false, true},
    };
    for (const auto& c : cases) {
        FakeFrontend ui;
        Game game(ui);
        game.BestByMoves[9] = c.byMoves;
        game.BestByPushes[9] = c.byPushes;
        game.SolvedMarks[9] = c.mark;
        game.HistoryUnchanged = 1;
        UpdateBestScores(game, 9, c.solve.first, c.solve.second);
        EXPECT_EQ(game.BestMovesImproved != 0, c.movesImproved) << c.name;
        EXPECT_EQ(game.BestPushesImproved != 0, c.pushesImproved) << c.name;
        EXPECT_EQ(game.NewRecord != 0, c.movesImproved || c.pushesImproved) << c.name;
        EXPECT_EQ(game.HistoryUnchanged != 0, c.historyUnchanged) << c.name;
        EXPECT_EQ(game.PreviousByMoves, c.byMoves) << c.name;
        EXPECT_EQ(game.PreviousByPushes, c.byPushes) << c.name;
        EXPECT_EQ(game.BestByMoves[9], c.movesImproved ? c.solve : c.byMoves) << c.name;
        EXPECT_EQ(game.BestByPushes[9], c.pushesImproved ? c.solve : c.byPushes) << c.name;
    }
}

TEST(UpdateBestScores, LevelFromAFileComparesWithItsHistory)
{
    FakeFrontend ui;
    Game game(ui);
    game.BestByMoves[0] = {1, 1}; // left from an earlier level
    game.ExternalLevel = 1;
    game.ExtScores = {30, 8, 40, 6};
    UpdateBestScores(game, 0, 35, 7);
    EXPECT_FALSE(game.BestMovesImproved);
    EXPECT_FALSE(game.BestPushesImproved);
    EXPECT_EQ(game.PreviousByMoves, TScorePair(30, 8));
    EXPECT_EQ(game.PreviousByPushes, TScorePair(40, 6));
}

// The whole solve sequence through Step: a first solve writes both records, a worse one writes nothing.
TEST_F(HistoryTest, SolvedBuiltInLevelIsRecordedOnceAndAWorseSolveWritesNothing)
{
    SetBoard(game, {"######", "#@ $.#", "######"});
    game.LevelNumber = 7;
    Step(game, 'r');
    Step(game, 'r');
    ASSERT_EQ(game.SolvedState, 1);

    const std::string file = ReadAll(His());
    ASSERT_EQ(file.size(), FileBytes);
    std::string expected(FileBytes, '-');
    expected.replace(6 * RecordBytes, RecordBytes, MakeRecord(7, "rR"));
    expected.replace(86 * RecordBytes, RecordBytes, MakeRecord(7, "rR"));
    EXPECT_EQ(file, expected);
    EXPECT_EQ(game.SolvedMarks[7], '1');
    EXPECT_EQ(game.BestByMoves[7], TScorePair(2, 1));
    ASSERT_EQ(ui.Panels.size(), 1u);
    EXPECT_EQ(ui.Panels[0].NewByMoves, "   2\xC2\xB7   1");
    EXPECT_EQ(ui.Panels[0].NewByPushes, "   2\xC2\xB7   1");
    EXPECT_TRUE(ui.Panels[0].OldGreyed);
    EXPECT_EQ(ReadStoredSolution(game, folder, 7, SolutionCategory::ByPushes), "rR");

    const auto written = fs::last_write_time(His());
    SetBoard(game, {"######", "#@ $.#", "######"});
    game.SolvedState = 0;
    game.HistoryUnchanged = 1;
    for (char c : std::string("rlrr"))
        Step(game, c);
    ASSERT_EQ(game.SolvedState, 1);
    EXPECT_EQ(ReadAll(His()), expected);
    EXPECT_EQ(fs::last_write_time(His()), written);
    EXPECT_EQ(ui.Panels.size(), 1u);
    EXPECT_TRUE(ui.Errors.empty());
}

TEST_F(HistoryTest, AnImprovementByPushesOnlyReplacesOnlyThatRecord)
{
    Solve(12, "lluRR");
    Solve(12, "ddrrlluuR");
    const std::string file = ReadAll(His());
    EXPECT_EQ(RecordAt(file, 11), MakeRecord(12, "lluRR"));
    EXPECT_EQ(RecordAt(file, 91), MakeRecord(12, "ddrrlluuR"));
    ASSERT_EQ(ui.Panels.size(), 2u);
    EXPECT_EQ(ui.Panels[1].NewByMoves, "");
    EXPECT_EQ(ui.Panels[1].NewByPushes, "   9\xC2\xB7   1");
    EXPECT_FALSE(ui.Panels[1].OldGreyed);
    EXPECT_EQ(ui.Panels[1].OldByMoves, "   5\xC2\xB7   2");
    EXPECT_EQ(ui.Panels[1].OldByPushes, "   5\xC2\xB7   2");

    Game reloaded(ui);
    LoadPlayerHistory(reloaded, folder, "");
    EXPECT_EQ(reloaded.BestByMoves[12], TScorePair(5, 2));
    EXPECT_EQ(reloaded.BestByPushes[12], TScorePair(9, 1));
    EXPECT_EQ(reloaded.SolvedMarks[12], '1');
    EXPECT_EQ(reloaded.SolvedMarks[11], 0);
}

struct LengthCase {
    std::size_t letters;
    bool inlineRecord;
};

class LongSolution : public HistoryTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(LongSolution, InlineUpTo1997LettersElseTheSideFile)
{
    const LengthCase c = GetParam();
    const std::string solution = std::string(c.letters - 1, 'l') + "R";
    ui.Now = 1000000;
    game.LevelStartMs = ui.Now - 3723000;
    Solve(7, solution);

    const std::string record = RecordAt(ReadAll(His()), 6);
    EXPECT_EQ(record, RecordAt(ReadAll(His()), 86));
    EXPECT_EQ(record[0], '7');
    if (c.inlineRecord) {
        EXPECT_EQ(record.substr(1, c.letters), solution);
        EXPECT_EQ(record.substr(1 + c.letters), std::string(RecordBytes - 1 - c.letters, '-'));
        EXPECT_FALSE(fs::exists(folder / "int7.xht"));
    } else {
        EXPECT_EQ(record, MakeRecord(7, "x"));
        EXPECT_EQ(ReadAll(folder / "int7.xht"), solution + "\r\n" + solution + "\r\n\\\\24.12.2023\\" +
                                                    std::to_string(c.letters) + " - 1\\1:02:03\r\n");
    }
    Game reloaded(ui);
    LoadPlayerHistory(reloaded, folder, "");
    EXPECT_EQ(reloaded.BestByMoves[7], TScorePair(static_cast<std::int32_t>(c.letters), 1));
    EXPECT_EQ(reloaded.BestByPushes[7], TScorePair(static_cast<std::int32_t>(c.letters), 1));
    EXPECT_EQ(ReadStoredSolution(reloaded, folder, 7, SolutionCategory::ByMoves), solution);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongSolution,
                         ::testing::Values(LengthCase{1997, true}, LengthCase{1998, false},
                                           LengthCase{4000, false}));

TEST_F(HistoryTest, ALongSolutionKeepsTheFirstSolutionLineOfItsSideFile)
{
    const std::string first = std::string(2499, 'l') + "R";
    const std::string shorter = std::string(2199, 'u') + "R";
    game.LevelStartMs = ui.Now;
    Solve(3, first);
    Solve(3, shorter);
    const std::string side = ReadAll(folder / "int3.xht");
    EXPECT_EQ(side, shorter + "\r\n" + shorter + "\r\n\\\\24.12.2023\\2500 - 1\\0:00:00\r\n");
}

// Records of fewer than 160 are two halves of an older, smaller file; nothing readable gets lost.
struct ShortFileCase {
    const char* name;
    int byMovesLevels;
    int byPushesLevels;
    std::size_t tailBytes; // a cut-off record after the last full one
};

class ShortHistoryFile : public HistoryTest, public ::testing::WithParamInterface<ShortFileCase> {};

std::string MovesLetters(int n)
{
    return std::string(static_cast<std::size_t>(n), 'l') + "R";
}
std::string PushesLetters(int n)
{
    return std::string(static_cast<std::size_t>(n), 'R') + "u";
}

TEST_P(ShortHistoryFile, IsCompletedTo160RecordsWithTheHalvesInPlace)
{
    const ShortFileCase c = GetParam();
    std::string bytes;
    for (int n = 1; n <= c.byMovesLevels; ++n)
        bytes += MakeRecord(n, MovesLetters(n));
    for (int n = 1; n <= c.byPushesLevels; ++n)
        bytes += MakeRecord(n, PushesLetters(n));
    bytes += std::string(c.tailBytes, 'D');
    WriteAll(His(), bytes);

    LoadPlayerHistory(game, folder, "");
    EXPECT_TRUE(ui.Errors.empty());
    const std::string file = ReadAll(His());
    ASSERT_EQ(file.size(), FileBytes) << c.name;
    for (int n = 1; n <= BuiltInLevelCount; ++n) {
        const bool hasMoves = n <= c.byMovesLevels;
        const bool hasPushes = n <= c.byPushesLevels;
        EXPECT_EQ(RecordAt(file, n - 1),
                  hasMoves ? MakeRecord(n, MovesLetters(n)) : std::string(RecordBytes, '-'))
            << c.name << " level " << n;
        EXPECT_EQ(RecordAt(file, n + 79),
                  hasPushes ? MakeRecord(n, PushesLetters(n)) : std::string(RecordBytes, '-'))
            << c.name << " level " << n;
        EXPECT_EQ(game.BestByMoves[n], hasMoves ? TScorePair(n + 1, 1) : TScorePair(0, 0)) << c.name << n;
        EXPECT_EQ(game.BestByPushes[n], hasPushes ? TScorePair(n + 1, n) : TScorePair(0, 0)) << c.name << n;
        EXPECT_EQ(game.SolvedMarks[n], hasMoves ? '1' : 0) << c.name << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShortHistoryFile,
                         ::testing::Values(ShortFileCase{"60 levels", 60, 60, 0},
                                           ShortFileCase{"60 levels and a cut-off record", 60, 60, 700},
                                           ShortFileCase{"25 levels", 25, 25, 0},
                                           ShortFileCase{"cut in the by-pushes half", 80, 79, 1234},
                                           ShortFileCase{"an odd count below 80", 30, 29, 0},
                                           ShortFileCase{"nothing but a cut-off record", 0, 0, 1999}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(HistoryTest, RecordsAreReadUpToTheirFillerAndOnlyWithTheirLevelByte)
{
    std::string bytes(FileBytes, '-');
    bytes.replace(0, RecordBytes, MakeRecord(1, "luR.XYZ"));
    bytes.replace(RecordBytes, RecordBytes, MakeRecord(2, "ddU-UU"));
    bytes.replace(2 * RecordBytes, RecordBytes, MakeRecord(3, std::string(1999, 'u')));
    bytes.replace(3 * RecordBytes, RecordBytes, MakeRecord(5, "lllR")); // level 5's record in level 4's place
    bytes.replace(4 * RecordBytes, RecordBytes, MakeRecord(5, "x"));    // its side file is missing
    bytes.replace(80 * RecordBytes, RecordBytes, MakeRecord(1, "uUU"));
    WriteAll(His(), bytes);

    LoadPlayerHistory(game, folder, "");
    struct Case {
        int level;
        TScorePair byMoves;
        std::uint8_t mark;
    } cases[] = {
        {1, {3, 1}, '1'}, {2, {3, 1}, '1'}, {3, {OverlongCount, OverlongCount}, '1'},
        {4, {0, 0}, 0},   {5, {0, 0}, '1'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game.BestByMoves[c.level], c.byMoves) << c.level;
        EXPECT_EQ(game.SolvedMarks[c.level], c.mark) << c.level;
    }
    EXPECT_EQ(game.BestByPushes[1], TScorePair(3, 2));
    EXPECT_EQ(ReadStoredSolution(game, folder, 1, SolutionCategory::ByMoves), "luR");
    EXPECT_EQ(ReadStoredSolution(game, folder, 2, SolutionCategory::ByMoves), "ddU");
    EXPECT_EQ(ReadStoredSolution(game, folder, 4, SolutionCategory::ByMoves), "");
    EXPECT_EQ(ReadStoredSolution(game, folder, 5, SolutionCategory::ByMoves), "");
    EXPECT_EQ(ReadAll(His()), bytes); // a full file is only read
}

TEST_F(HistoryTest, GarbageIsReadWithoutHarmAndKeptWhenARecordIsWritten)
{
    std::mt19937 random(42);
    std::string bytes(FileBytes + 777, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random());
    bytes.replace(9 * RecordBytes, RecordBytes, MakeRecord(10, "rrDL"));
    bytes[19 * RecordBytes] = 'A'; // level 20 holds junk only
    bytes[99 * RecordBytes] = 'A';
    WriteAll(His(), bytes);

    LoadPlayerHistory(game, folder, "");
    EXPECT_EQ(game.BestByMoves[10], TScorePair(4, 2));
    for (int n = 1; n <= BuiltInLevelCount; ++n) {
        const bool marked = static_cast<unsigned char>(bytes[(n - 1) * RecordBytes]) == n + 48;
        EXPECT_EQ(game.SolvedMarks[n], marked ? '1' : 0) << n;
        if (!marked) {
            EXPECT_EQ(game.BestByMoves[n], TScorePair(0, 0)) << n;
        }
    }

    Solve(20, "uR");
    std::string expected = bytes;
    expected.replace(19 * RecordBytes, RecordBytes, MakeRecord(20, "uR"));
    expected.replace(99 * RecordBytes, RecordBytes, MakeRecord(20, "uR"));
    EXPECT_EQ(ReadAll(His()), expected); // never shortened, nothing else touched
}

TEST_F(HistoryTest, AFolderThatCannotBeCreatedStopsTheWriteWithAMessage)
{
    WriteAll(folder / "sol_bob", "a file where the player's folder belongs");
    LoadPlayerHistory(game, folder, "bob");
    EXPECT_EQ(game.SolFolder, "sol_bob/");
    EXPECT_EQ(fs::path(game.HisFileName), folder / "sol_bob" / "quaderon.his");

    Solve(4, "rrR");
    EXPECT_EQ(ui.Errors, std::vector<std::string>{HistoryFolderError});
    EXPECT_EQ(game.SolvedMarks[4], 0);
    EXPECT_FALSE(fs::exists(folder / "quaderon.his"));
}

TEST_F(HistoryTest, AFailedWriteLeavesThePreviousFileIntact)
{
    Solve(4, "rrRlR");
    const std::string before = ReadAll(His());
    fs::permissions(His(), fs::perms::owner_read); // made read-only: it must not be replaced
    Solve(4, "rR");
    ASSERT_EQ(ui.Errors.size(), 1u);
    EXPECT_EQ(ui.Errors[0].rfind(His().string() + ": ", 0), 0u) << ui.Errors[0]; // the real file's name
    EXPECT_EQ(ReadAll(His()), before);
}

TEST_F(HistoryTest, PlayerFolderHoldsTheHistoryAndIsCreatedOnTheFirstSolve)
{
    LoadPlayerHistory(game, folder, "Anna");
    Solve(61, "lR");
    EXPECT_TRUE(ui.Errors.empty());
    EXPECT_EQ(RecordAt(ReadAll(folder / "sol_Anna" / "quaderon.his"), 60), MakeRecord(61, "lR"));
    EXPECT_FALSE(fs::exists(His()));
}

TEST_F(HistoryTest, LevelFileHistoryKeepsItsFirstSolutionLine)
{
    fs::create_directories(folder / "levels");
    game.CurrentLevelFile = (folder / "levels" / "tricky.xsb").string();
    game.ExternalLevel = 1;
    SetBoard(game, {"########", "#  @$ .#", "########"});
    game.LevelStartMs = ui.Now - 65000;
    const fs::path xht = folder / "levels" / "tricky.xht";

    Solve(0, "lrRR");
    EXPECT_EQ(ReadAll(xht), "lrRR\r\nlrRR\r\n\\\\24.12.2023\\4 - 2\\0:01:05\r\n");
    ASSERT_TRUE(ReadLevelHistory(game, folder));
    EXPECT_EQ(game.ExtScores, (std::array<std::int32_t, 4>{4, 2, 4, 2}));
    EXPECT_EQ(game.FirstSolutionInfo, "\\\\24.12.2023\\4 - 2\\0:01:05");

    game.LevelStartMs = ui.Now - 1000;
    Solve(0, "RR");
    EXPECT_EQ(ReadAll(xht), "RR\r\nRR\r\n\\\\24.12.2023\\4 - 2\\0:01:05\r\n");
    EXPECT_EQ(ReadStoredSolution(game, folder, 0, SolutionCategory::ByPushes), "RR");

    // A file of more lines: the last one stands in for line 3; a clipboard level writes nothing.
    WriteAll(xht, "lrRR\nlrRR\nnote\n\\\\1.1.2001\\4 - 2\\0:00:09\n");
    ASSERT_TRUE(ReadLevelHistory(game, folder));
    Solve(0, "RR");
    EXPECT_EQ(ReadAll(xht), "RR\r\nRR\r\n\\\\1.1.2001\\4 - 2\\0:00:09\r\n");
    game.ClipboardLevel = 1;
    ASSERT_TRUE(ReadLevelHistory(game, folder));
    Solve(0, "lrRR");
    EXPECT_EQ(ReadAll(xht), "RR\r\nRR\r\n\\\\1.1.2001\\4 - 2\\0:00:09\r\n");
}

// A solve with the solver's moves: Solve, then redo.
void SolveWithTheSolver(Game& game, const std::string& solution)
{
    game.SolvedState = 0;
    game.HistoryUnchanged = 1;
    LoadSolutionAsRedo(game, solution);
    while (!game.SolvedState && game.MoveCount < static_cast<std::int32_t>(game.MoveHistory.size()))
        RedoStep(game);
}

TEST_F(HistoryTest, TheSolversSolutionOfABuiltInLevelGoesToItsSideFileAndLeavesTheRecordsAlone)
{
    const std::vector<std::string> level = {"########", "#@$   .#", "########"};
    const fs::path side = folder / "int7.xht";
    SetBoard(game, level);
    game.LevelNumber = 7;
    SolveWithTheSolver(game, "RRRR");
    ASSERT_EQ(game.SolvedState, 1);
    EXPECT_FALSE(fs::exists(His()));
    EXPECT_EQ(ReadAll(side), "\r\n\r\n#solver:RRRR\r\n");
    EXPECT_EQ(game.BestByMoves[7], TScorePair(0, 0));
    EXPECT_EQ(game.SolvedMarks[7], 0);
    // The records panel shows the solver's counts as no record, and that the player has none yet.
    ASSERT_EQ(ui.Panels.size(), 1u);
    EXPECT_EQ(ui.Panels[0].NewLabelId, 417);
    EXPECT_EQ(ui.Panels[0].NewByMoves, "   4\xC2\xB7   4");
    EXPECT_TRUE(ui.Panels[0].OldGreyed);
    EXPECT_EQ(ReadSolverSolution(game, folder, 7), "RRRR");

    // The player's own solve after it is the first record; the solver's line stays beside it.
    SetBoard(game, level);
    game.SolvedState = 0;
    game.HistoryUnchanged = 1;
    for (char c : std::string("rlrrrr"))
        Step(game, c);
    ASSERT_EQ(game.SolvedState, 1);
    EXPECT_EQ(RecordAt(ReadAll(His()), 6), MakeRecord(7, "RlrRRR"));
    EXPECT_EQ(game.BestByMoves[7], TScorePair(6, 4));
    EXPECT_EQ(game.SolvedMarks[7], '1');
    ASSERT_EQ(ui.Panels.size(), 2u);
    EXPECT_EQ(ui.Panels[1].NewLabelId, 250);
    EXPECT_EQ(ui.Panels[1].NewByMoves, "   6\xC2\xB7   4");
    EXPECT_TRUE(ui.Panels[1].OldGreyed); // the solver's solve was no record before it

    // A better solve by the solver again replaces neither record.
    const std::string his = ReadAll(His());
    SetBoard(game, level);
    SolveWithTheSolver(game, "RRRR");
    EXPECT_EQ(ReadAll(His()), his);
    EXPECT_EQ(game.BestByMoves[7], TScorePair(6, 4));
    ASSERT_EQ(ui.Panels.size(), 3u);
    EXPECT_EQ(ui.Panels[2].NewLabelId, 417);
    EXPECT_EQ(ui.Panels[2].OldByMoves, "   6\xC2\xB7   4");
    Game reloaded(ui);
    LoadPlayerHistory(reloaded, folder, "");
    EXPECT_EQ(reloaded.BestByMoves[7], TScorePair(6, 4));
    EXPECT_EQ(reloaded.BestByPushes[7], TScorePair(6, 4));
    EXPECT_EQ(ReadSolverSolution(reloaded, folder, 7), "RRRR");
    EXPECT_TRUE(ui.Errors.empty());
}

// The counts and first-solution line of an .xht text by the format's own rule, for a reader that knows
// nothing of the solver's line: lines 1 and 2 are the records, the last line after them the first solution
// ("n/a" unless it starts with a backslash or a digit).
std::pair<std::array<std::int32_t, 4>, std::string> ReadByTheFormatsRule(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    const TScorePair byMoves = CountSolution(lines.size() > 0 ? lines[0] : "");
    const TScorePair byPushes = CountSolution(lines.size() > 1 ? lines[1] : "");
    std::string first = lines.size() > 2 ? lines.back() : "";
    if (first.empty() || (first[0] != '\\' && !std::isdigit(static_cast<unsigned char>(first[0]))))
        first = "n/a";
    return {{byMoves.first, byMoves.second, byPushes.first, byPushes.second}, first};
}

TEST_F(HistoryTest, TheSolversSolutionOfALevelFileIsAMarkedLineThatSurvivesTheRecords)
{
    // Every file written reads the same by the format's rule as here.
    const auto readsAsBefore = [&](const fs::path& file) {
        const auto [scores, first] = ReadByTheFormatsRule(ReadAll(file));
        EXPECT_EQ(scores, game.ExtScores);
        EXPECT_EQ(first, game.FirstSolutionInfo);
    };
    fs::create_directories(folder / "levels");
    game.CurrentLevelFile = (folder / "levels" / "tricky.xsb").string();
    game.ExternalLevel = 1;
    SetBoard(game, {"########", "#  @$ .#", "########"});
    game.LevelStartMs = ui.Now - 65000;
    const fs::path xht = folder / "levels" / "tricky.xht";

    game.LevelNumber = 0;
    game.KeepsOwnHistory = 1;
    SolveWithTheSolver(game, "RR");
    ASSERT_EQ(game.SolvedState, 1);
    EXPECT_EQ(ReadAll(xht), "\r\n\r\n#solver:RR\r\n");
    ASSERT_TRUE(ReadLevelHistory(game, folder));
    EXPECT_EQ(game.ExtScores, (std::array<std::int32_t, 4>{}));
    EXPECT_EQ(game.FirstSolutionInfo, "n/a");
    readsAsBefore(xht);
    EXPECT_EQ(ReadSolverSolution(game, folder, 0), "RR");
    EXPECT_EQ(StoredLevelBests(game, folder, game.CurrentLevelFile, 0).Solved, false);

    // The player's first own solve gets the first-solution line; the solver's line is kept before it.
    Solve(0, "lrRR");
    EXPECT_EQ(ReadAll(xht), "lrRR\r\nlrRR\r\n#solver:RR\r\n\\\\24.12.2023\\4 - 2\\0:01:05\r\n");
    ASSERT_TRUE(ReadLevelHistory(game, folder));
    EXPECT_EQ(game.ExtScores, (std::array<std::int32_t, 4>{4, 2, 4, 2}));
    EXPECT_EQ(game.FirstSolutionInfo, "\\\\24.12.2023\\4 - 2\\0:01:05");
    readsAsBefore(xht);

    // Another solve by the solver replaces only the solver's line; the file reads the same.
    SetBoard(game, {"########", "#  @$ .#", "########"});
    game.KeepsOwnHistory = 1;
    SolveWithTheSolver(game, "lrRR");
    EXPECT_EQ(ReadAll(xht), "lrRR\r\nlrRR\r\n#solver:lrRR\r\n\\\\24.12.2023\\4 - 2\\0:01:05\r\n");
    ASSERT_TRUE(ReadLevelHistory(game, folder));
    EXPECT_EQ(game.ExtScores, (std::array<std::int32_t, 4>{4, 2, 4, 2}));
    readsAsBefore(xht);
    EXPECT_EQ(ReadStoredSolution(game, folder, 0, SolutionCategory::ByMoves), "lrRR");
    EXPECT_FALSE(fs::exists(folder / "levels" / "tricky.xht.bak")); // nothing was taken for damage
    EXPECT_TRUE(ui.Errors.empty());
}

TEST_F(HistoryTest, ReadLevelHistoryCountsAndChecksTheFirstSolutionLine)
{
    game.CurrentLevelFile = (folder / "screen.3").string();
    SetBoard(game, {"######", "# @$.#", "######"});
    struct Case {
        const char* content;
        std::array<std::int32_t, 4> scores;
        const char* first;
    } cases[] = {
        {"lrR\r\nR\r\n\\\\x\\3 - 1\\0:00:01\r\n", {3, 1, 1, 1}, "\\\\x\\3 - 1\\0:00:01"},
        {"lrR\r\nR\r\n12.3.2020\r\n", {3, 1, 1, 1}, "12.3.2020"},
        {"lrR\r\nR\r\nsomething else\r\n", {3, 1, 1, 1}, "n/a"},
        // The solver's line is no record and no first-solution line.
        {"lrR\r\nR\r\n#solver:R\r\n\\\\x\\3 - 1\\0:00:01\r\n", {3, 1, 1, 1}, "\\\\x\\3 - 1\\0:00:01"},
        {"\r\n\r\n#solver:R\r\n", {0, 0, 0, 0}, "n/a"},
        {"lrR\r\n", {3, 1, 0, 0}, "n/a"},
        {"\x01\xff\xfe garbage", {0, 0, 0, 0}, "n/a"}, // no solution of this level
    };
    for (const auto& c : cases) {
        WriteAll(folder / "screen.3.xht", c.content);
        ASSERT_TRUE(ReadLevelHistory(game, folder)) << c.content;
        EXPECT_EQ(game.ExtScores, c.scores) << c.content;
        EXPECT_EQ(game.FirstSolutionInfo, c.first) << c.content;
    }
    fs::remove(folder / "screen.3.xht");
    EXPECT_TRUE(ReadLevelHistory(game, folder));
    EXPECT_EQ(game.ExtScores, (std::array<std::int32_t, 4>{}));
    EXPECT_EQ(game.FirstSolutionInfo, "n/a");
    fs::create_directory(folder / "screen.3.xht");
    EXPECT_FALSE(ReadLevelHistory(game, folder)); // the caller decides whether that stops the level
}

} // namespace
} // namespace quaderon::testing
