// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/file_io.h"
#include "core/move_engine.h"
#include "core/solved_display.h"
#include "levels/clipboard_input.h"
#include "levels/folder_scan.h"
#include "levels/history.h"
#include "levels/level_files.h"
#include "levels/navigation.h"
#include "records/level_info.h"
#include "records/players.h"
#include "records/positions.h"
#include "records/replay.h"
#include "support/board_fixture.h"
#include "support/fake_frontend.h"
#include "support/file_util.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace quaderon::testing {
namespace {

namespace fs = std::filesystem;

// Three levels, each solved by one push in its own direction, so that no solution fits another level.
const std::string LevelOne = "######\r\n# @$.#\r\n######\r\n";               // R, worse lrR
const std::string LevelTwo = "######\r\n#.$@ #\r\n######\r\n";               // L, worse rlL
const std::string LevelThree = "###\r\n#.#\r\n#$#\r\n#@#\r\n# #\r\n###\r\n"; // U, worse duU
const std::string Collection = "; 1\r\n" + LevelOne + "\r\n; 2\r\n" + LevelTwo + "\r\n; 3\r\n" + LevelThree;

class RecordsFrontend : public ErrorFrontend {
public:
    std::string Clipboard;
    std::vector<std::string> FileAnswers; // answers of file dialogs, taken from the front
    void SetClipboardText(const std::string& text) override { Clipboard = text; }
    void ShowRecordsPanel(const RecordsPanelTexts&) override { Calls.push_back("ShowRecordsPanel"); }
    std::string AskFileName(const FileDialogRequest&) override
    {
        if (FileAnswers.empty())
            return {};
        std::string answer = FileAnswers.front();
        FileAnswers.erase(FileAnswers.begin());
        return answer;
    }
};

class NoReplayView : public ReplayView {
public:
    void ShowTransport(const TransportState&) override {}
    void ShowReplayCategory(const std::string&) override {}
};

std::string Today()
{
    return "24.12.2023";
}

class LevelRecordsTest : public ::testing::Test {
public:
    TempFolder temp{"quaderon-records"};
    fs::path root = temp.Path();
    fs::path program = root / "prog";
    fs::path levels = root / "lv";
    RecordsFrontend ui;
    HistoryRecorder recorder{program};
    Game game{ui, &recorder};

    void SetUp() override
    {
        fs::create_directories(program);
        fs::create_directories(levels);
        recorder.Today = &Today;
        game.ProgramFolder = program.string();
        LoadPlayerHistory(game, program, "");
        WriteAll(levels / "set.txt", Collection);
        WriteAll(levels / "one.xsb", LevelTwo);
        WriteAll(levels / "screen.4", LevelThree);
    }

