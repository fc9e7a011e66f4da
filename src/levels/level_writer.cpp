// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/level_writer.h"

#include "core/file_io.h"
#include "core/game.h"
#include "core/text_util.h"
#include "levels/editor.h"
#include "levels/folder_scan.h"
#include "levels/history.h"
#include "levels/level_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace quaderon {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t ScrambledLimit = 255;
constexpr const char* TemporaryLevelName = "tmp$$$.xsb";

using WorkGrid = std::vector<std::vector<std::uint8_t>>;
using MarkGrid = std::vector<std::vector<bool>>;

std::string LowerExtension(const std::string& path)
{
    return LowerCase(fs::path(path).extension().string());
}

bool StartsWithNoCase(std::string_view line, std::string_view keyword)
{
    return line.size() >= keyword.size() && LowerCase(line.substr(0, keyword.size())) == keyword;
}

// Outside-level squares (the redraw's outer marks) count as walls: they are never part of a level.
bool IsWallCode(std::uint8_t code)
{
    return code >= cell::Wall;
}

char WorkChar(std::uint8_t code, bool marked)
{
    if (!marked)
        return ' ';
    if (IsWallCode(code))
        return '#';
    // A code that is no square of a level is marked with '%'.
    return code <= cell::PusherOnGoal ? CellToChar(code) : '%';
}

// Grows the marked area by one square in the given direction, from the marks as they were before.
void Widen(MarkGrid& marks, int dc, int dr)
{
    const MarkGrid before = marks;
    const int workRows = static_cast<int>(marks.size());
    const int workCols = static_cast<int>(marks.front().size());
    for (int r = 0; r < workRows; ++r)
        for (int c = 0; c < workCols; ++c)
            if (before[r][c]) {
                const int tc = c + dc, tr = r + dr;
                if (tc >= 0 && tc < workCols && tr >= 0 && tr < workRows)
                    marks[tr][tc] = true;
            }
}

std::string OrderLine(const Game& game, const char* keyword, bool boxes)
{
    std::vector<int> tags;
    bool anyTagged = false;
    for (int r = 0; r < game.Shape.Rows; ++r)
        for (int c = 0; c < game.Shape.Cols; ++c) {
            const std::uint8_t code = game.SourceBoard[game.Idx(c, r)];
            const bool counts =
                boxes ? (code == cell::Box || code == cell::BoxOnGoal)
                      : (code == cell::Goal || code == cell::BoxOnGoal || code == cell::PusherOnGoal);
            if (!counts)
                continue;
            const int tag = boxes ? game.BoxTags[game.Idx(c, r)] : game.GoalTags[game.Idx(c, r)];
            tags.push_back(tag == 0 ? 99 : tag);
            anyTagged = anyTagged || tag != 0;
        }
    if (!anyTagged)
        return {};
    while (!tags.empty() && tags.back() == 99)
        tags.pop_back();
    std::string line = keyword;
    for (int tag : tags)
        line += " " + std::to_string(tag);
    return line;
}

std::string FileNameOf(const std::string& path)
{
    return fs::path(path).filename().string();
}

std::string JoinFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// The editor made the level anew: its old title and comments no longer belong to it.
bool MadeAnew(const Game& game)
{
    return game.EditMode && (game.BoardCleared || game.PlacementCount > 50);
}

} // namespace

std::vector<std::string> BuildLevelText(const BoardMap& board, const BoardShape& shape)
{
    // The board inside a ring of walls.
    const int workCols = shape.Cols + 2;
    const int workRows = shape.Rows + 2;
    WorkGrid work(static_cast<std::size_t>(workRows), std::vector<std::uint8_t>(workCols, cell::Wall));
    for (int r = 0; r < shape.Rows; ++r)
        for (int c = 0; c < shape.Cols; ++c)
            work[r + 1][c + 1] = board[shape.Idx(c, r)];

    int startCol = -1, startRow = -1;
    for (int c = 0; c < workCols && startCol < 0; ++c)
        for (int r = 0; r < workRows; ++r)
            if (!IsWallCode(work[r][c]) && (work[r][c] & cell::PusherBit)) {
                startCol = c;
                startRow = r;
                break;
            }
    if (startCol < 0)
        return {};

    MarkGrid marks(static_cast<std::size_t>(workRows), std::vector<bool>(static_cast<std::size_t>(workCols)));
    std::vector<std::pair<int, int>> stack{{startCol, startRow}};
    while (!stack.empty()) {
        const auto [c, r] = stack.back();
        stack.pop_back();
        if (c < 0 || c >= workCols || r < 0 || r >= workRows || marks[r][c] || IsWallCode(work[r][c]))
            continue;
        marks[r][c] = true;
        stack.insert(stack.end(), {{c, r + 1}, {c, r - 1}, {c + 1, r}, {c - 1, r}});
    }
    Widen(marks, 0, 1);
    Widen(marks, 0, -1);
    Widen(marks, 1, 0);
    Widen(marks, -1, 0);

    std::vector<std::string> rows;
    std::size_t fewestLeading = static_cast<std::size_t>(workCols);
    for (int r = 0; r < workRows; ++r) {
        std::string row(workCols, ' ');
        for (int c = 0; c < workCols; ++c)
            row[c] = WorkChar(work[r][c], marks[r][c]);
        fewestLeading = std::min(fewestLeading, std::min(row.find_first_not_of(' '), row.size()));
        rows.push_back(std::move(row));
    }
    std::vector<std::string> text;
    for (auto& row : rows) {
        row.erase(0, fewestLeading);
        const std::size_t last = row.find_last_not_of(' ');
        row.erase(last == std::string::npos ? 0 : last + 1);
        if (!row.empty())
            text.push_back(std::move(row));
    }
    return text;
}

