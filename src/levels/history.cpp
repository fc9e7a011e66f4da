// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/history.h"

#include "core/orientation.h"
#include "core/text_util.h"
#include "core/trial_play.h"
#include "levels/scores.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iomanip>
#include <locale>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace quaderon {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t RecordBytes = HisRecordSize;
constexpr std::size_t FileBytes = RecordBytes * HisRecordCount;
// Pads the unused end of a record. CountRecord stops at this character, so it must never be one
// that can stand for a move.
constexpr char Filler = '-';
// No history comes near this; a larger file is damaged or not ours.
constexpr std::uintmax_t MaxHistoryFileBytes = 64u * 1024u * 1024u;

// Accepts the character '1', which this code writes into SolvedMarks, as well as the plain number
// 1.
bool IsMarkedSolved(std::uint8_t mark)
{
    return mark == '1' || mark == 1;
}

// The first byte of a used record: level 1 gives '1', level 10 gives ':' (58). Reader and writer
// both go through this function, so the mark stays comparable even where the sum no longer fits a
// signed char.
char LevelByte(int level)
{
    return static_cast<char>(level + 48);
}

// The by-moves records of all built-in levels come first, then the by-pushes records in the same
// order. Level 1 has index 0 by moves and index BuiltInLevelCount by pushes. The level must be at
// least 1, since 0 by moves would give a negative index and a huge offset.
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
    // Without a limit the whole file is wanted and one above MaxHistoryFileBytes is refused; with
    // a limit only the start is read. The caller has to check the size it got, as
    // LoadPlayerHistory does by counting records.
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
    // A line end at the very end of the text adds no empty line, but an empty line in the middle
    // is kept: "luR", an empty line and "x" give three entries. That keeps the by-pushes solution
    // at index 1 when no by-moves solution is stored.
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

// The one record of an .xht file: best by moves, best by pushes, the solver's solution, the first-solution
// line.
struct LevelHistoryLines {
    std::string ByMoves;
    std::string ByPushes;
    std::string BySolver;
    std::optional<std::string> FirstLine; // the last line after line 2 that is not the solver's
    bool Damaged = false;                 // more lines than these
    std::string Bytes;
};

bool IsSolverLine(const std::string& line)
{
    return line.compare(0, std::strlen(SolverLineMark), SolverLineMark) == 0;
}

XhtRead ReadXht(const fs::path& file, LevelHistoryLines& out, std::string& error)
{
    std::string text;
    const ReadResult read = ReadRegularFile(file, MaxHistoryFileBytes, text, error);
    if (read != ReadResult::Read)
        return read == ReadResult::Missing ? XhtRead::Missing : XhtRead::Failed;
    const auto lines = SplitLines(text);
    out = {};
    out.Bytes = std::move(text);
    if (!lines.empty())
        out.ByMoves = lines[0];
    if (lines.size() > 1)
        out.ByPushes = lines[1];
    // After line 2: at most one line of the solver's and the first-solution line; of more, the last wins.
    std::size_t solverLines = 0;
    std::size_t otherLines = 0;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        if (IsSolverLine(lines[i])) {
            out.BySolver = lines[i].substr(std::strlen(SolverLineMark));
            ++solverLines;
        } else {
            out.FirstLine = lines[i];
            ++otherLines;
        }
    }
    out.Damaged = solverLines > 1 || otherLines > 1;
    return XhtRead::Read;
}

// The counts of one quaderon.his record of level n: only a record marked with its level holds a solution.
TScorePair CountRecord(const std::string& record, int level, const fs::path& sideFile,
                       SolutionCategory category)
{
    // An unused record starts with the filler and so fails the comparison with the level byte. The
    // size test comes first because the code below indexes up to RecordBytes.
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
    // Each character up to the filler is a move and each capital also a push: a level 1 record
    // "1luR--" gives 3 moves and 1 push. The last byte of the record is not looked at.
    for (std::size_t i = 1; i < RecordBytes - 1; ++i) {
        const char c = record[i];
        if (c == '-' || c == '.')
            return {moves, pushes};
        ++moves;
        if (c >= 'A' && c <= 'Z')
            ++pushes;
    }
    // No end mark was found, so the length is unknown and the record gets the fixed overlong
    // counts instead of a wrong number.
    return {OverlongCount, OverlongCount};
}