    void Play(const std::string& letters)
    {
        for (char c : letters)
            Step(game, static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    // Solves, then "Play again" as the solved display offers.
    void SolveAndRepeat(const std::string& letters)
    {
        Play(letters);
        ASSERT_EQ(game.SolvedState, 1) << letters;
        SolvedButtonClick(game, SolvedButton::Repeat);
    }
    std::string Xht(const std::string& byMoves, const std::string& byPushes, const std::string& first)
    {
        return byMoves + "\r\n" + byPushes + "\r\n\\\\24.12.2023\\" + first + "\\0:00:00\r\n";
    }
};

// Which file each kind of level writes, and what it then shows, over a first, a better and a worse solve.
TEST_F(LevelRecordsTest, EverySourceKeepsItsOwnRecords)
{
    struct Case {
        const char* name;
        std::function<void(LevelRecordsTest&)> open;
        std::string worse, better, worst;
        fs::path file; // empty: nothing is written
    } cases[] = {
        {"single file", [](LevelRecordsTest& t) { OpenLevelFile(t.game, (t.levels / "one.xsb").string()); },
         "rlL", "L", "rlrlL", levels / "one.xht"},
        {"numbered file",
         [](LevelRecordsTest& t) { OpenLevelFile(t.game, (t.levels / "screen.4").string()); }, "duU", "U",
         "duduU", levels / "screen.4.xht"},
        {"collection level 1",
         [](LevelRecordsTest& t) { OpenLevelFile(t.game, (t.levels / "set.txt").string()); }, "lrR", "R",
         "lrlrR", levels / "set.1.xht"},
        {"collection level 2",
         [](LevelRecordsTest& t) {
             OpenLevelFile(t.game, (t.levels / "set.txt").string());
             NextLevel(t.game);
         },
         "rlL", "L", "rlrlL", levels / "set.2.xht"},
        {"collection level 3",
         [](LevelRecordsTest& t) {
             OpenLevelFile(t.game, (t.levels / "set.txt").string());
             GoToCollectionLevel(t.game, 3);
         },
         "duU", "U", "duduU", levels / "set.3.xht"},
        {"clipboard",
         [](LevelRecordsTest& t) {
             ImportLevelsFromClipboard(t.game, LevelOne);
             t.ui.DialogAnswers = {7, 7, 7}; // "Save solution?" No
         },
         "lrR",
         "R",
         "lrlrR",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(levels))
            if (entry.path().extension() == ".xht")
                fs::remove(entry.path());
        c.open(*this);
        ASSERT_EQ(game.LevelNumber, 0);
        EXPECT_EQ(game.ExtScores, (std::array<std::int32_t, 4>{}));

        SolveAndRepeat(c.worse);
        const std::string first = std::to_string(c.worse.size()) + " - 1";
        if (c.file.empty()) {
            EXPECT_EQ(game.ExtScores, (std::array<std::int32_t, 4>{}));
        } else {
            EXPECT_EQ(ReadAll(c.file), Xht(c.worse, c.worse, first));
            const auto n = static_cast<std::int32_t>(c.worse.size());
            EXPECT_EQ(game.ExtScores, (std::array<std::int32_t, 4>{n, 1, n, 1}));
            EXPECT_TRUE(game.Commands.Enabled(Control::mnuVorspielen));
        }
        SolveAndRepeat(c.better);
        SolveAndRepeat(c.worst);
        if (!c.file.empty()) {
            EXPECT_EQ(ReadAll(c.file), Xht(c.better, c.better, first));
            EXPECT_EQ(game.ExtScores, (std::array<std::int32_t, 4>{1, 1, 1, 1}));
        }
        // No other level's history was touched, and no shared file was made.
        std::size_t histories = 0;
        for (const auto& entry : fs::directory_iterator(levels))
            histories += entry.path().extension() == ".xht";
        EXPECT_EQ(histories, c.file.empty() ? 0u : 1u);
        EXPECT_FALSE(fs::exists(levels / "set.xht"));
        EXPECT_TRUE(ui.Errors.empty());
    }
}

TEST_F(LevelRecordsTest, CollectionLevelsShowAndReplayTheirOwnBests)
{
    OpenLevelFile(game, (levels / "set.txt").string());
    SolveAndRepeat("lrR");
    NextLevel(game);
    ASSERT_EQ(game.CollectionPosition, 2);
    EXPECT_EQ(game.ExtScores, (std::array<std::int32_t, 4>{})); // level 1's record is not level 2's
    EXPECT_FALSE(game.Commands.Enabled(Control::mnuVorspielen));
    SolveAndRepeat("L");
    EXPECT_EQ(ReadAll(levels / "set.1.xht"), Xht("lrR", "lrR", "3 - 1"));
    EXPECT_EQ(ReadAll(levels / "set.2.xht"), Xht("L", "L", "1 - 1"));

    NoReplayView view;
    Replay replay(game, view, program);
    ASSERT_TRUE(replay.Start());
    EXPECT_EQ(replay.Text(), "L");
    replay.SingleStep();
    EXPECT_EQ(game.MoveCount, 1);
    replay.Exit(ReplayExit::Eject);
    PreviousLevel(game);
    ASSERT_TRUE(replay.Start());
    EXPECT_EQ(replay.Text(), "lrR");
    replay.Exit(ReplayExit::Eject);

    // What a list of the collection's levels asks.
    const std::string file = (levels / "set.txt").string();
    EXPECT_TRUE(StoredLevelBests(game, program, file, 1).Solved);
    EXPECT_EQ(StoredLevelBests(game, program, file, 1).ByMoves, TScorePair(3, 1));
    EXPECT_EQ(StoredLevelBests(game, program, file, 2).ByPushes, TScorePair(1, 1));
    EXPECT_FALSE(StoredLevelBests(game, program, file, 3).Solved);

    // The folder scan lists no history file of a level.
    ScanCurrentLevelFolder(game);
    for (const auto& name : game.LevelFileList)
        EXPECT_EQ(name.find(".xht"), std::string::npos) << name;
}

// The history all levels of a collection shared before: never written, read only as level 1's when its
// solution solves level 1.
TEST_F(LevelRecordsTest, AnOldSharedHistoryCountsOnlyForTheLevelItSolves)
{
    struct Case {
        const char* name;
        std::string shared;
        std::array<std::int32_t, 4> levelOne;
    } cases[] = {
        {"solves level 1", "lrR\r\nlrR\r\n\\\\1.1.2001\\3 - 1\\0:00:09\r\n", {3, 1, 3, 1}},
        {"level 2's solution", "L\r\nL\r\n\\\\1.1.2001\\1 - 1\\0:00:09\r\n", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto name : {"set.1.xht", "set.2.xht"})
            fs::remove(levels / name);
        WriteAll(levels / "set.xht", c.shared);
        OpenLevelFile(game, (levels / "set.txt").string());
        EXPECT_EQ(game.ExtScores, c.levelOne);
        NextLevel(game);
        EXPECT_EQ(game.ExtScores, (std::array<std::int32_t, 4>{}));
        SolveAndRepeat("L");
        PreviousLevel(game);
        SolveAndRepeat("R");
        EXPECT_EQ(ReadAll(levels / "set.xht"), c.shared);
        // Level 1's new file carries on the old first-solution line when the old record was level 1's.
        const std::string expected =
            c.levelOne[0] ? "R\r\nR\r\n\\\\1.1.2001\\3 - 1\\0:00:09\r\n" : Xht("R", "R", "1 - 1");
        EXPECT_EQ(ReadAll(levels / "set.1.xht"), expected);
        EXPECT_EQ(ReadAll(levels / "set.2.xht"), Xht("L", "L", "1 - 1"));
    }
}

// A damaged history never blocks recording: the broken part is no record, the next solve writes a whole
// file and keeps the old one as .bak.
TEST_F(LevelRecordsTest, DamagedHistoriesAreReadForWhatIsValidAndRepairedByTheNextSolve)
{
    struct Case {
        const char* name;
        std::string damaged;
        std::array<std::int32_t, 4> shown;
        std::string solve, repaired;
    } cases[] = {
        {"junk by moves",
         "xyz!\r\nrlL\r\n\\\\1.1.2001\\3 - 1\\0:00:09\r\n",
         {0, 0, 3, 1},
         "rlrlL",
         "rlrlL\r\nrlL\r\n\\\\1.1.2001\\3 - 1\\0:00:09\r\n"},
        {"walk written as a push",
         "RL\r\nrlL\r\n\\\\1.1.2001\\3 - 1\\0:00:09\r\n",
         {0, 0, 3, 1},
         "L",
         "L\r\nL\r\n\\\\1.1.2001\\3 - 1\\0:00:09\r\n"},
        {"does not solve",
         "r\r\nlll\r\n\\\\1.1.2001\\3 - 1\\0:00:09\r\n",
         {0, 0, 0, 0},
         "rlL",
         "rlL\r\nrlL\r\n\\\\24.12.2023\\3 - 1\\0:00:00\r\n"},
        {"extra lines",
         "rlL\r\nrlL\r\nnote\r\n\\\\1.1.2001\\3 - 1\\0:00:09\r\n",
         {3, 1, 3, 1},
         "L",
         "L\r\nL\r\n\\\\1.1.2001\\3 - 1\\0:00:09\r\n"},
        {"binary",
         std::string("\x01\xff\r\n\x00\x02", 6),
         {0, 0, 0, 0},
         "L",
         "L\r\nL\r\n\\\\24.12.2023\\1 - 1\\0:00:00\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(levels / "one.xht.bak");
        WriteAll(levels / "one.xht", c.damaged);
        OpenLevelFile(game, (levels / "one.xsb").string());
        EXPECT_EQ(game.ExtScores, c.shown);
        Play(c.solve);
        ASSERT_EQ(game.SolvedState, 1);
        EXPECT_EQ(ReadAll(levels / "one.xht"), c.repaired);
        EXPECT_EQ(ReadAll(levels / "one.xht.bak"), c.damaged);
        SolvedButtonClick(game, SolvedButton::Repeat);
        EXPECT_EQ(game.ExtScores[0], static_cast<std::int32_t>(c.solve.size()));
        EXPECT_TRUE(ui.Errors.empty());
    }
}

TEST_F(LevelRecordsTest, AFolderThatCannotBeWrittenKeepsItsHistoriesInAMirror)
{
    game.FolderWritableCheck = [](const std::string&) { return false; };
    LoadPlayerHistory(game, program, "anna");
    fs::create_directories(levels / "sol_anna"); // a player folder beside the levels, from a writable past
    OpenLevelFile(game, (levels / "set.txt").string());
    NextLevel(game);
    SolveAndRepeat("rlL");

    const fs::path mirror = program / "levels" / levels.relative_path() / "sol_anna";
    EXPECT_EQ(ReadAll(mirror / "set.2.xht"), Xht("rlL", "rlL", "3 - 1"));
    EXPECT_FALSE(fs::exists(levels / "sol_anna" / "set.2.xht"));
    EXPECT_EQ(game.ExtScores, (std::array<std::int32_t, 4>{3, 1, 3, 1})); // read back from the mirror

    // A history beside the level is read while the mirror has none, and never written.
    const std::string beside = "lrR\r\nlrR\r\n\\\\1.1.2001\\3 - 1\\0:00:09\r\n";
    WriteAll(levels / "sol_anna" / "set.1.xht", beside);
    PreviousLevel(game);
    EXPECT_EQ(game.ExtScores, (std::array<std::int32_t, 4>{3, 1, 3, 1}));
    SolveAndRepeat("R");
    EXPECT_EQ(ReadAll(levels / "sol_anna" / "set.1.xht"), beside);
    EXPECT_EQ(ReadAll(mirror / "set.1.xht"), "R\r\nR\r\n\\\\1.1.2001\\3 - 1\\0:00:09\r\n");
    EXPECT_EQ(game.ExtScores, (std::array<std::int32_t, 4>{1, 1, 1, 1}));

    // The score comparison finds the player's mirror.
    const auto lines = PlayerScoresLines(game, program);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "anna" + std::string(28, ' ') + "   1/   1  -    1/   1");
    EXPECT_TRUE(ui.Errors.empty());
}

TEST_F(LevelRecordsTest, AReadOnlyFolderOfTheSystemUsesTheMirror)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser";
    WriteAll(levels / "ro" / "one.xsb", LevelTwo);
    fs::permissions(levels / "ro", fs::perms::owner_write, fs::perm_options::remove);
    OpenLevelFile(game, (levels / "ro" / "one.xsb").string());
    Play("L");
    fs::permissions(levels / "ro", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(ui.Errors.empty());
    EXPECT_EQ(ReadAll(MirrorFolder(program, levels / "ro") / "one.xht"), Xht("L", "L", "1 - 1"));
}

// A history that cannot be written: the game says so, offers the solution, and shows what is stored.
TEST_F(LevelRecordsTest, AFailedWriteKeepsTheSolutionAndShowsTheStoredRecords)
{
    // The built-in history: its folder is a file, so nothing can be written.
    WriteAll(program / "sol_bob", "a file where the player's folder belongs");
    LoadPlayerHistory(game, program, "bob");
    SetBoard(game, {"######", "# @$.#", "######"});
    game.LevelNumber = 7;
    game.BestByMoves[7] = {5, 1};
    game.BestByPushes[7] = {5, 1};
    game.SolvedMarks[7] = '1';
    ui.DialogAnswers = {7, 1}; // Retry (fails again), then Copy solution
    Play("R");
    ASSERT_EQ(game.SolvedState, 1);
    EXPECT_EQ(ui.Errors.size(), 2u);
    EXPECT_EQ(ui.Clipboard, "R");
    EXPECT_EQ(game.BestByMoves[7], TScorePair(5, 1));
    EXPECT_EQ(game.BestByPushes[7], TScorePair(5, 1));
    EXPECT_EQ(ui.CountCalls("ShowRecordsPanel"), 0);

    // A level file's history: the error names the history file, not a temporary one.
    game.SolvedState = 0;
    LoadPlayerHistory(game, program, "");
    OpenLevelFile(game, (levels / "one.xsb").string());
    fs::create_directory(levels / "one.xht"); // a folder where the history belongs
    ui.Errors.clear();
    ui.DialogAnswers = {2};
    Play("L");
    ASSERT_FALSE(ui.Errors.empty());
    EXPECT_EQ(ui.Errors[0].rfind((levels / "one.xht").string() + ":", 0), 0u) << ui.Errors[0];
    EXPECT_EQ(game.ExtScores, (std::array<std::int32_t, 4>{}));
}

TEST_F(LevelRecordsTest, ClipboardAndEditorLevelsAskWhereToSaveTheSolution)
{
    ImportLevelsFromClipboard(game, Collection);
    GoToCollectionLevel(game, 2);
    const fs::path chosen = root / "mine.xht";
    ui.DialogAnswers = {1};
    ui.FileAnswers = {(root / "mine.txt").string(), chosen.string()}; // not a history name: asked again
    SolveAndRepeat("rlL");
    EXPECT_EQ(ReadAll(chosen), Xht("rlL", "rlL", "3 - 1"));

    // A worse solution into the same file keeps the better one; a better one replaces it.
    for (const char* letters : {"rlrlL", "L"}) {
        ui.DialogAnswers = {1};
        ui.FileAnswers = {chosen.string()};
        SolveAndRepeat(letters);
    }
    EXPECT_EQ(ReadAll(chosen), Xht("L", "L", "3 - 1"));

    // A level of the editor that was not saved asks too.
    OpenLevelFile(game, (levels / "one.xsb").string());
    game.CustomLevel = 1;
    game.ExternalLevel = 0;
    game.KeepsOwnHistory = 0;
    game.ExtScores.fill(0);
    const fs::path edited = root / "edited.xht";
    ui.DialogAnswers = {1};
    ui.FileAnswers = {edited.string()};
    Play("L");
    EXPECT_EQ(ReadAll(edited), Xht("L", "L", "1 - 1"));
    EXPECT_FALSE(fs::exists(levels / "one.xht"));
}

TEST_F(LevelRecordsTest, APositionOnACollectionLevelRestoresThatLevel)
{
    OpenLevelFile(game, (levels / "set.txt").string());
    GoToCollectionLevel(game, 3);
    Play("d");
    const fs::path position = root / "pos.xbp";
    ASSERT_TRUE(WritePosition(game, FillPositionHeader(game), position));

    OpenLevelFile(game, (levels / "one.xsb").string());
    ASSERT_TRUE(RestorePosition(game, position));

    EXPECT_EQ(game.CollectionPosition, 3);
    EXPECT_EQ(game.MoveCount, 1);
    EXPECT_TRUE(game.CommentLines.empty());
    RestartLevel(game);
    EXPECT_EQ(game.CollectionPosition, 3);
    EXPECT_EQ(game.MoveCount, 0);
    Play("U");
    ASSERT_EQ(game.SolvedState, 1);
    EXPECT_EQ(ReadAll(levels / "set.3.xht"), Xht("U", "U", "1 - 1"));
}

// Everything in a folder: each name with its kind, permissions and bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        struct stat info {};
        ::lstat(it->path().c_str(), &info);
        std::string entry = std::to_string(info.st_mode);
        if (S_ISREG(info.st_mode))
            entry += ":" + ReadAll(it->path());
        files[fs::relative(it->path(), folder).string()] = entry;
    }
    return files;
}

// A level pack (or another user of a shared folder) plants links beside the levels: no solve writes
// through them or copies out what they point to. The player is told which file was refused and may take
// the solution along.
TEST_F(LevelRecordsTest, LinksInALevelFolderNeverLeadAWriteOutOfIt)
{
    const fs::path home = root / "home"; // the player's own files, outside the level folder
    struct Case {
        const char* name;
        const char* player;
        std::function<void()> plant;
        const char* refused; // the file named in the message, relative to the level folder
    } cases[] = {
        {"history, relative", "", [&] { fs::create_symlink("../home/notes.txt", levels / "one.xht"); },
         "one.xht"},
        {"history, absolute", "", [&] { fs::create_symlink(home / "notes.txt", levels / "one.xht"); },
         "one.xht"},
        {"history to a file not yet there", "",
         [&] { fs::create_symlink("../home/new.txt", levels / "one.xht"); }, "one.xht"},
        {"history to a private key", "", [&] { fs::create_symlink(home / "id_test", levels / "one.xht"); },
         "one.xht"},
        {"backup of a damaged history, relative", "",
         [&] {
             WriteAll(levels / "one.xht", "attacker\r\ntext\r\nfor\r\nthe shell\r\n");
             fs::create_symlink("../home/.bashrc", levels / "one.xht.bak");
         },
         "one.xht.bak"},
        {"backup of a damaged history, absolute", "",
         [&] {
             WriteAll(levels / "one.xht", "attacker\r\ntext\r\nfor\r\nthe shell\r\n");
             fs::create_symlink(home / ".bashrc", levels / "one.xht.bak");
         },
         "one.xht.bak"},
        {"player folder, relative", "bob",
         [&] { fs::create_directory_symlink("../home/Documents", levels / "sol_bob"); }, "sol_bob"},
        {"player folder, absolute", "bob",
         [&] { fs::create_directory_symlink(home / "Documents", levels / "sol_bob"); }, "sol_bob"},
        {"player folder not yet there", "bob",
         [&] { fs::create_directory_symlink("../home/made", levels / "sol_bob"); }, "sol_bob"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(home);
        fs::create_directories(home / "Documents");
        WriteAll(home / "notes.txt", "the player's notes");
        WriteAll(home / ".bashrc", "alias ls='ls --color'");
        WriteAll(home / "id_test", "-----BEGIN KEY-----\nAAAA\nBBBB\n-----END KEY-----\n");
        ::chmod((home / "id_test").c_str(), 0400);
        for (const char* name : {"one.xht", "one.xht.bak", "sol_bob"})
            fs::remove_all(levels / name);
        c.plant();
        const auto before = Snapshot(home);

        LoadPlayerHistory(game, program, c.player);
        OpenLevelFile(game, (levels / "one.xsb").string());
        ui.Errors.clear();
        ui.Clipboard.clear();
        ui.DialogAnswers = {7, 1}; // Retry, refused again; then Copy solution
        Play("L");
        ASSERT_EQ(game.SolvedState, 1);

        EXPECT_EQ(Snapshot(home), before);
        ASSERT_EQ(ui.Errors.size(), 2u);
        EXPECT_EQ(ui.Errors[0], (levels / c.refused).string() + ": " + LinkReason);
        EXPECT_EQ(ui.Clipboard, "L");
        // Nothing was copied out beside the levels either, and no temporary file was left.
        for (const auto& entry : fs::recursive_directory_iterator(levels)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "one.xsb" || name == "set.txt" || name == "screen.4" || name == "one.xht" ||
                        name == "one.xht.bak" || name == "sol_bob")
                << name;
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(levels / "one.xht.bak")) &&
                     !fs::is_symlink(fs::symlink_status(levels / "one.xht.bak")) &&
                     std::string(c.refused) != "one.xht.bak")
            << "a backup was made";
        SolvedButtonClick(game, SolvedButton::Repeat);
    }
}

