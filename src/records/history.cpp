#include "records/history.h"

#include "core/text_util.h"
#include "records/records.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <locale>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

namespace quaderon {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t RecordBytes = HisRecordSize;
constexpr std::size_t FileBytes = RecordBytes * HisRecordCount;
constexpr char Filler = '-';
// No history comes near this; a larger file is damaged or not ours.
constexpr std::uintmax_t MaxHistoryFileBytes = 64u * 1024u * 1024u;

bool IsMarkedSolved(std::uint8_t mark)
{
    return mark == '1' || mark == 1;
}

char LevelByte(int level)
{
    return static_cast<char>(level + 48);
}

std::size_t RecordOffset(int level, SolutionCategory category)
{
    const int index = category == SolutionCategory::ByMoves ? level - 1 : level + BuiltInLevelCount - 1;
    return static_cast<std::size_t>(index) * RecordBytes;
}

std::string SystemError(const fs::path& file, int err)
{
    return FileErrorText(file, err);
}

// Reads at most `limit` bytes of a regular file; false with `error` set when the file cannot be read.
bool ReadFileBytes(const fs::path& file, std::string& bytes, std::string& error,
                   std::size_t limit = static_cast<std::size_t>(-1))
{
    RegularFile in;
    const RegularFile::Status status = in.Open(file);
    if (status != RegularFile::Status::Open) {
        error = status == RegularFile::Status::Missing ? SystemError(file, ENOENT) : in.Error();
        return false;
    }
    const bool read = limit == static_cast<std::size_t>(-1) ? in.ReadAll(bytes, MaxHistoryFileBytes)
                                                            : in.ReadAt(0, limit, bytes);
    if (!read)
        error = in.Error();
    return read;
}

// Lines ended by CR LF or LF; a last line without an end counts too.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// The one record of an .xht file: best by moves, best by pushes, the first-solution line.
struct LevelHistoryLines {
    std::string ByMoves;
    std::string ByPushes;
    std::optional<std::string> FirstLine; // the last line after line 2
};

enum class XhtRead { Missing, Read, Failed };

XhtRead ReadXht(const fs::path& file, LevelHistoryLines& out, std::string& error)
{
    std::string text;
    const ReadResult read = ReadRegularFile(file, MaxHistoryFileBytes, text, error);
    if (read != ReadResult::Read)
        return read == ReadResult::Missing ? XhtRead::Missing : XhtRead::Failed;
    const auto lines = SplitLines(text);
    out = {};
    if (!lines.empty())
        out.ByMoves = lines[0];
    if (lines.size() > 1)
        out.ByPushes = lines[1];
    if (lines.size() > 2)
        out.FirstLine = lines.back();
    return XhtRead::Read;
}

// The counts of one quaderon.his record of level n: only a record marked with its level holds a solution.
TScorePair CountRecord(const std::string& record, int level, const fs::path& sideFile,
                       SolutionCategory category)
{
    if (record.size() < RecordBytes || record[0] != LevelByte(level))
        return {0, 0};
    if (record[1] == 'x') {
        LevelHistoryLines lines;
        std::string error;
        if (ReadXht(sideFile, lines, error) != XhtRead::Read)
            return {0, 0}; // a missing side file counts as unsolved; the next solve writes it again
        return CountSolution(category == SolutionCategory::ByMoves ? lines.ByMoves : lines.ByPushes);
    }
    std::int32_t moves = 0;
    std::int32_t pushes = 0;
    for (std::size_t i = 1; i < RecordBytes - 1; ++i) {
        const char c = record[i];
        if (c == '-' || c == '.')
            return {moves, pushes};
        ++moves;
        if (c >= 'A' && c <= 'Z')
            ++pushes;
    }
    return {OverlongCount, OverlongCount};
}

// A file of fewer than 160 records holds two equal halves (by moves, then by pushes) from a version with
// fewer levels; an odd count is a cut-off by-pushes half. Both halves are moved to their places.
std::string CompleteShortHistory(const std::string& bytes, std::size_t records)
{
    std::string image(FileBytes, Filler);
    const std::size_t byMoves = (records + 1) / 2;
    const std::size_t byPushes = records - byMoves;
    image.replace(0, byMoves * RecordBytes, bytes, 0, byMoves * RecordBytes);
    image.replace(BuiltInLevelCount * RecordBytes, byPushes * RecordBytes, bytes, byMoves * RecordBytes,
                  byPushes * RecordBytes);
    return image;
}

std::string BuildRecord(int level, const std::string& solution)
{
    std::string record(RecordBytes, Filler);
    record[0] = LevelByte(level);
    if (solution.size() > static_cast<std::size_t>(InlineSolutionLimit))
        record[1] = 'x';
    else
        record.replace(1, solution.size(), solution);
    return record;
}

bool EnsureFolder(Game& game, const fs::path& folder)
{
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return true;
    fs::create_directories(folder, ec);
    if (!ec && fs::is_directory(folder, ec))
        return true;
    game.Ui().ShowErrorBox(HistoryFolderError);
    return false;
}

std::string FirstSolutionLine(Game& game, const std::string& today)
{
    return "\\\\" + today + "\\" + std::to_string(game.MoveCount) + " - " + std::to_string(game.PushCount) +
           "\\" + ClockText(game);
}

} // namespace