// A file of fewer than 160 records holds two equal halves (by moves, then by pushes) from a version with
// fewer levels; an odd count is a cut-off by-pushes half. Both halves are moved to their places.
std::string CompleteShortHistory(const std::string& bytes, std::size_t records)
{
    std::string image(FileBytes, Filler);
    // With 5 records the first 3 are by moves and the last 2 by pushes; the latter move to index
    // BuiltInLevelCount and on. All other places stay filler, which reads as unsolved. `records`
    // counts whole records only, so a partial one at the end is dropped.
    const std::size_t byMoves = (records + 1) / 2;
    const std::size_t byPushes = records - byMoves;
    image.replace(0, byMoves * RecordBytes, bytes, 0, byMoves * RecordBytes);
    image.replace(BuiltInLevelCount * RecordBytes, byPushes * RecordBytes, bytes, byMoves * RecordBytes,
                  byPushes * RecordBytes);
    return image;
}

// Gives exactly RecordBytes bytes as long as InlineSolutionLimit leaves room after the level byte.
// A longer solution leaves only the 'x' mark, so its side file has to be written separately.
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
    // A link is not made into a folder: the writer decides whether it may follow it, and says why not.
    if (fs::is_directory(folder, ec) || fs::is_symlink(fs::symlink_status(folder, ec)))
        return true;
    fs::create_directories(folder, ec);
    if (!ec && fs::is_directory(folder, ec))
        return true;
    game.Ui().ShowErrorBox(HistoryFolderError);
    return false;
}

// For 97 moves and 13 pushes the line is two backslashes, the date, a backslash, "97 - 13", a
// backslash and the clock text. The leading backslash is one of the two starts that
// ApplyLevelRecord accepts.
std::string FirstSolutionLine(Game& game, const std::string& today)
{
    return "\\\\" + today + "\\" + std::to_string(game.MoveCount) + " - " + std::to_string(game.PushCount) +
           "\\" + ClockText(game);
}

} // namespace

// The number of moves is the length of the whole text and pushes are its capitals: "luR" gives 3
// and 1. An empty text gives 0 and 0, which the callers take as no solution.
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

// Drops path separators and control characters, so the result is one folder name: "a/b" becomes
// "sol_ab/". Bytes above 127 stay, which keeps UTF-8 names whole. A name with nothing left gives
// an empty string, and the history then lies in the program folder itself.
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
    // The slash at the end is removed because a path that ends in one has an empty last part,
    // which would change what filename() and parent_path() return.
    std::string folder = game.SolFolder;
    if (folder.back() == '/')
        folder.pop_back();
    return programFolder / folder;
}

fs::path SideFileName(const Game& game, const fs::path& programFolder, int level)
{
    return PlayerHistoryFolder(game, programFolder) / ("int" + std::to_string(level) + ".xht");
}

// For "screen.12" the number looks like an extension, and replacing it would give every numbered
// level the same "screen.xht"; so ".xht" is appended instead. Any other name swaps its extension,
// and a collection level goes before the last four characters: level 3 of "set.xsc" gives
// "set.3.xht".
std::string LevelHistoryFileName(const std::string& levelFileName, int collectionLevel)
{
    std::string name = LowerCase(levelFileName).find("screen.") != std::string::npos
                           ? levelFileName + ".xht"
                           : fs::path(levelFileName).replace_extension(".xht").string();
    if (collectionLevel >= 1)
        name.insert(name.size() - 4, "." + std::to_string(collectionLevel));
    return name;
}