OrderLines BuildOrderLines(const Game& game)
{
    return {OrderLine(game, "boxorder", true), OrderLine(game, "goalorder", false)};
}

void MergeOrderLines(std::vector<std::string>& commentLines, const OrderLines& lines)
{
    std::erase_if(commentLines, [](const std::string& line) {
        return StartsWithNoCase(line, "boxorder") || StartsWithNoCase(line, "goalorder");
    });
    if (StartsWithNoCase(lines.BoxOrderLine, "boxorder"))
        commentLines.push_back(lines.BoxOrderLine);
    if (StartsWithNoCase(lines.GoalOrderLine, "goalorder"))
        commentLines.push_back(lines.GoalOrderLine);
}

std::string RunLengthEncode(std::string_view row)
{
    std::string out;
    for (std::size_t i = 0; i < row.size();) {
        std::size_t run = 1;
        while (i + run < row.size() && row[i + run] == row[i])
            ++run;
        out += row[i];
        if (run > 1)
            out += static_cast<char>(48 + run);
        i += run;
    }
    return out;
}

std::string ScrambleLevelText(const std::vector<std::string>& lines, std::uint8_t k1, std::uint8_t k2)
{
    std::string text;
    for (const auto& line : lines)
        text += RunLengthEncode(line) + "/";
    if (text.size() > ScrambledLimit)
        text.resize(ScrambledLimit);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto key = static_cast<std::uint8_t>(k1 + k2 * (i + 1));
        text[i] = static_cast<char>(static_cast<std::uint8_t>(text[i]) ^ key);
    }
    return std::string("XSX") + static_cast<char>(k1) + static_cast<char>(k2) + text;
}

std::string DescrambleLevelFile(std::string_view bytes)
{
    if (bytes.size() < 5 || bytes.substr(0, 3) != "XSX")
        return {};
    const auto a = static_cast<std::uint8_t>(bytes[3]);
    const auto b = static_cast<std::uint8_t>(bytes[4]);
    std::string text;
    for (std::size_t j = 5; j < bytes.size(); ++j) {
        const auto key = static_cast<std::uint8_t>((j - 4) * b + a);
        text += static_cast<char>(static_cast<std::uint8_t>(bytes[j]) ^ key);
    }
    return text;
}

std::string FormatLevelFile(const std::string& target, const std::string& sourceName,
                            const std::vector<std::string>& levelText, const LevelMetadata& metadata,
                            std::uint8_t k1, std::uint8_t k2)
{
    const std::string extension = LowerExtension(target);
    std::string out;
    const auto line = [&out](const std::string& text) { out += text + "\r\n"; };
    if (extension != ".xsb" && extension != ".xsx")
        line(";" + sourceName);
    if (extension == ".xsx") {
        out += ScrambleLevelText(levelText, k1, k2);
    } else {
        for (const auto& row : levelText)
            line(row);
    }
    if (!metadata.Title.empty())
        line("Title: " + metadata.Title);
    if (!metadata.Author.empty())
        line("Author: " + metadata.Author);
    if (!metadata.Limit.empty())
        line("Limit: " + metadata.Limit);
    if (!metadata.CommentLines.empty()) {
        line("Comment:");
        for (const auto& comment : metadata.CommentLines)
            line(comment);
        line("Comment-End:");
    }
    return out;
}