// A folder that cannot be written keeps the player's histories in the mirror; a link planted beside the
// level is not read into it, so no line of what it points to lands in the player's own files.
TEST_F(LevelRecordsTest, ALinkBesideALevelOfAFolderThatCannotBeWrittenIsNotCopiedIntoTheMirror)
{
    const fs::path home = root / "home";
    fs::create_directories(home);
    const std::string secret = "-----BEGIN KEY-----\nAAAA\nBBBB\nsecret last line\n";
    WriteAll(home / "id_test", secret);
    ::chmod((home / "id_test").c_str(), 0400);
    game.FolderWritableCheck = [](const std::string&) { return false; };
    for (const char* player : {"", "anna"}) {
        SCOPED_TRACE(player);
        fs::remove_all(program / "levels");
        fs::remove_all(levels / "sol_anna");
        fs::remove(levels / "one.xht");
        const fs::path beside = *player ? levels / "sol_anna" / "one.xht" : levels / "one.xht";
        fs::create_directories(beside.parent_path());
        fs::create_symlink(home / "id_test", beside);
        LoadPlayerHistory(game, program, player);
        OpenLevelFile(game, (levels / "one.xsb").string());
        SolveAndRepeat("L");
        const fs::path mirror = WithSolFolder(MirrorFolder(program, levels), game.SolFolder) / "one.xht";
        EXPECT_EQ(ReadAll(mirror), Xht("L", "L", "1 - 1"));
        EXPECT_EQ(ReadAll(home / "id_test"), secret);
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(beside)));
        EXPECT_TRUE(ui.Errors.empty());
    }
}