TScorePair CountSolution(std::string_view text)
{
    std::int32_t pushes = 0;
    for (char c : text) {
        if (c == '-' || c == '.')
            break;
        if (c >= 'A' && c <= 'Z')
            ++pushes;
    }
    return {static_cast<std::int32_t>(text.size()), pushes};
}

std::string SolFolderFor(const std::string& playerName)
{
    std::string name;
    for (char c : playerName) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 32 || u == 127)
            continue;
        name += c;
    }
    return name.empty() ? std::string() : "sol_" + name + "/";
}

fs::path PlayerHistoryFolder(const Game& game, const fs::path& programFolder)
{
    if (game.SolFolder.empty())
        return programFolder;
    std::string folder = game.SolFolder;
    if (folder.back() == '/')
        folder.pop_back();
    return programFolder / folder;
}

fs::path SideFileName(const Game& game, const fs::path& programFolder, int level)
{
    return PlayerHistoryFolder(game, programFolder) / ("int" + std::to_string(level) + ".xht");
}

fs::path LevelHistoryName(const Game& game, const fs::path& programFolder)
{
    if (game.CurrentLevelFile.empty())
        return {}; // a level without a file of its own keeps no history
    const fs::path levelFile(game.CurrentLevelFile);
    fs::path folder = levelFile.parent_path();
    if (folder.empty())
        folder = programFolder;
    if (!game.SolFolder.empty())
        folder /= game.SolFolder.substr(0, game.SolFolder.size() - 1);
    const std::string name = levelFile.filename().string();
    if (LowerCase(name).find("screen.") != std::string::npos)
        return folder / (name + ".xht");
    return folder / levelFile.filename().replace_extension(".xht");
}

void LoadPlayerHistory(Game& game, const fs::path& programFolder, const std::string& playerName)
{
    game.SolFolder = SolFolderFor(playerName);
    const fs::path his = PlayerHistoryFolder(game, programFolder) / HisFileBaseName;
    game.HisFileName = his.string();

    std::error_code ec;
    const auto status = fs::status(his, ec);
    if (!fs::exists(status)) {
        game.SolvedMarks.fill(0);
        for (int n = 1; n <= BuiltInLevelCount; ++n) {
            game.BestByMoves[n] = {0, 0};
            game.BestByPushes[n] = {0, 0};
        }
        return;
    }

    std::string bytes;
    std::string error;
    if (fs::is_directory(status)) {
        game.Ui().ShowErrorBox(SystemError(his, EISDIR));
        return;
    }
    if (!ReadFileBytes(his, bytes, error, FileBytes)) {
        game.Ui().ShowErrorBox(error);
        return;
    }
    const std::size_t records = bytes.size() / RecordBytes;
    if (records < static_cast<std::size_t>(HisRecordCount)) {
        bytes = CompleteShortHistory(bytes, records);
        // The completed records are used even when they cannot be stored; the old file then stays.
        if (!WriteFileAtomically(his, bytes, error))
            game.Ui().ShowErrorBox(error);
    }

    std::array<TScorePair, BuiltInLevelCount + 1> byMoves{};
    std::array<TScorePair, BuiltInLevelCount + 1> byPushes{};
    std::array<std::uint8_t, BuiltInLevelCount + 1> marks{};
    for (int n = 1; n <= BuiltInLevelCount; ++n) {
        const fs::path side = SideFileName(game, programFolder, n);
        const std::string movesRecord = bytes.substr(RecordOffset(n, SolutionCategory::ByMoves), RecordBytes);
        const std::string pushesRecord =
            bytes.substr(RecordOffset(n, SolutionCategory::ByPushes), RecordBytes);
        byMoves[n] = CountRecord(movesRecord, n, side, SolutionCategory::ByMoves);
        byPushes[n] = CountRecord(pushesRecord, n, side, SolutionCategory::ByPushes);
        marks[n] = movesRecord[0] == LevelByte(n) ? '1' : 0;
    }
    for (int n = 1; n <= BuiltInLevelCount; ++n) {
        game.BestByMoves[n] = byMoves[n];
        game.BestByPushes[n] = byPushes[n];
        game.SolvedMarks[n] = marks[n];
    }
}