// Repeats the full path of the level folder below "levels" of the program folder, so /data/a
// becomes levels/data/a there. Using the whole path keeps level folders of the same name apart.
fs::path MirrorFolder(const fs::path& programFolder, const fs::path& levelFolder)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(levelFolder, ec);
    if (ec)
        absolute = levelFolder;
    // Only plain names below "levels": no root, no "." or "..", so the mirror stays inside the program
    // folder.
    fs::path mirror = programFolder / "levels";
    for (const auto& part : absolute.lexically_normal().relative_path())
        if (!part.empty() && part != "." && part != "..")
            mirror /= part;
    return mirror;
}

// Making a file in a folder takes both write and search permission, hence the two flags. A folder
// that does not exist counts as not writable.
bool FolderWritable(const fs::path& folder)
{
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

fs::path WithSolFolder(fs::path folder, const std::string& solFolder)
{
    std::string sub = solFolder;
    while (!sub.empty() && sub.back() == '/')
        sub.pop_back();
    if (!sub.empty())
        folder /= sub;
    return folder;
}

LevelHistoryFiles HistoryFilesFor(const Game& game, const fs::path& programFolder,
                                  const std::string& levelFile, int collectionLevel,
                                  const std::string& solFolder)
{
    LevelHistoryFiles files;
    if (levelFile.empty())
        return files; // a level without a file of its own keeps no history
    const fs::path file(levelFile);
    fs::path folder = file.parent_path();
    if (folder.empty())
        folder = programFolder;
    const fs::path beside = WithSolFolder(folder, solFolder);
    // The player's folder decides when it is there already; else the level folder, where it would be made.
    std::error_code ec;
    const std::string asked = (fs::is_directory(beside, ec) ? beside : folder).string();
    const bool writable = game.FolderWritableCheck ? game.FolderWritableCheck(asked) : FolderWritable(asked);
    const fs::path home = writable ? beside : WithSolFolder(MirrorFolder(programFolder, folder), solFolder);

    const std::string name = file.filename().string();
    files.Target = home / LevelHistoryFileName(name, collectionLevel);
    files.Base = writable ? folder : MirrorFolder(programFolder, folder);
    files.Sources.push_back(files.Target);
    if (!writable)
        files.Sources.push_back(beside / LevelHistoryFileName(name, collectionLevel));
    if (collectionLevel == 1) {
        files.Shared.push_back(home / LevelHistoryFileName(name, 0));
        if (!writable)
            files.Shared.push_back(beside / LevelHistoryFileName(name, 0));
    }
    return files;
}

LevelHistoryFiles CurrentHistoryFiles(const Game& game, const fs::path& programFolder)
{
    return HistoryFilesFor(game, programFolder, game.CurrentLevelFile, game.HistoryLevel, game.SolFolder);
}

fs::path LevelHistoryName(const Game& game, const fs::path& programFolder)
{
    return CurrentHistoryFiles(game, programFolder).Target;
}

XhtRead LoadLevelRecord(const LevelHistoryFiles& files, LevelRecord& record, std::string& error)
{
    record = {};
    const auto take = [&](const fs::path& file, bool shared) {
        LevelHistoryLines lines;
        const XhtRead read = ReadXht(file, lines, error);
        if (read != XhtRead::Read)
            return read;
        record.ByMoves = std::move(lines.ByMoves);
        record.ByPushes = std::move(lines.ByPushes);
        record.BySolver = std::move(lines.BySolver);
        record.FirstLine = std::move(lines.FirstLine);
        record.File = file;
        record.FromShared = shared;
        record.Damaged = lines.Damaged;
        record.Bytes = std::move(lines.Bytes);
        return read;
    };
    for (const auto& file : files.Sources)
        if (const XhtRead read = take(file, false); read != XhtRead::Missing)
            return read;
    for (const auto& file : files.Shared) {
        const XhtRead read = take(file, true);
        // An old shared file that cannot be read is no record of this level.
        if (read == XhtRead::Read)
            return read;
    }
    record = {};
    return XhtRead::Missing;
}

void CheckLevelRecord(const Game& game, LevelRecord& record)
{
    if (record.File.empty())
        return;
    const auto check = [&](std::string& line) {
        if (line.empty())
            return true;
        // A walk written as a push or the other way round would make the counts wrong.
        const TrialPlay play = PlayFromStart(game, line, false);
        if (!play.Blocked && play.CaseAsWritten && play.Solved)
            return true;
        line.clear();
        return false;
    };
    const bool byMovesSolves = check(record.ByMoves);
    if (record.FromShared && (!byMovesSolves || record.ByMoves.empty())) {
        record = {}; // another level's record
        return;
    }
    if (!byMovesSolves)
        record.Damaged = true;
    if (!check(record.ByPushes))
        record.Damaged = true;
    if (!check(record.BySolver))
        record.Damaged = true;
    if (record.ByMoves.empty() && record.ByPushes.empty())
        record.FirstLine.reset(); // nothing solved: the next solve is the first
}

XhtRead ReadCurrentLevelRecord(const Game& game, const fs::path& programFolder, LevelRecord& record,
                               std::string& error)
{
    const XhtRead read = LoadLevelRecord(CurrentHistoryFiles(game, programFolder), record, error);
    // The result stays Read even when the check empties a shared record. Callers then see empty
    // solutions and an empty File, the same as for a level never solved.
    if (read == XhtRead::Read)
        CheckLevelRecord(game, record);
    return read;
}

void ApplyLevelRecord(Game& game, const LevelRecord& record)
{
    const TScorePair byMoves = CountSolution(record.ByMoves);
    const TScorePair byPushes = CountSolution(record.ByPushes);
    // The order is moves and pushes of the by-moves best, then moves and pushes of the by-pushes
    // best. UpdateBestScores reads the four values by these positions.
    game.ExtScores = {byMoves.first, byMoves.second, byPushes.first, byPushes.second};
    game.FirstSolutionInfo = "n/a";
    const auto& first = record.FirstLine;
    // Only a line that starts with a backslash or a digit is shown as first-solution text;
    // anything else leaves "n/a".
    if (first && !first->empty() &&
        ((*first)[0] == '\\' || std::isdigit(static_cast<unsigned char>((*first)[0]))))
        game.FirstSolutionInfo = *first;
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
        if (!WriteFileAtomically(his, bytes, error, {programFolder}))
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

// Slot 0 stands for a level that is not built in, the others for the built-in level of that
// number. Sets the improved flags that the writers use and keeps the old bests in PreviousByMoves
// and PreviousByPushes, from which HistoryRecorder restores them after a failed write.
void UpdateBestScores(Game& game, int slot, std::int32_t moves, std::int32_t pushes)
{
    if (slot < 0 || slot > BuiltInLevelCount)
        return;
    // ExtScores hold the stored bests of a level that is not built in (0 for one without a history file).
    if (slot == 0 && (game.ExternalLevel || game.CollectionMode || game.ClipboardLevel || game.CustomLevel)) {
        game.BestByMoves[0] = {game.ExtScores[0], game.ExtScores[1]};
        game.BestByPushes[0] = {game.ExtScores[2], game.ExtScores[3]};
    }
    game.PreviousByMoves = game.BestByMoves[slot];
    game.PreviousByPushes = game.BestByPushes[slot];

    // These are copies, so the by-pushes test below still compares with the old bests after the
    // by-moves entry was replaced.
    const auto [m1, p1] = game.BestByMoves[slot];
    const auto [m2, p2] = game.BestByPushes[slot];
    // A stored count of 0 means no solution yet, so any solve wins. On equal moves, fewer pushes
    // decide: with bests of 100/20 by moves and 110/15 by pushes, a solve of 100/18 replaces the
    // first, as 18 is below 20, and leaves the second, as 18 is not below 15.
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
    // A built-in level without a solved mark must be written even if neither best improved, or its
    // mark would never be set.
    if (slot > 0 && !IsMarkedSolved(game.SolvedMarks[slot]))
        game.HistoryUnchanged = 0;
}

namespace {

std::string SolutionInPlay(const Game& game)
{
    return game.MoveHistory.substr(0, static_cast<std::size_t>(std::max(0, game.MoveCount)));
}

// Lines 1 and 2, the solver's line when there is one, and the first-solution line when there is one. The
// solver's line sits before the first-solution line, so a reader that takes the last line as the first
// solution still finds it; it starts with neither "\\" nor a digit, so a reader that finds no other line
// after line 2 shows "n/a"; and lines 1 and 2, the only ones counted as records, never hold it.
std::string HistoryText(const std::string& byMoves, const std::string& byPushes, const std::string& bySolver,
                        const std::optional<std::string>& firstLine)
{
    std::string text = byMoves + "\r\n" + byPushes + "\r\n";
    if (!bySolver.empty())
        text += SolverLineMark + bySolver + "\r\n";
    if (firstLine)
        text += *firstLine + "\r\n";
    return text;
}

// The text of a history file: `stored` with the game's solution where the flags say it is better; a file
// that held no record gets the first-solution line of this solve.
std::string MergedHistoryText(Game& game, const LevelRecord& stored, bool movesImproved, bool pushesImproved,
                              const std::string& today)
{
    const std::string solution = SolutionInPlay(game);
    const std::string byMoves = movesImproved ? solution : stored.ByMoves;
    const std::string byPushes = pushesImproved ? solution : stored.ByPushes;
    const bool hadRecord = !stored.File.empty() && stored.FirstLine.has_value();
    const std::string third = hadRecord ? *stored.FirstLine : FirstSolutionLine(game, today);
    return HistoryText(byMoves, byPushes, stored.BySolver, third);
}

// `stored` with the game's solution as the solver's; the records and the first-solution line stay.
std::string SolverHistoryText(const Game& game, const LevelRecord& stored)
{
    const bool hadRecord = !stored.File.empty() && stored.FirstLine.has_value();
    return HistoryText(stored.ByMoves, stored.ByPushes, SolutionInPlay(game),
                       hadRecord ? stored.FirstLine : std::nullopt);
}

// Writes `text` to `target`; a damaged file in that place is kept as <target>.bak first, with no wider
// permissions than it had. Nothing is kept when the target itself cannot be written.
bool WriteHistoryText(Game& game, const fs::path& target, const LevelRecord& stored, const std::string& text,
                      const WriteScope& scope)
{
    std::string error;
    PendingFile file;
    if (!file.Write(target, text, error, scope)) {
        game.Ui().ShowErrorBox(error);
        return false;
    }
    if (stored.Damaged && stored.File == target) {
        fs::path backup = target;
        backup += ".bak";
        WriteScope backupScope = scope;
        backupScope.ModeLimit = file.OldMode() != 0 ? file.OldMode() : 0600;
        if (!WriteFileAtomically(backup, stored.Bytes, error, backupScope)) {
            game.Ui().ShowErrorBox(error);
            return false;
        }
    }
    if (!file.Commit(error)) {
        game.Ui().ShowErrorBox(error);
        return false;
    }
    return true;
}

bool WriteMergedHistory(Game& game, const fs::path& target, const LevelRecord& stored, bool movesImproved,
                        bool pushesImproved, const std::string& today, const WriteScope& scope)
{
    return WriteHistoryText(game, target, stored,
                            MergedHistoryText(game, stored, movesImproved, pushesImproved, today), scope);
}

// The side file's lines as a record (the side file of a built-in level is not replayed on reading).
LevelRecord SideFileRecord(const fs::path& file, const LevelHistoryLines& lines)
{
    LevelRecord stored;
    stored.ByMoves = lines.ByMoves;
    stored.ByPushes = lines.ByPushes;
    stored.BySolver = lines.BySolver;
    stored.FirstLine = lines.FirstLine;
    // A side file from before kept whatever line 3 it had, even none; one that held only the solver's
    // solution gets the first-solution line of the player's first own solve.
    if (!stored.FirstLine && lines.BySolver.empty())
        stored.FirstLine = std::string();
    stored.File = file;
    return stored;
}

} // namespace

bool WriteLevelHistory(Game& game, const fs::path& target, const std::string& today, const WriteScope& scope)
{
    LevelHistoryLines lines;
    std::string error;
    const XhtRead read = ReadXht(target, lines, error);
    if (read == XhtRead::Failed) {
        game.Ui().ShowErrorBox(error);
        return false;
    }
    LevelRecord stored;
    if (read == XhtRead::Read)
        stored = SideFileRecord(target, lines);
    return WriteMergedHistory(game, target, stored, game.BestMovesImproved, game.BestPushesImproved, today,
                              scope);
}

namespace {

// Before the level's history file is written: what it holds now, and its folder made; false (the error
// shown) when it cannot be read or made.
bool PrepareHistoryWrite(Game& game, const fs::path& programFolder, const LevelHistoryFiles& files,
                         LevelRecord& stored)
{
    std::string error;
    if (ReadCurrentLevelRecord(game, programFolder, stored, error) == XhtRead::Failed) {
        game.Ui().ShowErrorBox(error);
        return false;
    }
    return EnsureFolder(game, files.Target.parent_path());
}

} // namespace

bool WriteLevelFileHistory(Game& game, const fs::path& programFolder, const std::string& today)
{
    if (game.HistoryUnchanged || game.ClipboardLevel)
        return true;
    const LevelHistoryFiles files = CurrentHistoryFiles(game, programFolder);
    if (files.Target.empty())
        return true;
    LevelRecord stored;
    if (!PrepareHistoryWrite(game, programFolder, files, stored))
        return false;
    if (!WriteMergedHistory(game, files.Target, stored, game.BestMovesImproved, game.BestPushesImproved,
                            today, {programFolder, files.Base}))
        return false;
    LevelRecord written;
    std::string error;
    if (ReadCurrentLevelRecord(game, programFolder, written, error) == XhtRead::Read)
        ApplyLevelRecord(game, written);
    return true;
}

bool SaveSolutionAs(Game& game, const fs::path& target, const std::string& today)
{
    LevelRecord stored;
    std::string error;
    const XhtRead read = LoadLevelRecord({target, {target}, {}, {}}, stored, error);
    if (read == XhtRead::Failed) {
        game.Ui().ShowErrorBox(error);
        return false;
    }
    CheckLevelRecord(game, stored);
    // The chosen file's own records decide, not those of whatever level was played before.
    const TScorePair solve{game.MoveCount, game.PushCount};
    const auto [m1, p1] = CountSolution(stored.ByMoves);
    const auto [m2, p2] = CountSolution(stored.ByPushes);
    const bool movesImproved =
        m1 == 0 || solve.first < m1 || (solve.first == m1 && (solve.second < p2 || solve.second < p1));
    const bool pushesImproved = m2 == 0 || solve.second < p2 || (solve.second == p2 && solve.first < m2);
    if (!movesImproved && !pushesImproved && !stored.Damaged)
        return true;
    return WriteMergedHistory(game, target, stored, movesImproved, pushesImproved, today,
                              {fs::path(game.ProgramFolder)});
}

bool WriteSolverSolution(Game& game, const fs::path& programFolder, int level)
{
    if (level >= 1 && level <= BuiltInLevelCount) {
        // quaderon.his holds only the player's own records: the solver's solution goes to the level's side
        // file, whose line 3 and beyond no reader of quaderon.his looks at.
        const fs::path side = SideFileName(game, programFolder, level);
        LevelHistoryLines lines;
        std::string error;
        const XhtRead read = ReadXht(side, lines, error);
        if (read == XhtRead::Failed) {
            game.Ui().ShowErrorBox(error);
            return false;
        }
        if (read == XhtRead::Missing && !EnsureFolder(game, side.parent_path()))
            return false;
        const LevelRecord stored = read == XhtRead::Read ? SideFileRecord(side, lines) : LevelRecord{};
        return WriteHistoryText(game, side, stored, SolverHistoryText(game, stored), {programFolder});
    }
    if (game.ClipboardLevel)
        return true;
    const LevelHistoryFiles files = CurrentHistoryFiles(game, programFolder);
    if (files.Target.empty())
        return true;
    LevelRecord stored;
    if (!PrepareHistoryWrite(game, programFolder, files, stored))
        return false;
    return WriteHistoryText(game, files.Target, stored, SolverHistoryText(game, stored),
                            {programFolder, files.Base});
}

std::string ReadSolverSolution(const Game& game, const fs::path& programFolder, int level)
{
    std::string error;
    if (level == 0) {
        LevelRecord record;
        if (ReadCurrentLevelRecord(game, programFolder, record, error) != XhtRead::Read || record.FromShared)
            return {};
        return record.BySolver;
    }
    LevelHistoryLines lines;
    if (level > BuiltInLevelCount ||
        ReadXht(SideFileName(game, programFolder, level), lines, error) != XhtRead::Read)
        return {};
    return lines.BySolver;
}

bool WriteBuiltinHistory(Game& game, const fs::path& programFolder, int level, const std::string& today)
{
    if (game.HistoryUnchanged || game.ClipboardLevel || level < 1 || level > BuiltInLevelCount)
        return true; // nothing to write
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
        !EnsureFolder(game, SideFileName(game, programFolder, level).parent_path())) {
        return false;
    }
    if (improved && solution.size() > static_cast<std::size_t>(InlineSolutionLimit) &&
        !WriteLevelHistory(game, SideFileName(game, programFolder, level), today, {programFolder}))
        return false;

    const std::string record = BuildRecord(level, solution);
    if (game.BestMovesImproved)
        image.replace(RecordOffset(level, SolutionCategory::ByMoves), RecordBytes, record);
    if (game.BestPushesImproved)
        image.replace(RecordOffset(level, SolutionCategory::ByPushes), RecordBytes, record);
    if (!WriteFileAtomically(his, image, error, {programFolder})) {
        game.Ui().ShowErrorBox(error);
        return false;
    }
    game.SolvedMarks[level] = '1';
    return true;
}

bool ReadLevelHistory(Game& game, const fs::path& programFolder)
{
    // Cleared first, so a level without a history, or with one that cannot be read, does not show
    // the counts of the level before. Only a read failure returns false; a missing file is a
    // normal case.
    game.ExtScores.fill(0);
    game.FirstSolutionInfo = "n/a";
    LevelRecord record;
    std::string error;
    const XhtRead read = ReadCurrentLevelRecord(game, programFolder, record, error);
    if (read == XhtRead::Read)
        ApplyLevelRecord(game, record);
    return read != XhtRead::Failed;
}

LevelBests StoredLevelBests(const Game& game, const fs::path& programFolder, const std::string& levelFile,
                            int collectionLevel)
{
    LevelRecord record;
    std::string error;
    LevelBests bests;
    if (LoadLevelRecord(HistoryFilesFor(game, programFolder, levelFile, collectionLevel, game.SolFolder),
                        record, error) != XhtRead::Read ||
        record.FromShared)
        return bests; // an old shared file counts only once its solution was replayed on level 1
    bests.ByMoves = CountSolution(record.ByMoves);
    bests.ByPushes = CountSolution(record.ByPushes);
    bests.Solved = bests.ByMoves.first > 0 || bests.ByPushes.first > 0;
    return bests;
}

// Reads just the one record instead of the whole file. A bad level number, a missing file or a
// record cut short all give an empty string, so a result that is not empty can be indexed up to
// RecordBytes.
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
    // Level 0 means the current level that is not built in; its solution comes from its own
    // history file and has been replayed.
    if (level == 0) {
        LevelRecord record;
        if (ReadCurrentLevelRecord(game, programFolder, record, error) != XhtRead::Read)
            return {};
        return category == SolutionCategory::ByMoves ? record.ByMoves : record.ByPushes;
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
    // Takes letters up to the first byte below 'A'; both '-' and '.' are below it. From "1luR--"
    // this returns "luR".
    while (end < record.size() && static_cast<unsigned char>(record[end]) >= 'A')
        ++end;
    return record.substr(1, end - 1);
}

// The date takes the form of the user's locale, so its text differs between systems. It is only
// stored and shown, and nothing here reads it back as a date.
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
    // The namespace has to be named, because the method hides the free function of the same name
    // and would otherwise call itself.
    quaderon::UpdateBestScores(game, slot, moves, pushes);
}