bool WriteLevelFile(Game& game, const std::string& target, const std::string& bytes)
{
    const fs::path path(target);
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        game.Ui().ShowErrorBox(target + ": " + std::strerror(EISDIR));
        return false;
    }
    // The new file is written beside the old one first, so the level's name never stands empty. The
    // earlier file becomes the backup; with a backup already there it is simply replaced.
    // Links are followed only in the program folder; elsewhere the target, its backup and the player's
    // history folder must be what they are named.
    const WriteScope scope{fs::path(game.ProgramFolder), path.parent_path()};
    PendingFile file;
    std::string error;
    if (!file.Write(path, bytes, error, scope)) {
        game.Ui().ShowErrorBox(error);
        return false;
    }
    // The file as it is becomes the backup: a second name for it, or a copy with its permissions.
    const std::string backup = file.Destination().filename().string() + ".bak";
    const bool backedUp = file.KeepOld(backup);
    if (!file.Commit(error)) {
        if (backedUp)
            fs::remove(file.Destination().parent_path() / backup, ec);
        game.Ui().ShowErrorBox(error);
        return false;
    }
    // The history of the replaced level does not belong to the new one.
    const fs::path history =
        path.parent_path() / game.SolFolder / HistoryFileNameFor(path.filename().string());
    const std::string historyBackup = history.filename().string() + ".bak";
    if (backedUp && Exists(history) && !Exists(history.parent_path() / historyBackup))
        RenameInFolder(history, historyBackup, error, scope);
    return true;
}

WriteOutcome WriteLevel(Game& game, const BoardMap& board, std::string* written)
{
    const std::string sourceName = MadeAnew(game) ? std::string() : FileNameOf(game.CurrentLevelFile);

    LevelSaveRequest request;
    if (!game.CurrentLevelFile.empty()) {
        request.Folder = fs::path(game.CurrentLevelFile).parent_path().string();
        if (!(game.EditMode && game.BoardCleared))
            request.FileName = FileNameOf(game.CurrentLevelFile);
    }
    if (request.Folder.empty())
        request.Folder = !game.DialogFolder.empty() ? game.DialogFolder : game.ProgramFolder;
    if (!MadeAnew(game)) {
        request.Title = game.LevelTitle;
        request.Author = game.LevelAuthor;
        request.Limit = game.LimitText;
        request.CommentLines = game.CommentLines;
    }
    if (game.EditMode && game.NumberedLevels)
        MergeOrderLines(request.CommentLines, BuildOrderLines(game)); // the tags set in the editor stay
    request.LevelText = BuildLevelText(board, game.Shape);
    request.FieldsEditable = game.LevelModified != 0;

    if (!game.Ui().AskSaveLevel(request) || request.FileName.empty())
        return WriteOutcome::Cancelled;

    const std::string target = JoinFolder(request.Folder, request.FileName);
    const LevelMetadata metadata{request.Title, request.Author, request.Limit, request.CommentLines};
    const auto k1 = static_cast<std::uint8_t>(game.Random() % 255);
    const auto k2 = static_cast<std::uint8_t>(game.Random() % 255);
    const std::string bytes =
        FormatLevelFile(target, sourceName, BuildLevelText(board, game.Shape), metadata, k1, k2);
    if (!WriteLevelFile(game, target, bytes))
        return WriteOutcome::Failed;
    game.LevelModified = 0;
    if (written)
        *written = target;
    return WriteOutcome::Written;
}

WriteOutcome SaveEditedLevel(Game& game, std::string* written)
{
    if (!CheckLevel(game))
        return WriteOutcome::Failed;
    return WriteLevel(game, game.SourceBoard, written);
}

WriteOutcome ExportLevel(Game& game)
{
    return WriteLevel(game, game.EditMode || game.CustomLevel ? game.SourceBoard : game.StartBoard);
}

bool WriteTemporaryLevel(Game& game, const OrderLines& lines, std::string& path)
{
    std::vector<std::string> text = BuildLevelText(game.SourceBoard, game.Shape);
    text.emplace_back("Comment:");
    if (!lines.BoxOrderLine.empty())
        text.push_back(lines.BoxOrderLine);
    if (!lines.GoalOrderLine.empty())
        text.push_back(lines.GoalOrderLine);
    text.emplace_back("Comment-End:");
    std::string bytes;
    for (const auto& line : text)
        bytes += line + "\r\n";
    path = JoinFolder(game.ProgramFolder.empty() ? std::string(".") : game.ProgramFolder, TemporaryLevelName);
    std::string error;
    if (!WriteFileAtomically(path, bytes, error, {fs::path(game.ProgramFolder)})) {
        game.Ui().ShowErrorBox(error);
        return false;
    }
    return true;
}

} // namespace quaderon