void UpdateBestScores(Game& game, int slot, std::int32_t moves, std::int32_t pushes)
{
    if (slot < 0 || slot > BuiltInLevelCount)
        return;
    if (slot == 0 && (game.ExternalLevel || game.CollectionMode || game.ClipboardLevel)) {
        game.BestByMoves[0] = {game.ExtScores[0], game.ExtScores[1]};
        game.BestByPushes[0] = {game.ExtScores[2], game.ExtScores[3]};
    }
    game.PreviousByMoves = game.BestByMoves[slot];
    game.PreviousByPushes = game.BestByPushes[slot];

    const auto [m1, p1] = game.BestByMoves[slot];
    const auto [m2, p2] = game.BestByPushes[slot];
    game.BestMovesImproved = m1 == 0 || moves < m1 || (moves == m1 && (pushes < p2 || pushes < p1));
    if (game.BestMovesImproved)
        game.BestByMoves[slot] = {moves, pushes};
    game.BestPushesImproved = m2 == 0 || pushes < p2 || (pushes == p2 && moves < m2);
    if (game.BestPushesImproved)
        game.BestByPushes[slot] = {moves, pushes};

    if (game.BestMovesImproved || game.BestPushesImproved) {
        game.NewRecord = 1;
        game.HistoryUnchanged = 0;
    }
    if (slot > 0 && !IsMarkedSolved(game.SolvedMarks[slot]))
        game.HistoryUnchanged = 0;
}

bool WriteLevelHistory(Game& game, const fs::path& target, const std::string& today)
{
    LevelHistoryLines lines;
    std::string error;
    const XhtRead read = ReadXht(target, lines, error);
    if (read == XhtRead::Failed) {
        game.Ui().ShowErrorBox(error);
        return false;
    }
    if (game.BestMovesImproved)
        lines.ByMoves = game.MoveHistory;
    if (game.BestPushesImproved)
        lines.ByPushes = game.MoveHistory;
    std::string third;
    if (read == XhtRead::Missing)
        third = FirstSolutionLine(game, today);
    else
        third = lines.FirstLine.value_or(std::string());

    const std::string text = lines.ByMoves + "\r\n" + lines.ByPushes + "\r\n" + third + "\r\n";
    if (!WriteFileAtomically(target, text, error)) {
        game.Ui().ShowErrorBox(error);
        return false;
    }
    return true;
}

bool WriteLevelFileHistory(Game& game, const fs::path& programFolder, const std::string& today)
{
    if (game.HistoryUnchanged || game.ClipboardLevel)
        return false;
    const fs::path target = LevelHistoryName(game, programFolder);
    if (target.empty() || !EnsureFolder(game, target.parent_path()))
        return false;
    return WriteLevelHistory(game, target, today);
}

bool WriteBuiltinHistory(Game& game, const fs::path& programFolder, int level, const std::string& today)
{
    if (game.HistoryUnchanged || game.ClipboardLevel || level < 1 || level > BuiltInLevelCount)
        return false;
    const fs::path folder = PlayerHistoryFolder(game, programFolder);
    const fs::path his = folder / HisFileBaseName;

    std::string image;
    std::string error;
    std::error_code ec;
    if (fs::exists(fs::status(his, ec))) {
        if (!ReadFileBytes(his, image, error)) {
            game.Ui().ShowErrorBox(error);
            return false;
        }
    } else if (!EnsureFolder(game, folder)) {
        return false;
    }
    if (image.size() < FileBytes)
        image.resize(FileBytes, Filler); // the file is never shortened, only completed

    const std::string& solution = game.MoveHistory;
    const bool improved = game.BestMovesImproved || game.BestPushesImproved;
    // The side file goes first, so a record marked "x" never points to a side file that was not written.
    if (improved && solution.size() > static_cast<std::size_t>(InlineSolutionLimit) &&
        !WriteLevelHistory(game, SideFileName(game, programFolder, level), today))
        return false;

    const std::string record = BuildRecord(level, solution);
    if (game.BestMovesImproved)
        image.replace(RecordOffset(level, SolutionCategory::ByMoves), RecordBytes, record);
    if (game.BestPushesImproved)
        image.replace(RecordOffset(level, SolutionCategory::ByPushes), RecordBytes, record);
    if (!WriteFileAtomically(his, image, error)) {
        game.Ui().ShowErrorBox(error);
        return false;
    }
    game.SolvedMarks[level] = '1';
    return true;
}

