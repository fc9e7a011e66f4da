// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/level_files.h"

#include "levels/builtin_levels.h"
#include "levels/clipboard_input.h"
#include "levels/folder_scan.h"
#include "levels/navigation.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace quaderon::testing {
namespace {

namespace fs = std::filesystem;

// Three small levels, each solved by its own letters: "R", "rR", "rrR".
constexpr const char* LevelOne = "######\n# @$.#\n######\nTitle: L1\n";
constexpr const char* LevelTwo = "#######\n# @ $.#\n#######\nTitle: L2\n";
constexpr const char* LevelThree = "########\n# @  $.#\n########\nTitle: L3\n";

std::string Collection()
{
    return std::string("; 1\n") + LevelOne + "\n; 2\n" + LevelTwo + "\n; 3\n" + LevelThree;
}

class LevelFilesTest : public ::testing::Test {
protected:
    TempFolder temp{"quaderon-levelfiles"};
    fs::path folder = temp.Path();
    fs::path levels = folder / "levels";
    fs::path program = folder / "program";
    ErrorFrontend ui;
    RecordingRecorder recorder{ui};
    Game game{ui, &recorder};

    void SetUp() override
    {
        fs::create_directories(levels);
        fs::create_directories(program);
        game.ProgramFolder = program.string();
        ui.Texts[930] = "Error reading history file.";
        BuildBuiltInLevelIndex(game);
        game.LevelNumber = 7;
        StartBuiltInLevel(game, 7);
        game.PreviousBuiltInLevel = 7;
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        const fs::path file = levels / name;
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    void Play(const std::string& letters)
    {
        for (char c : letters)
            Step(game, static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
};

TEST_F(LevelFilesTest, CollectionOpensAtItsFirstLevelWithItsHistory)
{
    const std::string file = Write("Set.xsc", Collection());
    // Each level of a collection has its own history.
    std::ofstream(levels / "Set.1.xht", std::ios::binary)
        << "lrR\r\nlrlrR\r\n\\\\24.12.2023\\3 - 1\\0:01:02\r\n";

    ASSERT_TRUE(OpenLevelFile(game, file));
    EXPECT_EQ(game.LevelTitle, "L1");
    EXPECT_EQ(game.LevelCount, 3);
    EXPECT_EQ(game.CollectionPosition, 1);
    EXPECT_EQ(game.CollectionMode, 1);
    EXPECT_EQ(game.ExternalLevel, 1);
    EXPECT_EQ(game.LevelNumber, 0);
    EXPECT_EQ(game.PreviousBuiltInLevel, 7);
    EXPECT_EQ(game.ExtScores, (std::array<std::int32_t, 4>{3, 1, 5, 1}));
    EXPECT_EQ(game.FirstSolutionInfo, "\\\\24.12.2023\\3 - 1\\0:01:02");
    // Where the level stands in the collection ("Level 1 of 3"), its title and its history's counts.
    EXPECT_EQ(ui.RecordLine, "#988 1 #989 3: L1  3 - 1 / 5 - 1");
    EXPECT_EQ(ui.LevelPanel, "1/3");
    EXPECT_EQ(game.LastExternalFile, file); // as found on disk
    EXPECT_EQ(game.DialogFolder, levels.string());
    EXPECT_EQ(game.KeepsOwnHistory, 1);
    EXPECT_TRUE(game.Commands.Enabled(Control::mnuZuStandard));
    EXPECT_TRUE(ui.Errors.empty());
    EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(LevelFilesTest, LineEndsDoNotMatter)
{
    std::string crlf;
    for (char ch : Collection()) {
        if (ch == '\n')
            crlf += '\r';
        crlf += ch;
    }
    ASSERT_TRUE(OpenLevelFile(game, Write("unix.txt", Collection())));
    const auto unixBoard = BoardText(game);
    ASSERT_TRUE(OpenLevelFile(game, Write("dos.txt", crlf)));
    EXPECT_EQ(BoardText(game), unixBoard);
    EXPECT_EQ(game.LevelCount, 3);
    EXPECT_EQ(game.LevelTitle, "L1");
}

TEST_F(LevelFilesTest, SingleLevelFileShowsItsNameWithoutTitle)
{
    const std::string file = Write("plain.xsb", "#####\n#@$.#\n#####\n");
    ASSERT_TRUE(OpenLevelFile(game, file));
    EXPECT_EQ(game.CollectionMode, 0);
    EXPECT_EQ(game.ExternalLevel, 1);
    EXPECT_EQ(ui.RecordLine, "plain.xsb  0 - 0 / 0 - 0");
    EXPECT_EQ(game.FirstSolutionInfo, "n/a");
    // The folder is listed for "Next level".
    EXPECT_EQ(game.LevelFileList, std::vector<std::string>{"plain.xsb"});
    EXPECT_EQ(game.LevelFilePosition, 0);
}

TEST_F(LevelFilesTest, NumberedFileIsReadWholeAsOneLevel)
{
    // Without the numbered-file rule the level would begin after the first non-row line.
    const std::string file = Write("screen.5", std::string(LevelTwo) + "\n" + LevelThree);
    ASSERT_TRUE(OpenLevelFile(game, file));
    EXPECT_EQ(game.LevelTitle, "L2");
    EXPECT_EQ(game.LevelCount, 2);
    EXPECT_EQ(game.CollectionMode, 0);
    EXPECT_EQ(game.ScreenFileMode, 0);
}

// A file that cannot be read leaves the game as it was: the board, the level source, the moves.
TEST_F(LevelFilesTest, UnreadableFileShowsTheErrorBoxAndChangesNothing)
{
    fs::create_directory(levels / "folder.xsb");
    fs::create_directory(levels / "folder.xsc");
    const std::string huge = Write("huge.txt", "");
    fs::resize_file(huge, MaxLevelFileBytes + 1); // sparse: costs no disk
    Play("l");
    const auto board = BoardText(game);
    const std::string moves = game.MoveHistory;

    const std::pair<std::string, std::string> cases[] = {
        {(levels / "missing.xsb").string(), "No such file or directory"},
        {(levels / "folder.xsb").string(), "Is a directory"},
        {(levels / "folder.xsc").string(), "Is a directory"},
        {huge, "File too large"},
    };
    for (const auto& [path, reason] : cases) {
        ui.Errors.clear();
        EXPECT_FALSE(OpenLevelFile(game, path)) << path;
        ASSERT_EQ(ui.Errors.size(), 1u) << path;
        EXPECT_EQ(ui.Errors[0], path + ": " + reason);
        EXPECT_EQ(BoardText(game), board);
        EXPECT_EQ(game.LevelNumber, 7);
        EXPECT_EQ(game.ExternalLevel, 0);
        EXPECT_EQ(game.CurrentLevelFile, "");
        EXPECT_EQ(game.ReloadMark, 0);
        EXPECT_EQ(game.ScreenFileMode, 0);
        EXPECT_EQ(game.MoveHistory, moves);
    }
}

// The names themselves are IsLevelFile's table; a level under another name is neither opened nor dropped.
TEST_F(LevelFilesTest, OnlyLevelFileNamesAreOpened)
{
    const std::string notes = Write("notes.md", LevelOne);
    EXPECT_FALSE(OpenLevelFile(game, notes));
    OpenDroppedFile(game, notes);
    EXPECT_EQ(game.LevelNumber, 7);
    EXPECT_EQ(game.CurrentLevelFile, "");
    EXPECT_TRUE(ui.Errors.empty());
}

TEST_F(LevelFilesTest, FolderNamesDoNotDecideTheKindOfFile)
{
    fs::create_directories(levels / "screens.txt");
    const fs::path file = levels / "screens.txt" / "single.xsb";
    std::ofstream(file) << LevelOne << "\n" << LevelTwo;
    ASSERT_TRUE(OpenLevelFile(game, file.string()));
    EXPECT_EQ(game.CollectionMode, 0); // a single level, not a collection or a numbered file
    EXPECT_FALSE(IsCollectionFileName(file.string()));
    EXPECT_FALSE(IsScreenFileName(file.string()));
}

// Bytes that are no level text are refused the same way whichever way the file comes: opened, dropped,
// handed over by a second start or reached by "Next level" in its folder. The level in play stays.
TEST_F(LevelFilesTest, JunkUnderALevelsNameIsRefusedOnEveryWay)
{
    std::string junk(4096, '\0');
    for (std::size_t i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<char>((i * 7919 + 13) % 256);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"random bytes", junk, "not a level file (binary data)"},
        {"blanks only", " \r\n\t\r\n", "the file is empty"},
        {"empty", "", "the file is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = Write("b_junk.xsb", c.bytes);
        const std::string good = Write("a_good.xsb", LevelOne);
        const std::string expected = file + ": " + c.reason;
        const std::vector<std::pair<const char*, std::function<void()>>> ways = {
            {"opened", [&] { OpenLevelFile(game, file); }},
            {"opened under any name", [&] { OpenLevelFile(game, file, true); }},
            {"dropped", [&] { OpenDroppedFile(game, file); }},
            {"handed over", [&] { OpenPassedFile(game, file); }},
            {"next level",
             [&] {
                 ASSERT_TRUE(OpenLevelFile(game, good));
                 ui.Errors.clear();
                 StepToFolderFile(game, 1);
             }},
        };
        for (const auto& [way, open] : ways) {
            SCOPED_TRACE(way);
            game.LevelNumber = 7;
            StartBuiltInLevel(game, 7);
            ui.Errors.clear();
            open();
            const bool fromGood = std::string(way) == "next level";
            EXPECT_EQ(game.LevelNumber, fromGood ? 0 : 7);
            EXPECT_EQ(game.CurrentLevelFile, fromGood ? good : game.CurrentLevelFile);
            EXPECT_NE(game.CurrentLevelFile, file);
            EXPECT_EQ(ui.Errors, std::vector<std::string>{expected});
        }
    }
}

// A history that cannot be read stops a level from a collection with message 930; a single level file
// starts without scores.
TEST_F(LevelFilesTest, UnreadableHistory)
{
    const std::string set = Write("set.xsc", Collection());
    const std::string single = Write("single.xsb", LevelTwo);
    fs::create_directory(levels / "set.1.xht");
    fs::create_directory(levels / "single.xht");
    const auto board = BoardText(game);
    game.ExtScores = {9, 9, 9, 9};

    EXPECT_FALSE(OpenLevelFile(game, set));
    // The message names the file and the reason.
    EXPECT_EQ(ui.Messages, std::vector<std::string>{"Error reading history file.\n\n" +
                                                    (levels / "set.1.xht").string() + ": Is a directory"});
    EXPECT_EQ(BoardText(game), board);
    EXPECT_EQ(game.LevelNumber, 7);
    EXPECT_EQ(game.ExternalLevel, 0);
    EXPECT_EQ(game.ExtScores, (std::array<std::int32_t, 4>{9, 9, 9, 9}));
    EXPECT_TRUE(game.CurrentLevelFile.empty());

    ui.Messages.clear();
    EXPECT_TRUE(OpenLevelFile(game, single));
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_EQ(game.LevelTitle, "L2");
    EXPECT_EQ(game.ExtScores, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
}

TEST_F(LevelFilesTest, MovingInsideACollectionStopsAtItsEnds)
{
    ASSERT_TRUE(OpenLevelFile(game, Write("set.xsc", Collection())));
    EXPECT_TRUE(PreviousInCollection(game));
    EXPECT_EQ(game.LevelTitle, "L1");
    const std::pair<bool (*)(Game&), std::string> moves[] = {
        {NextInCollection, "L2"},     {NextInCollection, "L3"},     {NextInCollection, "L3"},
        {PreviousInCollection, "L2"}, {PreviousInCollection, "L1"},
    };
    for (const auto& [move, title] : moves) {
        EXPECT_TRUE(move(game));
        EXPECT_EQ(game.LevelTitle, title);
        EXPECT_EQ(game.CollectionPosition, title[1] - '0');
        EXPECT_EQ(game.CollectionMode, 1);
    }
    EXPECT_TRUE(GoToCollectionLevel(game, 3));
    EXPECT_EQ(game.LevelTitle, "L3");
    EXPECT_TRUE(GoToCollectionLevel(game, 99)); // beyond the end: the last level
    EXPECT_EQ(game.CollectionPosition, 3);
}

TEST_F(LevelFilesTest, CollectionHistoryBrokenMidwayKeepsThePosition)
{
    ASSERT_TRUE(OpenLevelFile(game, Write("set.xsc", Collection())));
    Play("l");
    const auto board = BoardText(game);
    fs::create_directory(levels / "set.2.xht");
    EXPECT_FALSE(NextInCollection(game));
    EXPECT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(game.CollectionPosition, 1);
    EXPECT_EQ(game.LevelTitle, "L1");
    EXPECT_EQ(BoardText(game), board);
    EXPECT_EQ(game.MoveCount, 1);
}

TEST_F(LevelFilesTest, LoadOwnLevelAsksForAFile)
{
    struct Asking : ErrorFrontend {
        std::string Answer;
        int Asked = 0;
        std::string AskLevelFile() override
        {
            ++Asked;
            return Answer;
        }
    } asking;
    Game other(asking);
    BuildBuiltInLevelIndex(other);
    other.LevelNumber = 3;
    StartBuiltInLevel(other, 3);
    LoadOwnLevel(other); // cancelled
    EXPECT_EQ(asking.Asked, 1);
    EXPECT_EQ(other.LevelNumber, 3);

    asking.Answer = Write("set.txt", Collection());
    LoadOwnLevel(other);
    EXPECT_EQ(other.LevelTitle, "L1");
    EXPECT_EQ(other.CollectionMode, 1);
    EXPECT_EQ(other.PreviousBuiltInLevel, 3);
}

// A public collection read in place: every level reachable, the last one read again at the end.
TEST_F(LevelFilesTest, PublicCollectionWalksToItsLastLevel)
{
    const fs::path corpus = fs::path(QUADERON_CORPUS_DIR) / "microban.txt";
    ASSERT_TRUE(OpenLevelFile(game, corpus.string()));
    const int count = game.LevelCount;
    ASSERT_GT(count, 100);
    ASSERT_TRUE(GoToCollectionLevel(game, count));
    const auto last = BoardText(game);
    EXPECT_FALSE(game.LevelRows.empty());
    EXPECT_TRUE(NextInCollection(game));
    EXPECT_EQ(game.CollectionPosition, count);
    EXPECT_EQ(BoardText(game), last);
    EXPECT_EQ(game.LevelCount, count);
    EXPECT_TRUE(ui.Errors.empty());
}

class StartupTest : public LevelFilesTest {
protected:
    int restores = 0;
    int playerAsks = 0;
    bool restoreWorks = true;
    StartupHooks hooks{[this] {
                           ++restores;
                           return restoreWorks;
                       },
                       [this] { ++playerAsks; },
                       {}};

    void SetUp() override
    {
        LevelFilesTest::SetUp();
        game = Game(ui, &recorder);
        BuildBuiltInLevelIndex(game);
        game.ProgramFolder = program.string();
        game.LevelNumber = 0;
    }
    void WriteAutoload() { std::ofstream(program / "autoload.xbp") << "x"; }
};

TEST_F(StartupTest, LastCollectionOpensAtItsStoredLevel)
{
    WriteAutoload();
    const std::string set = Write("set.xsc", Collection());
    const std::pair<int, std::string> cases[] = {{2, "L2"}, {0, "L1"}, {-5, "L1"}, {44, "L1"}};
    for (const auto& [stored, title] : cases) {
        game.ReloadMark = 0;
        StartupLevel(game, "", set, stored, hooks);
        EXPECT_EQ(game.LevelTitle, title) << stored;
        EXPECT_EQ(game.CollectionMode, 1);
        EXPECT_EQ(game.LevelCount, 3); // the file was read
        EXPECT_EQ(game.CurrentLevelFile, set);
        EXPECT_EQ(restores, 0); // the collection wins over the saved position
        EXPECT_TRUE(game.Commands.Enabled(Control::mnuZuStandard));
        EXPECT_EQ(game.LevelFileList.size(), 0u); // no single level files in the folder
    }
}

TEST_F(StartupTest, CommandLineFileWinsAndItsFolderIsListed)
{
    WriteAutoload();
    const std::string set = Write("set.xsc", Collection());
    Write("a1.xsb", LevelOne);
    const std::string single = Write("a2.xsb", LevelTwo);
    StartupLevel(game, single, set, 3, hooks);
    EXPECT_EQ(game.LevelTitle, "L2");
    EXPECT_EQ(game.CollectionMode, 0);
    EXPECT_EQ(game.CurrentLevelFile, single);
    EXPECT_EQ(game.LevelFileList, (std::vector<std::string>{"a1.xsb", "a2.xsb"}));
    EXPECT_EQ(game.LevelFilePosition, 1);
    EXPECT_EQ(restores, 0);
    EXPECT_EQ(playerAsks, 0);

    // Any other name is read as a collection from its first level.
    game = Game(ui, &recorder);
    BuildBuiltInLevelIndex(game);
    game.ProgramFolder = program.string();
    StartupLevel(game, Write("screen.3", Collection()), "", 0, hooks);
    EXPECT_EQ(game.LevelTitle, "L1");
    EXPECT_EQ(game.LevelCount, 3);
}

TEST_F(StartupTest, WithoutFilesTheSavedPositionOrLevelOne)
{
    struct Case {
        bool autoload;
        bool restoreWorks;
        int restores;
        int playerAsks;
        int level; // the built-in level in play afterwards; 0 when the restored position is
    };
    const Case cases[] = {
        {false, true, 0, 1, 1},
        {true, true, 1, 0, 0},
        {true, false, 1, 0, 1},
    };
    for (const Case& c : cases) {
        fs::remove(program / "autoload.xbp");
        if (c.autoload)
            WriteAutoload();
        restores = playerAsks = 0;
        restoreWorks = c.restoreWorks;
        game.LevelNumber = 0;
        StartupLevel(game, (levels / "no-such.xsb").string(), (levels / "gone.xsc").string(), 2, hooks);
        EXPECT_EQ(restores, c.restores);
        EXPECT_EQ(playerAsks, c.playerAsks);
        EXPECT_EQ(game.LevelNumber, c.level);
        EXPECT_TRUE(ui.Errors.empty()); // a collection that went away is passed over quietly
        EXPECT_EQ(game.LastExternalFile, (levels / "gone.xsc").string());
    }
}

TEST_F(StartupTest, UnreadableCommandLineFileFallsBackToLevelOne)
{
    // Nothing here may wait for a writer; a hang ends the test.
    ::alarm(60);
    fs::create_directory(levels / "dir.xsb");
    ASSERT_EQ(::mkfifo((levels / "fifo.xsb").c_str(), 0600), 0);
    for (const char* name : {"dir.xsb", "fifo.xsb"}) {
        game = Game(ui, &recorder);
        BuildBuiltInLevelIndex(game);
        game.ProgramFolder = program.string();
        ui.Errors.clear();
        StartupLevel(game, (levels / name).string(), "", 0, hooks);
        ASSERT_EQ(ui.Errors.size(), 1u) << name;
        EXPECT_EQ(ui.Errors[0].rfind((levels / name).string(), 0), 0u) << ui.Errors[0];
        EXPECT_EQ(game.LevelNumber, 1);
        EXPECT_EQ(game.ExternalLevel, 0);
        EXPECT_TRUE(game.CurrentLevelFile.empty());
    }
    ::alarm(0);
}

TEST_F(LevelFilesTest, HistoryThatIsNoFileCountsAsUnreadableWithoutWaiting)
{
    ::alarm(60);
    const std::string one = Write("one.xsb", LevelOne);
    ASSERT_EQ(::mkfifo((levels / "one.xht").c_str(), 0600), 0);
    ASSERT_TRUE(OpenLevelFile(game, one));
    EXPECT_EQ(game.ExtScores, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    // A name that is not a file is no level either, whatever it is called.
    ASSERT_EQ(::mkfifo((levels / "two.txt").c_str(), 0600), 0);
    ui.Errors.clear();
    EXPECT_FALSE(OpenLevelFile(game, (levels / "two.txt").string()));
    ASSERT_EQ(ui.Errors.size(), 1u);
    EXPECT_NE(ui.Errors[0].find("Not a regular file"), std::string::npos) << ui.Errors[0];
    EXPECT_EQ(game.CurrentLevelFile, one);

    // Handed over by a second copy: the same message, and the level stays.
    ui.Errors.clear();
    OpenPassedFile(game, (levels / "two.txt").string() + " ");
    ASSERT_EQ(ui.Errors.size(), 1u);
    EXPECT_NE(ui.Errors[0].find("Not a regular file"), std::string::npos) << ui.Errors[0];
    EXPECT_EQ(game.CurrentLevelFile, one);
    ::alarm(0);
}

} // namespace
} // namespace quaderon::testing