// Links the player put into the program folder are the player's own: they are written through.
TEST_F(LevelRecordsTest, LinksInTheProgramFolderAreFollowed)
{
    const fs::path elsewhere = root / "synced";
    fs::create_directories(elsewhere);
    fs::create_directories(program / "levels");
    WriteAll(program / "levels" / "one.xsb", LevelTwo);
    fs::create_symlink(elsewhere / "one.xht", program / "levels" / "one.xht");
    OpenLevelFile(game, (program / "levels" / "one.xsb").string());
    Play("L");
    ASSERT_EQ(game.SolvedState, 1);
    EXPECT_TRUE(ui.Errors.empty());
    EXPECT_EQ(ReadAll(elsewhere / "one.xht"), Xht("L", "L", "1 - 1"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(program / "levels" / "one.xht")));
}

// A repair keeps the damaged file with no wider permissions than it had.
TEST_F(LevelRecordsTest, TheBackupOfADamagedHistoryKeepsItsPermissions)
{
    const std::string damaged = "rlL\r\nrlL\r\nnote\r\n\\\\1.1.2001\\3 - 1\\0:00:09\r\n";
    for (const mode_t mode : {0600, 0640, 0644}) {
        SCOPED_TRACE(mode);
        fs::remove(levels / "one.xht.bak");
        WriteAll(levels / "one.xht", damaged);
        ::chmod((levels / "one.xht").c_str(), mode);
        OpenLevelFile(game, (levels / "one.xsb").string());
        Play("L");
        ASSERT_EQ(game.SolvedState, 1);
        EXPECT_EQ(ReadAll(levels / "one.xht.bak"), damaged);
        struct stat info {};
        ::stat((levels / "one.xht.bak").c_str(), &info);
        EXPECT_EQ(info.st_mode & 07777 & ~mode, 0u);
        SolvedButtonClick(game, SolvedButton::Repeat);
    }
    EXPECT_TRUE(ui.Errors.empty());
}

TEST(LevelHistoryNames, OneFilePerLevelOfACollection)
{
    struct Case {
        const char* file;
        int level;
        const char* expected;
    } cases[] = {
        {"tricky.xsb", 0, "tricky.xht"},         {"screen.12", 0, "screen.12.xht"},
        {"Microban.txt", 12, "Microban.12.xht"}, {"set.xsc", 1, "set.1.xht"},
        {"screen.txt", 3, "screen.txt.3.xht"},   {"noext", 2, "noext.2.xht"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelHistoryFileName(c.file, c.level), c.expected) << c.file;
    EXPECT_EQ(MirrorFolder("/home/p/.local/share/quaderon", "/usr/share/games/../games/q"),
              fs::path("/home/p/.local/share/quaderon/levels/usr/share/games/q"));
}

} // namespace
} // namespace quaderon::testing