bool ReadLevelHistory(Game& game, const fs::path& programFolder)
{
    game.ExtScores.fill(0);
    game.FirstSolutionInfo = "n/a";
    LevelHistoryLines lines;
    std::string error;
    const XhtRead read = ReadXht(LevelHistoryName(game, programFolder), lines, error);
    if (read != XhtRead::Read)
        return read == XhtRead::Missing;
    const TScorePair byMoves = CountSolution(lines.ByMoves);
    const TScorePair byPushes = CountSolution(lines.ByPushes);
    game.ExtScores = {byMoves.first, byMoves.second, byPushes.first, byPushes.second};
    if (lines.FirstLine && !lines.FirstLine->empty() &&
        ((*lines.FirstLine)[0] == '\\' || std::isdigit(static_cast<unsigned char>((*lines.FirstLine)[0]))))
        game.FirstSolutionInfo = *lines.FirstLine;
    return true;
}

std::string ReadHistoryRecord(const Game& game, const fs::path& programFolder, int level,
                              SolutionCategory category)
{
    if (level < 1 || level > BuiltInLevelCount)
        return {};
    RegularFile in;
    std::string record;
    if (in.Open(PlayerHistoryFolder(game, programFolder) / HisFileBaseName) != RegularFile::Status::Open ||
        !in.ReadAt(RecordOffset(level, category), RecordBytes, record) || record.size() != RecordBytes)
        return {};
    return record;
}

TScorePair CountHistoryRecord(const std::string& record, int level, const fs::path& sideFile,
                              SolutionCategory category)
{
    return CountRecord(record, level, sideFile, category);
}

std::string ReadStoredSolution(const Game& game, const fs::path& programFolder, int level,
                               SolutionCategory category)
{
    LevelHistoryLines lines;
    std::string error;
    if (level == 0) {
        if (ReadXht(LevelHistoryName(game, programFolder), lines, error) != XhtRead::Read)
            return {};
        return category == SolutionCategory::ByMoves ? lines.ByMoves : lines.ByPushes;
    }
    const std::string record = ReadHistoryRecord(game, programFolder, level, category);
    if (record.empty() || record[0] != LevelByte(level))
        return {};
    if (record[1] == 'x') {
        if (ReadXht(SideFileName(game, programFolder, level), lines, error) != XhtRead::Read)
            return {};
        return category == SolutionCategory::ByMoves ? lines.ByMoves : lines.ByPushes;
    }
    std::size_t end = 1;
    while (end < record.size() && static_cast<unsigned char>(record[end]) >= 'A')
        ++end;
    return record.substr(1, end - 1);
}

std::string TodayShortDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream text;
    try {
        text.imbue(std::locale(""));
    } catch (const std::exception&) {
        // an unknown locale in the environment: the classic format
    }
    text << std::put_time(&local, "%x");
    return text.str();
}

HistoryRecorder::HistoryRecorder(fs::path programFolder) : programFolder_(std::move(programFolder)) {}

void HistoryRecorder::UpdateBestScores(Game& game, int slot, std::int32_t moves, std::int32_t pushes)
{
    quaderon::UpdateBestScores(game, slot, moves, pushes);
}

void HistoryRecorder::WriteBuiltinHistory(Game& game, int level)
{
    quaderon::WriteBuiltinHistory(game, programFolder_, level, Today());
}

void HistoryRecorder::ShowRecordsPanel(Game& game)
{
    quaderon::ShowRecordsPanel(game);
}

void HistoryRecorder::WriteLevelHistory(Game& game)
{
    WriteLevelFileHistory(game, programFolder_, Today());
}

} // namespace quaderon
