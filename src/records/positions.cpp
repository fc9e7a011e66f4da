// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/positions.h"

#include "core/file_io.h"
#include "core/game.h"
#include "core/orientation.h"
#include "core/tags.h"
#include "core/text_util.h"
#include "core/undo.h"
#include "levels/builtin_levels.h"
#include "levels/folder_scan.h"
#include "levels/history.h"
#include "levels/level_files.h"
#include "levels/level_start.h"
#include "levels/level_text.h"
#include "levels/navigation.h"
#include "levels/scores.h"
#include "levels/take_number.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>

namespace quaderon {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t BoardOffset = 1;
constexpr std::size_t FormatOffset = 826;
constexpr std::size_t LevelOffset = 828;
constexpr std::size_t MovesOffset = 830;
constexpr std::size_t PushesOffset = 832;
constexpr std::size_t ElapsedOffset = 840;
constexpr double MsPerDay = 86400000.0;
// A playing time beyond this is a damaged header, not a long game.
constexpr double MaxElapsedDays = 36500.0;
constexpr int LargestSizeMode = 5;
constexpr std::size_t MaxTagLineChars = 255;

void PutWord(std::string& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

std::uint16_t GetWord(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

bool IsNumber(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The box numbers of a tag line: triples column, row, number after the mark and one blank, within the
// first 255 characters after them.
BoardMap ReadTagLine(const std::string& line, const BoardShape& shape)
{
    BoardMap tags{};
    std::string_view rest = std::string_view(line).substr(std::min(line.size(), PositionTagMark.size() + 1));
    rest = rest.substr(0, MaxTagLineChars);
    while (rest.size() > 4) {
        const std::int32_t col = TakeNumber(rest);
        const std::int32_t row = TakeNumber(rest);
        const std::int32_t tag = TakeNumber(rest);
        if (shape.Contains(col, row) && tag >= 0 && tag <= 255)
            tags[shape.Idx(col, row)] = static_cast<std::uint8_t>(tag);
    }
    return tags;
}

// Walls and the squares outside the level count as one, so the outer fill of the display does not matter.
bool SamePosition(const BoardMap& a, const BoardMap& b)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = a[i] >= cell::Wall ? cell::Wall : a[i];
        const auto y = b[i] >= cell::Wall ? cell::Wall : b[i];
        if (x != y)
            return false;
    }
    return true;
}

std::uint8_t PositionFlags(const Game& game)
{
    return static_cast<std::uint8_t>((game.SizeMode & 7) | (game.OddWidth ? 16 : 0) |
                                     (game.OddHeight ? 32 : 0) |
                                     (game.Shape.Classic() ? 0 : PositionBigBoardFlag));
}

std::string SourceLine(const Game& game)
{
    if (game.ClipboardLevel || game.CustomLevel)
        return "Clipboard";
    if (game.LevelNumber >= 1 && game.LevelNumber <= BuiltInLevelCount)
        return std::to_string(game.LevelNumber);
    if (game.ExternalLevel && !game.CurrentLevelFile.empty())
        return game.CurrentLevelFile;
    return "Clipboard";
}

bool IsAutoload(const fs::path& file)
{
    return LowerCase(file.filename().string()) == AutoloadFileName;
}

bool IsMarkedLine(const std::string& line, std::string_view mark)
{
    return line.compare(0, mark.size(), mark) == 0;
}

// The level of a collection file the position names; 0 when it names none.
int CollectionLevelOf(const PositionFile& position)
{
    for (std::size_t i = 5; i < position.Lines.size(); ++i)
        if (IsMarkedLine(position.Lines[i], PositionLevelMark)) {
            std::string rest = position.Lines[i].substr(PositionLevelMark.size());
            rest.erase(0, rest.find_first_not_of(' '));
            return std::max(TakeNumber(rest), 0);
        }
    return 0;
}

// Loads the level file a position names (level n of a collection when it names one); false when it could
// not be read (its message was shown).
bool LoadSourceFile(Game& game, const std::string& source, int collectionLevel)
{
    game.CurrentLevelFile = source;
    game.ReloadMark = 1;
    game.ClipboardLevel = 0;
    game.CustomLevel = 0;
    if (collectionLevel >= 1 && IsCollectionFileName(source)) {
        game.ScreenFileMode = 0;
        game.CollectionPosition = collectionLevel;
        const bool loaded = LoadFileLevel(game, collectionLevel);
        if (loaded)
            game.CollectionMode = 1;
        return loaded;
    }
    const std::string name = LowerCase(fs::path(source).filename().string());
    const bool endsXsb = name.size() >= 4 && name.compare(name.size() - 4, 4, ".xsb") == 0;
    if (!endsXsb && name.find("screen") != std::string::npos) {
        game.CollectionPosition = 1;
        game.ScreenFileMode = 1;
        const bool loaded = LoadFileLevel(game, 1);
        game.ScreenFileMode = 0;
        if (loaded)
            game.CollectionMode = 0;
        return loaded;
    }
    return LoadSingleLevelFile(game);
}

// Plays the first `moves` steps of the history from the level start, as redo does.
void ReplayHistory(Game& game, const std::string& history, std::int32_t moves)
{
    game.MoveHistory = history;
    game.QuietMode = 1;
    while (game.MoveCount < moves) {
        const std::int32_t before = game.MoveCount;
        RedoStep(game);
        if (game.MoveCount == before)
            break; // the history does not fit this level
    }
    game.QuietMode = 0;
}

} // namespace

std::string EncodePositionHeader(const TPositionHeader& header)
{
    std::string bytes(PositionHeaderSize, '\0');
    bytes[0] = static_cast<char>(header.Flags);
    if (header.Shape.Classic())
        std::memcpy(bytes.data() + BoardOffset, header.Board.data(),
                    static_cast<std::size_t>(ClassicShape.Cells()));
    PutWord(bytes, FormatOffset, header.FormatMark);
    PutWord(bytes, LevelOffset, header.LevelNumber);
    PutWord(bytes, MovesOffset, header.MoveCount);
    PutWord(bytes, PushesOffset, header.PushCount);
    const auto bits = std::bit_cast<std::uint64_t>(header.ElapsedDays);
    for (int i = 0; i < 8; ++i)
        bytes[ElapsedOffset + static_cast<std::size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return bytes;
}

TPositionHeader DecodePositionHeader(std::string_view bytes)
{
    TPositionHeader header;
    header.Flags = static_cast<std::uint8_t>(bytes[0]);
    std::memcpy(header.Board.data(), bytes.data() + BoardOffset,
                static_cast<std::size_t>(ClassicShape.Cells()));
    header.FormatMark = GetWord(bytes, FormatOffset);
    header.LevelNumber = GetWord(bytes, LevelOffset);
    header.MoveCount = GetWord(bytes, MovesOffset);
    header.PushCount = GetWord(bytes, PushesOffset);
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<std::uint64_t>(
                    static_cast<unsigned char>(bytes[ElapsedOffset + static_cast<std::size_t>(i)]))
                << (8 * i);
    header.ElapsedDays = std::bit_cast<double>(bits);
    return header;
}

std::string BoardLine(const TPositionHeader& header)
{
    if (header.Shape.Classic())
        return {};
    std::string line(PositionBoardMark);
    line += " " + std::to_string(header.Shape.Cols) + " " + std::to_string(header.Shape.Rows) + " ";
    for (int i = 0; i < header.Shape.Cells(); ++i)
        line += static_cast<char>('0' + header.Board[static_cast<std::size_t>(i)]);
    return line;
}

namespace {

// The board of a big-board file from its board line; false when there is none or it does not fit together.
bool ReadBoardLine(const std::vector<std::string>& lines, TPositionHeader& header)
{
    for (const std::string& line : lines) {
        if (!IsMarkedLine(line, PositionBoardMark))
            continue;
        std::string rest = line.substr(PositionBoardMark.size());
        rest.erase(0, rest.find_first_not_of(' '));
        const std::int32_t cols = TakeNumber(rest);
        const std::int32_t rows = TakeNumber(rest);
        if (cols < 3 || rows < 3 || cols > MaxBoardCols || rows > MaxBoardRows ||
            (cols <= ClassicCols && rows <= ClassicRows) ||
            rest.size() != static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows))
            return false;
        header.Shape = {cols, rows};
        header.Board.fill(0);
        for (std::size_t i = 0; i < rest.size(); ++i) {
            const int code = static_cast<unsigned char>(rest[i]) - '0';
            if (code < 0 || code > 63)
                return false;
            header.Board[i] = static_cast<std::uint8_t>(code);
        }
        return true;
    }
    return false;
}

} // namespace

bool ReadPositionFile(const fs::path& file, PositionFile& position, std::string& error)
{
    const auto fail = [&](const std::string& reason) {
        error = file.string() + ": " + reason;
        return false;
    };
    std::string bytes;
    const ReadResult result = ReadRegularFile(file, MaxPositionFileBytes, bytes, error);
    if (result == ReadResult::Missing)
        return fail(std::strerror(ENOENT));
    if (result != ReadResult::Read)
        return false;
    // A read error in the text part keeps what was read; the header must be whole.
    if (bytes.size() < PositionHeaderSize)
        return fail("not a position file (too short)");

    PositionFile read;
    read.Header = DecodePositionHeader(bytes);
    if ((read.Header.Flags & 7) > LargestSizeMode ||
        (read.Header.FormatMark != 0 && (read.Header.LevelNumber & 0xFF) > BuiltInLevelCount))
        return fail("not a position file");

    std::size_t start = PositionHeaderSize;
    for (;;) {
        const std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            break; // the text after the last line feed is not a line
        std::string line = bytes.substr(start, end - start);
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        read.Lines.push_back(std::move(line));
        start = end + 1;
    }
    if ((read.Header.Flags & PositionBigBoardFlag) && !ReadBoardLine(read.Lines, read.Header))
        read.Fault = PositionFault::Board;
    else
        read.Fault = CheckPosition(read);
    if (read.Fault != PositionFault::None) {
        position.Fault = read.Fault;
        static constexpr const char* reasons[] = {
            "", "the board does not hold one pusher and a goal for every box",
            "the counters do not agree with the stored steps",
            "the stored steps hold a character that is no step"};
        return fail(reasons[static_cast<int>(read.Fault)]);
    }
    position = std::move(read);
    return true;
}

PositionFault CheckPosition(const PositionFile& position)
{
    const TPositionHeader& header = position.Header;
    int pushers = 0;
    int boxes = 0;
    int goals = 0;
    for (const std::uint8_t code : header.Board) {
        // Floor, goal, box, pusher and their combinations; walls and the outer fill have none of those bits.
        if (code >= cell::Wall
                ? (code & 7) != 0
                : (code & (cell::BoxBit | cell::PusherBit)) == (cell::BoxBit | cell::PusherBit))
            return PositionFault::Board;
        pushers += (code & cell::PusherBit) != 0 && code < cell::Wall;
        boxes += (code & cell::BoxBit) != 0 && code < cell::Wall;
        goals += (code & cell::GoalBit) != 0 && code < cell::Wall;
    }
    if (pushers != 1 || boxes != goals)
        return PositionFault::Board;
    if (header.FormatMark == 0 || position.Lines.empty())
        return header.FormatMark != 0 && (header.MoveCount != 0 || header.PushCount != 0)
                   ? PositionFault::Counters
                   : PositionFault::None; // old files hold the board alone; their counters are not read
    const std::string& steps = position.Lines.front();
    if (steps.find_first_not_of("lurdLURD*") != std::string::npos)
        return PositionFault::Steps;
    // The stored words are the low 16 bits of the counters at some point of the steps (a redo tail may
    // follow).
    std::uint32_t capitals = 0;
    for (std::size_t k = 0;; ++k) {
        if ((k & 0xFFFF) == header.MoveCount && (capitals & 0xFFFF) == header.PushCount)
            return PositionFault::None;
        if (k == steps.size())
            break;
        capitals += steps[k] >= 'A' && steps[k] <= 'Z';
    }
    return PositionFault::Counters;
}

int PositionFaultText(PositionFault fault)
{
    switch (fault) {
    case PositionFault::Board: return 689;
    case PositionFault::Counters: return 690;
    case PositionFault::Steps: return 691;
    case PositionFault::None: break;
    }
    return 0;
}

TPositionHeader FillPositionHeader(Game& game)
{
    TPositionHeader header;
    header.Board = game.Board;
    header.Shape = game.Shape;
    // The steps are stored untransformed, so the board is too; every transform is its own inverse.
    const BoardShape& shape = game.Shape;
    switch (game.Orientation) {
    case 1: MirrorColumns(header.Board, shape, game.MaxCol, game.MaxRow, game.OddWidth != 0); break;
    case 2: FlipRows(header.Board, shape, game.MaxRow, game.OddHeight != 0); break;
    case 3:
        FlipRows(header.Board, shape, game.MaxRow, game.OddHeight != 0);
        MirrorColumns(header.Board, shape, game.MaxCol, game.OddHeight ? game.MaxRow : game.MaxRow - 1,
                      game.OddWidth != 0);
        break;
    default: break;
    }
    header.Flags = PositionFlags(game);
    header.FormatMark = 1;
    header.LevelNumber = game.LevelNumber;
    header.MoveCount = static_cast<std::uint16_t>(game.MoveCount & 0xFFFF);
    header.PushCount = static_cast<std::uint16_t>(game.PushCount & 0xFFFF);
    header.ElapsedDays = static_cast<double>(ClockElapsedNow(game)) / MsPerDay;
    return header;
}

std::string PositionText(const Game& game)
{
    std::string text;
    const auto add = [&text](std::string_view line) {
        text.append(line);
        text.append("\r\n");
    };
    add(game.MoveHistory);
    add(SourceLine(game));
    add(game.LevelTitle);
    add(game.LevelAuthor);
    add(game.LimitText);
    for (const auto& line : game.CommentLines)
        add(line);
    if (game.LevelNumber == 0 && game.HistoryLevel >= 1 && !game.ClipboardLevel && !game.CustomLevel &&
        game.ExternalLevel)
        add(std::string(PositionLevelMark) + " " + std::to_string(game.HistoryLevel));
    if (game.TagsActive) {
        std::string tags(PositionTagMark);
        for (int row = 0; row < game.Shape.Rows; ++row)
            for (int col = 0; col < game.Shape.Cols; ++col)
                if (const int tag = game.BoxTags[game.Idx(col, row)]; tag != 0)
                    tags += " " + std::to_string(col) + " " + std::to_string(row) + " " + std::to_string(tag);
        add(tags);
    }
    return text;
}

bool WritePosition(Game& game, const TPositionHeader& header, const fs::path& file)
{
    TPositionHeader written = header;
    written.Flags = PositionFlags(game);
    std::string text = EncodePositionHeader(written) + PositionText(game);
    if (const std::string board = BoardLine(written); !board.empty())
        text += board + "\r\n";
    std::string error;
    if (!WriteFileAtomically(file, text, error, {fs::path(game.ProgramFolder)})) {
        game.Ui().ShowErrorBox(error);
        return false;
    }
    if (!IsAutoload(file))
        game.DialogFolder = file.parent_path().string();
    return true;
}

std::pair<std::int32_t, std::int32_t> RecoverCounts(const std::string& history, std::uint16_t moves,
                                                    std::uint16_t pushes)
{
    std::pair<std::int32_t, std::int32_t> found{moves, pushes};
    std::int32_t capitals = 0;
    for (std::size_t k = 0;; ++k) {
        if ((k & 0xFFFF) == moves && (static_cast<std::uint32_t>(capitals) & 0xFFFF) == pushes)
            found = {static_cast<std::int32_t>(k), capitals};
        if (k == history.size())
            break;
        if (history[k] >= 'A' && history[k] <= 'Z')
            ++capitals;
    }
    return found;
}

bool PositionIsOnCollectionLevel(const fs::path& file, const std::string& levelFile, int collectionLevel)
{
    PositionFile position;
    std::string error;
    if (levelFile.empty() || collectionLevel < 1 || !ReadPositionFile(file, position, error) ||
        position.Lines.size() < 2 || position.Header.FormatMark == 0 || position.Header.LevelNumber != 0)
        return false;
    return position.Lines[1] == levelFile && CollectionLevelOf(position) == collectionLevel;
}

bool RestorePosition(Game& game, const fs::path& file)
{
    PositionFile position;
    std::string error;
    if (!ReadPositionFile(file, position, error)) {
        if (position.Fault != PositionFault::None)
            game.Ui().ShowMessageDialog(game.Ui().LoadText(688) + "\n" + file.string() + "\n\n" +
                                        game.Ui().LoadText(PositionFaultText(position.Fault)));
        else
            game.Ui().ShowErrorBox(error);
        return false;
    }
    Frontend& ui = game.Ui();
    const TPositionHeader& header = position.Header;
    const auto line = [&position](std::size_t i) {
        return i < position.Lines.size() ? position.Lines[i] : std::string();
    };
    const std::string history = line(0);
    const std::string source = line(1);
    const std::string title = line(2);
    const bool formatted = header.FormatMark != 0;
    const int level = formatted ? header.LevelNumber & 0xFF : 0;
    const bool clipboard = LowerCase(title) == "clipboard" || LowerCase(source) == "clipboard";

    if (game.LevelNumber != 0)
        game.PreviousBuiltInLevel = game.LevelNumber;
    game.ExternalLevel = 0;
    game.WallStyleOverride = -1;
    if (game.NumberedLevels) {
        game.BoxOrder.fill(0);
        game.GoalOrder.fill(0);
        game.BoxTags.fill(0);
        game.GoalTags.fill(0);
    }
    game.MoveHistory.clear();

    // The level the position was played on, when it can still be loaded.
    bool fileLoaded = false;
    const bool path = !source.empty() && !IsNumber(source) && LowerCase(source) != "clipboard";
    if (path) {
        game.DialogFolder = fs::path(source).parent_path().string();
        if (!clipboard && fs::path(source).is_absolute() && level == 0)
            fileLoaded = LoadSourceFile(game, source, CollectionLevelOf(position));
        game.CurrentLevelFile = source;
    }
    if (level != 0) {
        StartBuiltInLevel(game, level);
    }
    const bool started = level != 0 || fileLoaded;

    if (!started) {
        // A level without a source: its description comes from the position.
        game.LevelNumber = 0;
        // A level without a source: its description comes from the position, read as a level's is.
        LevelText level;
        level.Title = ShownAsUtf8(title);
        level.Author = ShownAsUtf8(line(3));
        SetLimitText(level, line(4));
        for (std::size_t i = 5; i < position.Lines.size(); ++i)
            if (!IsMarkedLine(position.Lines[i], PositionTagMark) &&
                !IsMarkedLine(position.Lines[i], PositionLevelMark) &&
                !IsMarkedLine(position.Lines[i], PositionBoardMark))
                AddCommentLine(level, position.Lines[i]);
        TakeLevelDescription(game, level);
        game.TagsActive = 0;
        game.TagsMustMatch = 0;
        game.ExternalLevel = clipboard ? 1 : 0;
        game.ClipboardLevel = clipboard ? 1 : 0;
        game.CustomLevel = clipboard ? 0 : 1;
        game.CollectionMode = 0;
        game.HistoryLevel = 0;
        ResetPlayForLevelStart(game);
        game.HistoryUnchanged = 1;
        ui.SetCaption(std::string(AppTitle) + game.PlayerSuffix);
        ui.SetRecordLine(formatted ? ui.LoadText(910) : file.filename().string());
    }

    const auto [moves, pushes] = formatted ? RecoverCounts(history, header.MoveCount, header.PushCount)
                                           : std::pair<std::int32_t, std::int32_t>{};
    bool replayed = false;
    if (started && formatted) {
        ReplayHistory(game, history, moves);
        replayed =
            game.MoveCount == moves && game.PushCount == pushes && SamePosition(game.Board, header.Board);
    }

    game.Shape = header.Shape;
    game.SizeMode = header.Flags & 7;
    game.OddWidth = (header.Flags >> 4) & 1;
    game.OddHeight = (header.Flags >> 5) & 1;
    const SizeLimits limits = LimitsForSizeMode(game.SizeMode, game.Shape);
    game.MaxCol = limits.MaxCol;
    game.MaxRow = limits.MaxRow;
    ui.UpdateBoardGeometry();
    if (!replayed) {
        // The board of the position is laid over whatever level could be loaded.
        game.Board = header.Board;
        game.MoveCount = moves;
        game.PushCount = pushes;
    }
    game.SourceBoard = game.Board;
    // Without counters the steps cannot be placed on the board, so none are kept.
    game.MoveHistory = formatted ? history : std::string();
    ClearSelectedBox(game);

    if (level != 0)
        ui.SetLevelPanel(BuiltInLevelPanelText(game, level));
    ClockStartFrom(game, formatted && std::isfinite(header.ElapsedDays) && header.ElapsedDays > 0 &&
                                 header.ElapsedDays < MaxElapsedDays
                             ? std::llround(header.ElapsedDays * MsPerDay)
                             : 0);

    if (level != 0) {
        game.WallStyle = (level + 2) % 5;
        SetBackToBuiltInEnabled(game, false);
    } else {
        ChooseWallStyle(game);
        SetBackToBuiltInEnabled(game, true);
    }
    ShowCounters(game);

    // The replay moved the numbers with their boxes; otherwise they come from the orders and the tag line.
    if (game.NumberedLevels && !replayed) {
        AssignTags(game);
        for (std::size_t i = 5; i < position.Lines.size(); ++i)
            if (position.Lines[i].rfind(PositionTagMark, 0) == 0)
                game.BoxTags = ReadTagLine(position.Lines[i], game.Shape);
    }

    RedrawWholeBoard(game);
    if (!started)
        game.StartBoard = game.Board;
    RefreshUndoRedoControls(game);

    if (!IsAutoload(file)) {
        if (fileLoaded)
            ScanCurrentLevelFolder(game);
        else
            ScanLevelFolder(game, file.parent_path().string(), file.filename().string());
    }
    ShowRecordLine(game);
    ui.CommandsChanged();
    return true;
}

FileDialogRequest PositionDialogRequest(Game& game, bool save)
{
    Frontend& ui = game.Ui();
    FileDialogRequest request;
    request.Save = save;
    request.Title = ui.LoadText(save ? 925 : 927);
    request.Filter = ui.LoadText(926) + " (XBP) (*.xbp);;" + ui.LoadText(920) + " (*.*) (*)";
    request.Folder = game.DialogFolder;
    request.DefaultSuffix = "xbp";
    return request;
}

void SavePositionCommand(Game& game)
{
    const TPositionHeader header = FillPositionHeader(game);
    std::string name = game.Ui().AskFileName(PositionDialogRequest(game, true));
    if (name.empty())
        return;
    if (!fs::path(name).has_extension())
        name += ".xbp";
    WritePosition(game, header, name);
}

void RestorePositionCommand(Game& game)
{
    const std::string name = game.Ui().AskFileName(PositionDialogRequest(game, false));
    if (!name.empty())
        RestorePosition(game, name);
    ResetBookmarks(game);
}

fs::path AutoloadPath(const fs::path& programFolder)
{
    return programFolder / AutoloadFileName;
}

bool WriteAutoload(Game& game, const fs::path& programFolder)
{
    return WritePosition(game, FillPositionHeader(game), AutoloadPath(programFolder));
}

bool RestoreAutoload(Game& game, const fs::path& programFolder)
{
    return RestorePosition(game, AutoloadPath(programFolder));
}

} // namespace quaderon