// Runs `write` until it succeeds or the player gives up, so `write` must be repeatable and show
// its own error. Answer 7 tries again, answer 1 copies the solution to the clipboard, and any
// answer but 7 ends with false.
bool HistoryRecorder::KeepUnsavedSolution(Game& game, const std::function<bool()>& write)
{
    Frontend& ui = game.Ui();
    for (;;) {
        if (write())
            return true;
        // Not stored: the player takes the solution along, or tries again (after freeing space, say).
        const int answer = ui.AskDialog(ui.LoadText(840), ui.LoadText(841), ui.LoadText(842),
                                        ui.LoadText(954), ui.LoadText(960));
        if (answer == 7)
            continue;
        if (answer == 1)
            ui.SetClipboardText(game.MoveHistory.substr(0, static_cast<std::size_t>(game.MoveCount)));
        return false;
    }
}

void HistoryRecorder::WriteBuiltinHistory(Game& game, int level)
{
    if (KeepUnsavedSolution(
            game, [&] { return quaderon::WriteBuiltinHistory(game, programFolder_, level, Today()); }))
        return;
    // The tables show what is stored: the bests from before, no new record.
    game.BestByMoves[static_cast<std::size_t>(level)] = game.PreviousByMoves;
    game.BestByPushes[static_cast<std::size_t>(level)] = game.PreviousByPushes;
    game.NewRecord = 0;
}

