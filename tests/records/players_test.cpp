// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/players.h"

#include "levels/builtin_levels.h"
#include "levels/history.h"
#include "levels/level_files.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quaderon::testing {
namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// A quaderon.his of `records` records with the given solutions of one level (by moves, by pushes).
std::string HisFile(int level, const std::string& byMoves, const std::string& byPushes, int records = 160)
{
    std::string bytes(static_cast<std::size_t>(records) * HisRecordSize, '-');
    const auto put = [&](int index, const std::string& solution) {
        if (index >= records)
            return;
        const std::size_t at = static_cast<std::size_t>(index) * HisRecordSize;
        bytes[at] = static_cast<char>(level + 48);
        bytes.replace(at + 1, solution.size(), solution);
    };
    put(level - 1, byMoves);
    put(level + 79, byPushes);
    return bytes;
}

class PlayersTest : public ::testing::Test {
protected:
    TempFolder temp{"quaderon-players"};
    fs::path folder = temp.Path();
    fs::path program = folder / "program";
    ErrorFrontend ui;
    RecordingRecorder recorder{ui};
    Game game{ui, &recorder};

    void SetUp() override
    {
        fs::create_directories(program);
        game.ProgramFolder = program.string();
        ui.Texts[980] = "All high scores for level";
        BuildBuiltInLevelIndex(game);
        game.LevelNumber = 7;
        StartBuiltInLevel(game, 7);
    }

    void Folder(const std::string& name) { fs::create_directories(program / name); }
};

TEST(PlayerNames, OnlyLettersAndDigitsMakeAName)
{
    struct Case {
        std::string name;
        bool valid;
        std::string clean;
    };
    const std::vector<Case> cases = {
        {"Anna", true, "Anna"},
        {"", true, ""},
        {"Bob42", true, "Bob42"},
        {"An na", false, "Anna"},
        {"a_b", false, "ab"},
        {"../../etc", false, "etc"},
        {"x/y\\z", false, "xyz"},
        {"Zo\xc3\xab", false, "Zo"},
        {"..", false, ""},
        // A name from a hand-edited settings file is cut to what a folder name can hold.
        {std::string(300, 'a'), true, std::string(MaxPlayerNameLength, 'a')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidPlayerName(c.name), c.valid) << c.name;
        EXPECT_EQ(CleanPlayerName(c.name), c.clean) << c.name;
    }
    EXPECT_EQ(PlayerCaption("Anna"), " [Anna]");
    EXPECT_EQ(PlayerCaption(""), "");
}

TEST_F(PlayersTest, PlayerListHoldsTheNamesOfThePlayerFoldersOnce)
{
    Folder("sol_Bob");
    Folder("SOL_anna");
    Folder("sol_");
    Folder("sol_two words");
    Folder("levels");
    WriteBytes(program / "sol_file", "not a folder");
    fs::create_directory_symlink(folder, program / "sol_link");

    const auto players = ListPlayerFolders(program);
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0].Name, "anna");
    EXPECT_EQ(players[0].FolderName, "SOL_anna");
    EXPECT_EQ(players[1].Name, "Bob");

    EXPECT_EQ(PlayerChoiceList("Bob", program), (std::vector<std::string>{"Bob", "anna"}));
    EXPECT_EQ(PlayerChoiceList("Carl", program), (std::vector<std::string>{"Carl", "anna", "Bob"}));
    EXPECT_EQ(PlayerChoiceList("", program), (std::vector<std::string>{"anna", "Bob"}));
    EXPECT_TRUE(ListPlayerFolders(folder / "missing").empty());
}

