// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/positions.h"

#include "core/orientation.h"
#include "core/undo.h"
#include "levels/builtin_levels.h"
#include "levels/clipboard_input.h"
#include "levels/history.h"
#include "levels/level_files.h"
#include "levels/navigation.h"
#include "levels/scores.h"
#include "support/corpus.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quaderon::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

void PlayLetters(Game& g, const std::string& letters)
{
    for (char c : letters)
        Step(g, static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
}

// A walking pair that leaves the board as it was: there and back again.
std::string FindWalkPair(Game& g)
{
    for (const std::string pair : {"lr", "rl", "ud", "du"}) {
        const BoardMap before = g.Board;
        const std::int32_t pushes = g.PushCount, moves = g.MoveCount;
        PlayLetters(g, pair);
        const bool good = g.Board == before && g.PushCount == pushes && g.MoveCount == moves + 2;
        while (g.MoveCount > moves)
            UndoLast(g);
        if (good)
            return pair;
    }
    return {};
}

class PositionFrontend : public ErrorFrontend {
public:
    std::vector<FileDialogRequest> Requests;
    std::string FileAnswer;

    std::string AskFileName(const FileDialogRequest& request) override
    {
        Requests.push_back(request);
        return FileAnswer;
    }
};

// What a restore must bring back, and what a refused file must leave alone.
struct GameSnapshot {
    BoardMap Board;
    BoardMap BoxTags;
    std::int32_t Moves, Pushes;
    std::string History;
    int Level;
    std::uint8_t Clipboard, Custom, External;

    explicit GameSnapshot(const Game& g)
        : Board(g.Board), BoxTags(g.BoxTags), Moves(g.MoveCount), Pushes(g.PushCount), History(g.MoveHistory),
          Level(g.LevelNumber), Clipboard(g.ClipboardLevel), Custom(g.CustomLevel), External(g.ExternalLevel)
    {
    }
    bool operator==(const GameSnapshot&) const = default;
};

class PositionsTest : public ::testing::Test {
protected:
    TempFolder temp{"quaderon-positions"};
    fs::path folder = temp.Path();
    fs::path program = folder / "program";
    fs::path levels = folder / "levels";
    PositionFrontend ui;
    HistoryRecorder recorder{program};
    Game game{ui, &recorder};

    void SetUp() override
    {
        fs::create_directories(program);
        fs::create_directories(levels);
        ui.Texts[910] = "Custom level";
        ui.Texts[925] = "Save position";
        ui.Texts[926] = "position files";
        ui.Texts[927] = "Restore position";
        ui.Texts[920] = "all files";
        ui.Texts[930] = "Error reading history file.";
        recorder.Today = [] { return std::string("01.02.2024"); };
        Prepare(game);
        StartLevel(game, 7);
    }

    void Prepare(Game& g)
    {
        g.ProgramFolder = program.string();
        BuildBuiltInLevelIndex(g);
    }
    static void StartLevel(Game& g, int n)
    {
        g.MoveHistory.clear();
        g.LevelNumber = static_cast<std::uint8_t>(n);
        StartBuiltInLevel(g, n);
    }
    static void Play(Game& g, const std::string& letters) { PlayLetters(g, letters); }
    // A level with no source of its own, as the clipboard reader leaves it.
    void StartClipboardLevel(Game& g, const std::vector<std::string>& rows)
    {
        g.MoveHistory.clear();
        SetBoard(g, rows);
        g.LevelNumber = 0;
        g.ExternalLevel = 1;
        g.ClipboardLevel = 1;
        g.CustomLevel = 0;
        g.TagsActive = 0;
        g.LevelTitle = "Narrow";
        g.LevelAuthor = "Someone";
        g.LimitText.clear();
        g.CommentLines.clear();
        RedrawWholeBoard(g);
    }
    fs::path Save(const std::string& name = "game.xbp")
    {
        const fs::path file = folder / name;
        EXPECT_TRUE(WritePosition(game, FillPositionHeader(game), file));
        return file;
    }
};

TEST_F(PositionsTest, HeaderHoldsBoardCountersLevelAndTimeAtTheirOffsets)
{
    Play(game, BuiltInSolution(7).substr(0, 12));
    game.MoveCount = 70000; // only the low 16 bits fit
    game.PushCount = 65537;
    ui.Now += 2 * 86400000;
    const std::string bytes = EncodePositionHeader(FillPositionHeader(game));

    ASSERT_EQ(bytes.size(), PositionHeaderSize);
    EXPECT_EQ(bytes[0], static_cast<char>(game.SizeMode | game.OddWidth << 4 | game.OddHeight << 5));
    EXPECT_EQ(std::memcmp(bytes.data() + 1, game.Board.data(), ClassicShape.Cells()), 0);
    const auto word = [&](std::size_t at) {
        return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
    };
    EXPECT_EQ(word(826), 1);
    EXPECT_EQ(word(828), 7);
    EXPECT_EQ(word(830), 70000 - 65536);
    EXPECT_EQ(word(832), 1);
    EXPECT_EQ(bytes.substr(834, 6), std::string(6, '\0'));
    double days = 0;
    std::memcpy(&days, bytes.data() + 840, 8);
    EXPECT_DOUBLE_EQ(days, 2.0);

    const TPositionHeader back = DecodePositionHeader(bytes);
    EXPECT_EQ(back.Board, game.Board);
    EXPECT_EQ(back.MoveCount, 4464);
    EXPECT_DOUBLE_EQ(back.ElapsedDays, 2.0);
}

TEST_F(PositionsTest, TextLinesNameTheSourceOfEveryKindOfLevel)
{
    game.LevelTitle = "Title";
    game.LevelAuthor = "Author";
    game.LimitText = "100 20";
    game.CommentLines = {"first", "second"};
    game.MoveHistory = "rRl";
    EXPECT_EQ(PositionText(game), "rRl\r\n7\r\nTitle\r\nAuthor\r\n100 20\r\nfirst\r\nsecond\r\n");

    struct Case {
        const char* what;
        int level;
        std::uint8_t external, clipboard, custom;
        std::string source;
    };
    const std::vector<Case> cases = {
        {"built-in", 65, 0, 0, 0, "65"},
        {"level file", 0, 1, 0, 0, "/levels/Tricky.xsb"},
        {"clipboard", 0, 1, 1, 0, "Clipboard"},
        {"editor", 0, 0, 0, 1, "Clipboard"},
    };
    for (const auto& c : cases) {
        game.LevelNumber = static_cast<std::uint8_t>(c.level);
        game.ExternalLevel = c.external;
        game.ClipboardLevel = c.clipboard;
        game.CustomLevel = c.custom;
        game.CurrentLevelFile = "/levels/Tricky.xsb";
        EXPECT_EQ(PositionText(game).substr(5, c.source.size() + 2), c.source + "\r\n") << c.what;
    }
}

TEST_F(PositionsTest, BuiltInLevelComesBackWithItsRedoTailAndClock)
{
    const std::string solution = BuiltInSolution(7);
    Play(game, solution.substr(0, 20));
    for (int i = 0; i < 4; ++i)
        UndoLast(game);
    ui.Now += 90000;
    const GameSnapshot saved(game);
    const fs::path file = Save();

    Game other{ui, &recorder};
    Prepare(other);
    StartLevel(other, 1);
    ui.Now += 5000;
    ASSERT_TRUE(RestorePosition(other, file));

    EXPECT_TRUE(GameSnapshot(other) == saved);
    EXPECT_EQ(other.MoveHistory, solution.substr(0, 20));
    EXPECT_EQ(ui.LevelPanel, "Level 7");
    EXPECT_EQ(ClockElapsedNow(other), 90000);
    EXPECT_TRUE(other.Commands.Enabled(Control::Redo1));
    // The game goes on from there: redo and undo walk the same line as before.
    RedoStep(other);
    EXPECT_EQ(other.MoveCount, 17);
    UndoLast(other);
    UndoLast(other);
    EXPECT_EQ(other.MoveCount, 15);
}

TEST_F(PositionsTest, PlusLevelKeepsTheNumbersOfItsMovedBoxes)
{
    Game other{ui, &recorder};
    Prepare(other);
    StartLevel(game, 65);
    const std::string solution = BuiltInSolution(65);
    Play(game, solution.substr(0, solution.size() / 2));
    ASSERT_GT(game.PushCount, 0);
    ASSERT_TRUE(game.TagsActive);
    const GameSnapshot saved(game);
    const fs::path file = Save();

    StartLevel(other, 3);
    ASSERT_TRUE(RestorePosition(other, file));
    EXPECT_TRUE(GameSnapshot(other) == saved);
    EXPECT_EQ(other.GoalTags, game.GoalTags);
    EXPECT_EQ(ui.LevelPanel, "Plus5");
    // Finishing the solution solves it, numbers included.
    Play(other, solution.substr(solution.size() / 2));
    EXPECT_TRUE(other.SolvedState);
}

TEST_F(PositionsTest, CountersBeyondSixteenBitsAreRecoveredFromTheSteps)
{
    game.QuietMode = 1;
    Play(game, BuiltInSolution(7).substr(0, 10));
    const std::string pair = FindWalkPair(game);
    ASSERT_FALSE(pair.empty());
    for (int i = 0; i < 35000; ++i)
        Play(game, pair);
    game.QuietMode = 0;
    ASSERT_EQ(game.MoveCount, 70010);
    const GameSnapshot saved(game);
    const fs::path file = Save();

    StartLevel(game, 2);
    ASSERT_TRUE(RestorePosition(game, file));
    EXPECT_TRUE(GameSnapshot(game) == saved);
    // Undo takes back the last step played, not one from the middle of the game.
    const BoardMap now = game.Board;
    UndoLast(game);
    Play(game, std::string(1, saved.History.back()));
    EXPECT_EQ(game.Board, now);
}

TEST_F(PositionsTest, RecoverCountsPicksTheStartThatFitsBothWords)
{
    const std::string walk(70000, 'r');
    struct Case {
        const char* what;
        std::string history;
        std::uint16_t moves, pushes;
        std::pair<std::int32_t, std::int32_t> expected;
    };
    const std::vector<Case> cases = {
        {"short game", "rRlU", 3, 1, {3, 1}},
        {"redo tail kept", "rRlUUU", 2, 1, {2, 1}},
        {"long walk", walk + "R", 70001 - 65536, 1, {70001, 1}},
        {"saved early, long redo tail",
         "R" + std::string(4463, 'r') + std::string(60000, 'R') + walk,
         4464,
         1,
         {4464, 1}},
        {"history shorter than the count", "rr", 9, 0, {9, 0}},
        {"no start fits", "RRR", 2, 0, {2, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecoverCounts(c.history, c.moves, c.pushes), c.expected) << c.what;
}

TEST_F(PositionsTest, ClipboardLevelRestoresWithoutFileAndRecordsNothingWhenSolved)
{
    StartClipboardLevel(game, {"#######", "#@ $ .#", "#######"});
    game.MoveHistory = "";
    Play(game, "rR");
    const GameSnapshot saved(game);
    const fs::path file = Save();

    Game other{ui, &recorder};
    Prepare(other);
    StartLevel(other, 7);
    ASSERT_TRUE(RestorePosition(other, file));
    EXPECT_TRUE(GameSnapshot(other) == saved);
    EXPECT_EQ(other.LevelTitle, "Narrow");
    EXPECT_EQ(other.LevelAuthor, "Someone");
    EXPECT_EQ(ui.Caption, std::string(AppTitle));
    EXPECT_EQ(ui.RecordLine, "Custom level");
    EXPECT_EQ(ui.LevelPanel, "***");
    EXPECT_TRUE(other.Commands.Enabled(Control::mnuZuStandard));

    Play(other, "R");
    ASSERT_TRUE(other.SolvedState);
    std::vector<fs::path> written;
    for (const auto& entry : fs::recursive_directory_iterator(program))
        written.push_back(entry.path());
    EXPECT_TRUE(written.empty());
}

TEST_F(PositionsTest, TagLineIsReadWithinItsFirst255Characters)
{
    // Forty numbered boxes make a tag line far longer than 255 characters.
    std::vector<std::string> rows = {"############"};
    for (int i = 0; i < 4; ++i)
        rows.push_back("#$$$$$$$$$$#");
    for (int i = 0; i < 4; ++i)
        rows.push_back("#..........#");
    rows.push_back("#@         #");
    rows.push_back("############");
    StartClipboardLevel(game, rows);
    std::string order;
    for (int i = 1; i <= 40; ++i)
        order += " " + std::to_string(i);
    game.CommentLines = {"boxorder" + order, "goalorder" + order};
    game.TagsActive = 1;
    // Numbers in another order than the scan would give them.
    int tag = 40;
    for (int row = 2; row <= 5; ++row)
        for (int col = 2; col <= 11; ++col)
            game.BoxTags[ClassicShape.Idx(col, row)] = static_cast<std::uint8_t>(tag--);
    const BoardMap tags = game.BoxTags;
    const fs::path file = Save();
    const std::string saved = ReadBytes(file);
    const std::size_t lineStart = saved.find(PositionTagMark);
    ASSERT_NE(lineStart, std::string::npos);
    const std::size_t lineEnd = saved.find("\r\n", lineStart);
    ASSERT_GT(lineEnd - lineStart, PositionTagMark.size() + 1 + 255);

    // The triples that end within the 255 characters after the mark and its blank come back.
    const std::string within = saved.substr(lineStart + PositionTagMark.size() + 1, 255);
    std::istringstream triples(within.substr(0, within.find_last_of(' ')));
    BoardMap expected{};
    int col = 0, row = 0, number = 0, complete = 0;
    while (triples >> col >> row >> number) {
        expected[ClassicShape.Idx(col, row)] = static_cast<std::uint8_t>(number);
        ++complete;
    }
    ASSERT_GT(complete, 20);
    ASSERT_LT(complete, 40);

    struct Case {
        const char* what;
        std::string bytes;
    };
    // A line of megabytes reads as quickly as a short one; only its start counts.
    const std::string huge = saved.substr(0, lineEnd) + std::string(4 << 20, '7') + saved.substr(lineEnd);
    for (const Case& c : {Case{"as saved", saved}, Case{"megabytes long", huge}}) {
        WriteBytes(file, c.bytes);
        game.BoxTags.fill(0);
        ASSERT_TRUE(RestorePosition(game, file)) << c.what;
        EXPECT_TRUE(game.TagsActive) << c.what;
        int restored = 0;
        for (std::size_t i = 0; i < tags.size(); ++i) {
            if (expected[i] != 0) {
                EXPECT_EQ(game.BoxTags[i], tags[i]) << c.what << " at " << i;
            }
            restored += game.BoxTags[i] != 0 ? 1 : 0;
        }
        // At most the cut triple at the end adds one more.
        EXPECT_GE(restored, complete) << c.what;
        EXPECT_LE(restored, complete + 1) << c.what;
        EXPECT_EQ(game.GoalTags[ClassicShape.Idx(2, 6)], 1) << c.what;
    }
}

TEST_F(PositionsTest, LevelFilePositionReopensTheFile)
{
    const fs::path level = levels / "Tricky.xsb";
    WriteBytes(level, "#######\n#@ $ .#\n#######\nTitle: Tricky\n");
    ASSERT_TRUE(OpenLevelFile(game, level.string()));
    Play(game, "rR");
    const GameSnapshot saved(game);
    const fs::path file = Save("tricky.xbp");

    StartLevel(game, 1);
    ASSERT_TRUE(RestorePosition(game, file));
    EXPECT_TRUE(GameSnapshot(game) == saved);
    EXPECT_EQ(game.CurrentLevelFile, level.string());
    EXPECT_EQ(game.LevelTitle, "Tricky");
    EXPECT_EQ(game.DialogFolder, levels.string());
    // Solving it goes into the level file's history.
    Play(game, "R");
    ASSERT_TRUE(game.SolvedState);
    EXPECT_EQ(ReadBytes(levels / "Tricky.xht").substr(0, 10), "rRR\r\nrRR\r\n");
}

// Old files carry Windows-1252 bytes; a level file and a position both show them as UTF-8, so a comment
// read either way is the same text and a position saved again stores it once.
TEST_F(PositionsTest, DescriptionInWindows1252ReadsAsTheLevelFileReadsIt)
{
    const std::string cafe = "Caf\xE9 cr\xE8me \x80";
    const std::string shown = "Caf\xC3\xA9 cr\xC3\xA8me \xE2\x82\xAC";
    const fs::path level = levels / "Cafe.xsb";
    WriteBytes(level, "#######\n#@ $ .#\n#######\nTitle: " + cafe + "\nAuthor: " + cafe + "\nComment:\n" +
                          cafe + "\nComment-End:\n");
    ASSERT_TRUE(OpenLevelFile(game, level.string()));
    EXPECT_EQ(game.LevelTitle, shown);
    EXPECT_EQ(game.LevelAuthor, shown);
    EXPECT_EQ(game.CommentLines, std::vector<std::string>{shown});

    // A position of a level without a source keeps the description in its own lines.
    StartClipboardLevel(game, {"#######", "#@ $ .#", "#######"});
    game.LevelTitle = cafe;
    game.LevelAuthor = cafe;
    game.CommentLines = {cafe};
    const fs::path file = Save("cafe.xbp");
    ASSERT_NE(ReadBytes(file).find(cafe), std::string::npos);

    Game other{ui, &recorder};
    Prepare(other);
    StartLevel(other, 7);
    ASSERT_TRUE(RestorePosition(other, file));
    EXPECT_EQ(other.LevelTitle, shown);
    EXPECT_EQ(other.LevelAuthor, shown);
    EXPECT_EQ(other.CommentLines, std::vector<std::string>{shown});
}

TEST_F(PositionsTest, MissingLevelFileStillLaysThePositionOver)
{
    const fs::path level = levels / "Gone.xsb";
    WriteBytes(level, "#######\n#@ $ .#\n#######\n");
    ASSERT_TRUE(OpenLevelFile(game, level.string()));
    Play(game, "rR");
    const BoardMap board = game.Board;
    const fs::path file = Save();
    fs::remove(level);

    StartLevel(game, 1);
    ASSERT_TRUE(RestorePosition(game, file));
    EXPECT_EQ(ui.Errors.size(), 1u); // the level file could not be read
    EXPECT_EQ(game.Board, board);
    EXPECT_EQ(game.MoveCount, 2);
    EXPECT_EQ(game.LevelNumber, 0);
    EXPECT_TRUE(game.CustomLevel);
    EXPECT_EQ(ui.RecordLine, "Custom level");
    // Restarting undoes the steps instead of reading the missing file again.
    RestartLevel(game);
    EXPECT_EQ(game.MoveCount, 0);
    EXPECT_EQ(ui.Errors.size(), 1u);
}

TEST_F(PositionsTest, BoardOfThePositionWinsWhenTheStepsDoNotFitTheLevel)
{
    Play(game, BuiltInSolution(7).substr(0, 14));
    const GameSnapshot saved(game);
    std::string bytes = ReadBytes(Save());
    bytes[828] = 8; // the header names another level than the one played
    WriteBytes(folder / "other.xbp", bytes);

    StartLevel(game, 1);
    ASSERT_TRUE(RestorePosition(game, folder / "other.xbp"));
    EXPECT_EQ(game.LevelNumber, 8);
    EXPECT_EQ(game.Board, saved.Board);
    EXPECT_EQ(game.MoveCount, saved.Moves);
    EXPECT_EQ(game.PushCount, saved.Pushes);
    EXPECT_EQ(game.MoveHistory, saved.History);
}

TEST_F(PositionsTest, DamagedFilesAreRefusedAndChangeNothing)
{
    Play(game, BuiltInSolution(7).substr(0, 6));
    const fs::path good = Save();
    const std::string bytes = ReadBytes(good);

    struct Case {
        const char* what;
        std::string content; // empty: a folder of that name
    };
    std::string badSize = bytes;
    badSize[0] = 7;
    std::string badLevel = bytes;
    badLevel[828] = static_cast<char>(200);
    const std::vector<Case> cases = {
        {"cut inside the header", bytes.substr(0, 500)},
        {"one byte", "x"},
        {"board size that does not exist", badSize},
        {"built-in level 200", badLevel},
        {"a folder", ""},
        {"a FIFO", "fifo"},
    };
    const GameSnapshot before(game);
    for (const auto& c : cases) {
        const fs::path file = folder / "bad.xbp";
        fs::remove_all(file);
        if (c.content.empty())
            fs::create_directory(file);
        else if (c.content == "fifo")
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); // refused at once, never waited on
        else
            WriteBytes(file, c.content);
        ui.Errors.clear();
        EXPECT_FALSE(RestorePosition(game, file)) << c.what;
        ASSERT_EQ(ui.Errors.size(), 1u) << c.what;
        EXPECT_NE(ui.Errors[0].find("bad.xbp"), std::string::npos) << c.what;
        EXPECT_TRUE(GameSnapshot(game) == before) << c.what;
    }
    EXPECT_FALSE(RestorePosition(game, folder / "missing.xbp"));
    EXPECT_TRUE(GameSnapshot(game) == before);
}

// Positions saved by earlier versions of the game come back exactly as they were saved.
TEST_F(PositionsTest, FilesOfEarlierGamesReadAsBefore)
{
    struct Case {
        const char* file;
        int level;
        std::int32_t moves, pushes;
        std::size_t stepsKept; // with a redo tail
        bool clipboard;
    } cases[] = {
        {"builtin7_redo_tail.xbp", 7, 11, 5, 14, false},
        {"plus65_numbered.xbp", 65, 12, 6, 12, false},
        {"clipboard.xbp", 0, 2, 1, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = fs::path(QUADERON_TEST_DATA_DIR) / "positions" / c.file;
        PositionFile position;
        std::string error;
        ASSERT_TRUE(ReadPositionFile(file, position, error)) << error;
        StartLevel(game, 1);
        ASSERT_TRUE(RestorePosition(game, file));
        EXPECT_TRUE(ui.Errors.empty());
        EXPECT_TRUE(ui.Messages.empty());
        EXPECT_EQ(game.LevelNumber, c.level);
        EXPECT_EQ(game.MoveCount, c.moves);
        EXPECT_EQ(game.PushCount, c.pushes);
        EXPECT_EQ(game.MoveHistory, position.Lines[0]);
        EXPECT_EQ(game.MoveHistory.size(), c.stepsKept);
        EXPECT_EQ(game.ClipboardLevel, c.clipboard ? 1 : 0);
        EXPECT_EQ(game.Board, position.Header.Board);
        EXPECT_EQ(game.Shape, ClassicShape);
        // The header as read writes back to the very bytes, with no board line.
        EXPECT_EQ(EncodePositionHeader(position.Header), ReadBytes(file).substr(0, PositionHeaderSize));
        EXPECT_TRUE(BoardLine(position.Header).empty());
    }
}

// A walled room of cols x rows with the pusher in the middle, a box on either side of it and two goals.
std::string RoomText(int cols, int rows)
{
    std::vector<std::string> lines(static_cast<std::size_t>(rows),
                                   "#" + std::string(static_cast<std::size_t>(cols - 2), ' ') + "#");
    lines.front() = lines.back() = std::string(static_cast<std::size_t>(cols), '#');
    const auto at = [&](int col, int row) -> char& {
        return lines[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    };
    const int cx = cols / 2, cy = rows / 2;
    at(cx, cy) = '@';
    at(cx + 1, cy) = '$';
    at(cx - 1, cy) = '$';
    at(cx - 1, cy - 1) = '.';
    at(1, 1) = '.';
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// Codes as a position compares them: walls and the outer fill are one.
bool SameSquares(const BoardMap& a, const BoardMap& b, const BoardShape& shape)
{
    for (int i = 0; i < shape.Cells(); ++i) {
        const auto x =
            a[static_cast<std::size_t>(i)] >= cell::Wall ? cell::Wall : a[static_cast<std::size_t>(i)];
        const auto y =
            b[static_cast<std::size_t>(i)] >= cell::Wall ? cell::Wall : b[static_cast<std::size_t>(i)];
        if (x != y)
            return false;
    }
    return true;
}

// Positions of boards of every size come back exactly, in every orientation they were played in: the big ones
// through the board line, the classic one through the header as before.
TEST_F(PositionsTest, BoardsOfEverySizeRoundTripInEveryOrientation)
{
    struct Case {
        int Cols, Rows;
        BoardShape Shape;
    } cases[] = {
        {20, 10, ClassicShape}, {34, 25, {36, 27}}, {33, 26, {35, 28}},
        {35, 6, {37, 8}},       {41, 30, {43, 32}}, {128, 128, {130, 130}},
    };
    for (const auto& c : cases)
        for (std::uint8_t orientation = 0; orientation < 4; ++orientation) {
            const std::string label = std::to_string(c.Cols) + " x " + std::to_string(c.Rows) +
                                      ", orientation " + std::to_string(orientation);
            SCOPED_TRACE(label);
            ui.Messages.clear();
            ImportLevelsFromClipboard(game, RoomText(c.Cols, c.Rows));
            ASSERT_EQ(game.Shape, c.Shape);
            SetOrientation(game, orientation);
            // Every step in a room is played, pushes included; a walk around keeps a redo tail.
            PlayLetters(game, "rrullddr");
            UndoLast(game);
            ASSERT_GT(game.PushCount, 0);
            const TPositionHeader header = FillPositionHeader(game);
            const std::string history = game.MoveHistory;
            const std::int32_t moves = game.MoveCount, pushes = game.PushCount;
            const fs::path file = Save("room.xbp");

            PositionFile read;
            std::string error;
            ASSERT_TRUE(ReadPositionFile(file, read, error)) << error;
            EXPECT_EQ(read.Header.Shape, c.Shape);
            EXPECT_EQ((read.Header.Flags & PositionBigBoardFlag) != 0, !c.Shape.Classic());

            Game other{ui, &recorder};
            Prepare(other);
            StartLevel(other, 7);
            ASSERT_TRUE(RestorePosition(other, file));
            EXPECT_EQ(other.Shape, c.Shape);
            EXPECT_EQ(other.MaxCol, game.MaxCol);
            EXPECT_EQ(other.MaxRow, game.MaxRow);
            EXPECT_TRUE(SameSquares(other.Board, header.Board, c.Shape));
            EXPECT_EQ(other.MoveCount, moves);
            EXPECT_EQ(other.PushCount, pushes);
            EXPECT_EQ(other.MoveHistory, history);
            EXPECT_EQ(other.ClipboardLevel, 1);
            // The restored game plays on: redo brings the step that was taken back.
            RedoStep(other);
            EXPECT_EQ(other.MoveCount, moves + 1);
        }
}

// A board line that does not fit its file is refused as a broken board, never half read.
TEST_F(PositionsTest, ABrokenBoardLineIsRefused)
{
    ImportLevelsFromClipboard(game, RoomText(40, 8));
    PlayLetters(game, "r");
    const fs::path file = Save("big.xbp");
    const std::string good = ReadBytes(file);
    const std::size_t line = good.find(std::string(PositionBoardMark));
    ASSERT_NE(line, std::string::npos);
    const std::size_t squares = good.find(' ', good.find(' ', good.find(' ', line) + 1) + 1) + 1;
    struct Case {
        const char* What;
        std::string Bytes;
    } cases[] = {
        {"no board line", good.substr(0, line)},
        {"a square too few", good.substr(0, good.size() - 3) + "\r\n"},
        {"a code beyond the board's", good.substr(0, squares) + "\x7f" + good.substr(squares + 1)},
        {"a classic size",
         good.substr(0, line) + std::string(PositionBoardMark) + " 20 10 " + std::string(200, '0') + "\r\n"},
        {"beyond the largest",
         good.substr(0, line) + std::string(PositionBoardMark) + " 131 3 " + std::string(393, '8') + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        WriteBytes(file, c.Bytes);
        PositionFile position;
        std::string error;
        EXPECT_FALSE(ReadPositionFile(file, position, error));
        EXPECT_EQ(position.Fault, PositionFault::Board);
    }
}

// A position whose board, counters and steps do not fit together is refused with the file and the reason,
// and the game in play stays as it was.
TEST_F(PositionsTest, PartsThatDoNotAgreeAreRefusedWithTheirReason)
{
    ui.Texts[688] = "This position cannot be restored:";
    ui.Texts[689] = "board";
    ui.Texts[690] = "counters";
    ui.Texts[691] = "steps";
    const fs::path data = fs::path(QUADERON_TEST_DATA_DIR) / "positions";
    const std::string good = ReadBytes(data / "builtin7_redo_tail.xbp");
    PositionFile position;
    std::string error;
    ASSERT_TRUE(ReadPositionFile(data / "builtin7_redo_tail.xbp", position, error)) << error;
    const BoardMap& board = position.Header.Board;
    const auto first = [&](auto test) {
        return static_cast<std::size_t>(std::find_if(board.begin(), board.end(), test) - board.begin());
    };
    const std::size_t pusher =
        1 + first([](std::uint8_t c) { return c == cell::Pusher || c == cell::PusherOnGoal; });
    const std::size_t floor = 1 + first([](std::uint8_t c) { return c == cell::Floor; });
    const std::size_t steps = PositionHeaderSize; // the first step letter
    const auto with = [&good](std::initializer_list<std::pair<std::size_t, char>> changes) {
        std::string bytes = good;
        for (const auto& [at, value] : changes)
            bytes[at] = value;
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"random bytes naming level 46", ReadBytes(data / "random_bytes_level46.xbp"), "board"},
        {"a second pusher", with({{floor, cell::Pusher}}), "board"},
        {"no pusher", with({{pusher, cell::Floor}}), "board"},
        {"a box without a goal", with({{floor, cell::Box}}), "board"},
        {"a box under the pusher", with({{pusher, 6}}), "board"},
        {"a square code no board holds", with({{floor, 7}}), "board"},
        {"more moves than steps", with({{830, 15}}), "counters"},
        {"pushes that no start of the steps has", with({{832, 1}}), "counters"},
        {"a step letter that is none", with({{steps + 3, 'x'}}), "steps"},
        {"a tab among the steps", with({{steps + 3, '\t'}}), "steps"},
    };
    Play(game, "ll");
    const GameSnapshot before(game);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder / "bad.xbp";
        WriteBytes(file, c.bytes);
        ui.Messages.clear();
        EXPECT_FALSE(RestorePosition(game, file));
        EXPECT_TRUE(ui.Errors.empty());
        EXPECT_EQ(ui.Messages, std::vector<std::string>{"This position cannot be restored:\n" +
                                                        file.string() + "\n\n" + c.reason});
        EXPECT_TRUE(GameSnapshot(game) == before);
    }
}

TEST_F(PositionsTest, OldFileWithoutFormatMarkRestoresTheBoardAlone)
{
    Play(game, BuiltInSolution(7).substr(0, 8));
    const BoardMap board = game.Board;
    std::string bytes = ReadBytes(Save());
    bytes[826] = 0;
    const fs::path old = folder / "old.xbp";
    WriteBytes(old, bytes);

    StartLevel(game, 3);
    ASSERT_TRUE(RestorePosition(game, old));
    EXPECT_EQ(game.Board, board);
    EXPECT_EQ(game.MoveCount, 0);
    EXPECT_EQ(game.PushCount, 0);
    EXPECT_EQ(game.LevelNumber, 0);
    EXPECT_TRUE(game.MoveHistory.empty());
    EXPECT_EQ(ui.RecordLine, "old.xbp");
}

TEST_F(PositionsTest, TextAfterTheLastLineFeedIsIgnored)
{
    StartClipboardLevel(game, {"#######", "#@ $ .#", "#######"});
    Play(game, "r");
    std::string bytes = ReadBytes(Save());
    const std::string header = bytes.substr(0, PositionHeaderSize);
    WriteBytes(folder / "cut.xbp", header + "r\r\nClipboard\r\nKept\r\nCut off");

    PositionFile position;
    std::string error;
    ASSERT_TRUE(ReadPositionFile(folder / "cut.xbp", position, error));
    EXPECT_EQ(position.Lines, (std::vector<std::string>{"r", "Clipboard", "Kept"}));
    ASSERT_TRUE(RestorePosition(game, folder / "cut.xbp"));
    EXPECT_EQ(game.LevelTitle, "Kept");
    EXPECT_EQ(game.LevelAuthor, "");
    EXPECT_EQ(game.MoveCount, 1);
}

TEST_F(PositionsTest, MirroredGameIsStoredUntransformed)
{
    const std::string solution = BuiltInSolution(7);
    Play(game, solution.substr(0, 10));
    const BoardMap untransformed = game.Board;
    SetOrientation(game, 1);
    game.QuietMode = 1;
    for (int i = 0; i < 10; ++i)
        RedoStep(game);
    game.QuietMode = 0;
    ASSERT_NE(game.Board, untransformed);
    EXPECT_EQ(FillPositionHeader(game).Board, untransformed);
}

TEST_F(PositionsTest, SaveAndRestoreCommandsUseTheFileDialog)
{
    game.DialogFolder = folder.string();
    Play(game, BuiltInSolution(7).substr(0, 5));
    const GameSnapshot saved(game);

    ui.FileAnswer = "";
    SavePositionCommand(game);
    ASSERT_EQ(ui.Requests.size(), 1u);
    EXPECT_TRUE(ui.Requests[0].Save);
    EXPECT_EQ(ui.Requests[0].Title, "Save position");
    EXPECT_EQ(ui.Requests[0].Filter, "position files (XBP) (*.xbp);;all files (*.*) (*)");
    EXPECT_EQ(ui.Requests[0].Folder, folder.string());
    EXPECT_EQ(ui.Requests[0].DefaultSuffix, "xbp");
    EXPECT_TRUE(fs::is_empty(levels));

    ui.FileAnswer = (levels / "mine").string();
    SavePositionCommand(game);
    EXPECT_TRUE(fs::exists(levels / "mine.xbp"));
    EXPECT_EQ(game.DialogFolder, levels.string());

    StartLevel(game, 2);
    game.BookmarkMoves[1] = 3;
    game.BookmarkTop = 1;
    ui.FileAnswer = (levels / "mine.xbp").string();
    RestorePositionCommand(game);
    EXPECT_FALSE(ui.Requests.back().Save);
    EXPECT_EQ(ui.Requests.back().Title, "Restore position");
    EXPECT_TRUE(GameSnapshot(game) == saved);
    EXPECT_EQ(game.BookmarkTop, 0);

    ui.FileAnswer = (folder / "not-there.xbp").string();
    RestorePositionCommand(game);
    EXPECT_TRUE(GameSnapshot(game) == saved);
}

TEST_F(PositionsTest, FailedWriteShowsTheErrorAndKeepsTheOldFile)
{
    const fs::path file = Save();
    const std::string before = ReadBytes(file);
    Play(game, "r");
    EXPECT_FALSE(WritePosition(game, FillPositionHeader(game), folder / "no-such-folder" / "x.xbp"));
    EXPECT_EQ(ui.Errors.size(), 1u);
    EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(PositionsTest, AutomaticPositionReopensTheGameAtStartUp)
{
    Play(game, BuiltInSolution(7).substr(0, 9));
    const GameSnapshot saved(game);
    ASSERT_TRUE(WriteAutoload(game, program));
    EXPECT_TRUE(fs::exists(program / "autoload.xbp"));

    struct Case {
        const char* what;
        std::string autoload; // "keep": the file written above; empty: no file
        int level;
        bool asked, errors;
    };
    const std::string good = ReadBytes(program / "autoload.xbp");
    const std::vector<Case> cases = {
        {"restored", good, 7, false, false},
        {"damaged: level 1", good.substr(0, 100), 1, false, true},
        {"missing: level 1 and the player is asked", "", 1, true, false},
    };
    for (const auto& c : cases) {
        Game other{ui, &recorder};
        Prepare(other);
        fs::remove(program / "autoload.xbp");
        if (!c.autoload.empty())
            WriteBytes(program / "autoload.xbp", c.autoload);
        ui.Errors.clear();
        bool asked = false;
        StartupLevel(other, "", "", 1,
                     {[&] { return RestoreAutoload(other, program); }, [&] { asked = true; }, {}});
        EXPECT_EQ(other.LevelNumber, c.level) << c.what;
        EXPECT_EQ(asked, c.asked) << c.what;
        EXPECT_EQ(!ui.Errors.empty(), c.errors) << c.what;
        if (c.level == 7) {
            EXPECT_TRUE(GameSnapshot(other) == saved) << c.what;
        }
    }
}

} // namespace
} // namespace quaderon::testing