void HistoryRecorder::KeepSolverSolution(Game& game, int level)
{
    if (level == 0) {
        // The bests of the level file as read, to show beside the solver's counts.
        game.PreviousByMoves = {game.ExtScores[0], game.ExtScores[1]};
        game.PreviousByPushes = {game.ExtScores[2], game.ExtScores[3]};
    }
    if (KeepUnsavedSolution(game, [&] { return WriteSolverSolution(game, programFolder_, level); }))
        game.Ui().ShowRecordsPanel(SolverPanelFor(game));
}

void HistoryRecorder::ShowRecordsPanel(Game& game)
{
    quaderon::ShowRecordsPanel(game);
}

void HistoryRecorder::WriteLevelHistory(Game& game)
{
    if (!KeepUnsavedSolution(game, [&] { return WriteLevelFileHistory(game, programFolder_, Today()); }))
        game.Ui().HideRecordsPanel(); // ExtScores still hold what is stored
}

void HistoryRecorder::AskSaveSolution(Game& game)
{
    Frontend& ui = game.Ui();
    if (ui.AskDialog(ui.LoadText(934), ui.LoadText(951), ui.LoadText(952), "", ui.LoadText(960)) != 1)
        return;
    FileDialogRequest request;
    request.Save = true;
    request.Title = ui.LoadText(956);
    request.Filter = ui.LoadText(957) + " (XHT) (*.xht);;" + ui.LoadText(920) + " (*.*) (*)";
    request.Folder = game.DialogFolder;
    request.DefaultSuffix = "xht";
    // Asks again until the name ends in .xht, in capitals or not, so that a level file cannot be
    // overwritten by mistake. An empty name means that the dialog was cancelled.
    for (;;) {
        const std::string chosen = ui.AskFileName(request);
        if (chosen.empty())
            return;
        const std::string lower = LowerCase(chosen);
        if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".xht") != 0)
            continue; // only a history file name
        // The result is not needed: on failure the player has already been offered a retry or a
        // copy.
        KeepUnsavedSolution(game, [&] { return SaveSolutionAs(game, chosen, Today()); });
        return;
    }
}

} // namespace quaderon