TEST_F(PlayersTest, ChangingThePlayerCreatesTheFolderAndRestartsTheLevel)
{
    Folder("sol_Anna");
    WriteBytes(program / "sol_Anna" / "quaderon.his", HisFile(7, "rrR", "rrR"));
    for (char c : std::string("rdlu"))
        Step(game, c);
    ASSERT_GT(game.MoveCount, 0);

    EXPECT_EQ(ChangePlayer(game, program, "Anna"), "Anna");
    EXPECT_EQ(game.SolFolder, "sol_Anna/");
    EXPECT_EQ(game.PlayerSuffix, " [Anna]");
    EXPECT_NE(ui.Caption.find(" [Anna]"), std::string::npos);
    EXPECT_EQ(game.BestByMoves[7], (TScorePair{3, 1}));
    EXPECT_EQ(game.MoveCount, 0);
    EXPECT_TRUE(game.MoveHistory.empty());
    EXPECT_FALSE(game.Commands.Enabled(Control::Redo1));

    // A new name gets its folder at once, and no history file until the first solve.
    EXPECT_EQ(ChangePlayer(game, program, "Bob 2"), "Bob2");
    EXPECT_TRUE(fs::is_directory(program / "sol_Bob2"));
    EXPECT_TRUE(fs::is_empty(program / "sol_Bob2"));
    EXPECT_EQ(game.BestByMoves[7], (TScorePair{0, 0}));

    // No name: the program folder's own history.
    WriteBytes(program / "quaderon.his", HisFile(7, "rrrrR", "rrrrR"));
    ChangePlayer(game, program, "");
    EXPECT_EQ(game.SolFolder, "");
    EXPECT_EQ(game.PlayerSuffix, "");
    EXPECT_EQ(game.BestByMoves[7], (TScorePair{5, 1}));
    EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(PlayersTest, FolderThatCannotBeCreatedStopsTheChangeWithAMessage)
{
    WriteBytes(program / "sol_Carl", "a file in the way");
    for (char c : std::string("rdlu"))
        Step(game, c);
    const std::int32_t moves = game.MoveCount;
    ASSERT_GT(moves, 0);

    ChangePlayer(game, program, "Carl");
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0], "Error: Unable to create history directory.");
    EXPECT_EQ(game.SolFolder, "sol_Carl/"); // the history was reloaded before
    EXPECT_EQ(game.MoveCount, moves);       // but the level was not restarted
}

TEST_F(PlayersTest, ScoreComparisonOfABuiltInLevel)
{
    const std::string longName = "ALongNameOfMoreThanTwentyEightChars";
    Folder("sol_Anna");
    WriteBytes(program / "sol_Anna" / "quaderon.his", HisFile(7, "rrRuuLL", "rRdddLrrrrrrrr"));
    Folder("sol_Bob"); // no history
    Folder("sol_Carl");
    WriteBytes(program / "sol_Carl" / "quaderon.his", HisFile(7, "rR", "rR", 80));
    Folder("sol_" + longName);
    WriteBytes(program / ("sol_" + longName) / "quaderon.his", HisFile(7, "R", "R"));
    Folder("sol_Dora"); // long solutions live in the side file
    WriteBytes(program / "sol_Dora" / "quaderon.his", HisFile(7, "x", "x"));
    WriteBytes(program / "sol_Dora" / "int7.xht", std::string(2100, 'r') + "R\r\nRRRr\r\n\\\\date\r\n");
    Folder("sol_Emil");
    fs::create_directory(program / "sol_Emil" / "quaderon.his"); // cannot be read

    const auto lines = PlayerScoresLines(game, program);
    const std::vector<std::string> expected = {
        std::string(33, ' ') + "by moves     by pushes",
        longName.substr(0, 32) + "   1/   1  -    1/   1",
        "Anna                               7/   3  -   14/   2",
        "Bob",
        "Carl                                       -          ",
        "Dora                            2101/   1  -    4/   3",
        "Emil                            FFF/FFF - FFF/FFF",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(lines[1].find("   1/"), 32u); // the scores start in column 33
    EXPECT_EQ(ui.Errors.size(), 1u);
    EXPECT_EQ(PlayerScoresCaption(game), "All high scores for level 7");
}

TEST_F(PlayersTest, ScoreComparisonOfALevelFile)
{
    const fs::path levels = folder / "levels";
    fs::create_directories(levels / "sol_Anna");
    fs::create_directories(levels / "sol_Bob");
    fs::create_directories(levels / "sol_Carl" / "Tricky.xht"); // cannot be read
    // Only solutions that solve the level count.
    WriteBytes(levels / "sol_Anna" / "Tricky.xht", "rRR\r\nrlrRR\r\n\\\\date\\5 - 2\\0:00:10\r\n");
    WriteBytes(levels / "sol_Bob" / "Tricky.xht", "rrRuuL\r\nrRdd\r\n\\\\date\\4 - 1\\0:00:10\r\n");
    Folder("sol_Zed"); // a player of the program folder only
    WriteBytes(levels / "Tricky.xsb", "#######\n#@ $ .#\n#######\n");
    ASSERT_TRUE(OpenLevelFile(game, (levels / "Tricky.xsb").string()));

    const auto lines = PlayerScoresLines(game, program);
    const std::vector<std::string> expected = {
        std::string(33, ' ') + "by moves     by pushes",
        "Anna                               3/   2  -    5/   2",
        "Bob                                0/   0  -    0/   0",
        "Carl                            FFF/FFF - FFF/FFF",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(PlayerScoresCaption(game), "All high scores for level Tricky.xsb");
}

} // namespace
} // namespace quaderon::testing
