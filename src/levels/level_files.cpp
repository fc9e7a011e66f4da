// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/level_files.h"

#include "core/file_io.h"
#include "core/paced_play.h"
#include "core/text_util.h"
#include "core/undo.h"
#include "levels/builtin_levels.h"
#include "levels/collection_memory.h"
#include "levels/file_solutions.h"
#include "levels/folder_scan.h"
#include "levels/history.h"
#include "levels/level_text.h"
#include "levels/navigation.h"
#include "levels/scores.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace quaderon {

namespace fs = std::filesystem;

namespace {

std::string LowerFileName(const std::string& path)
{
    return LowerCase(fs::path(path).filename().string());
}

std::string FolderOf(const std::string& path)
{
    return fs::path(path).parent_path().string();
}

std::string CountsText(const Game& game)
{
    const auto& s = game.ExtScores;
    return std::to_string(s[0]) + " - " + std::to_string(s[1]) + " / " + std::to_string(s[2]) + " - " +
           std::to_string(s[3]);
}

void RememberLevelFile(Game& game)
{
    game.LastExternalFile = game.CurrentLevelFile;
    game.DialogFolder = FolderOf(game.CurrentLevelFile);
}

// The level keeps its own history and shows its counts in the records line; it can be replayed once it has
// a best solution, or when its file carries one that works.
void FinishFileLevelStart(Game& game, const std::string& title)
{
    game.Ui().SetRecordLine(title + "  " + CountsText(game));
    ShowRecordLine(game);
    game.KeepsOwnHistory = 1;
    game.Commands.SetEnabled(Command::mnuVorspielen, game.ExtScores[0] > 0 || BestFileSolution(game, false));
    game.Ui().CommandsChanged();
}

void AfterCollectionMove(Game& game)
{
    RefreshUndoRedoControls(game);
    SetBackToBuiltInEnabled(game, true);
    ClearSelectedBox(game);
    game.Ui().CommandsChanged();
}

bool LoadInCollection(Game& game, std::int32_t position)
{
    if (game.LevelNumber != 0)
        game.PreviousBuiltInLevel = game.LevelNumber;
    if (!IsCollectionFileName(game.CurrentLevelFile) && !game.ClipboardLevel)
        return false;
    const std::int32_t before = game.CollectionPosition;
    game.CollectionPosition = position;
    if (!LoadFileLevel(game, position)) {
        game.CollectionPosition = before;
        return false;
    }
    AfterCollectionMove(game);
    RememberCurrentCollectionLevel(game);
    return true;
}

// A collection opened again goes on at the level it was left at, when its text is still the same; level 1
// is in play when this is called.
void GoToRememberedLevel(Game& game)
{
    const int remembered = RememberedLevelOfCurrentText(game, game.LevelCount);
    if (remembered > 1) {
        game.CollectionPosition = remembered;
        if (!LoadFileLevel(game, remembered))
            game.CollectionPosition = 1;
    }
    RememberCurrentCollectionLevel(game);
}

void StartLevelOne(Game& game)
{
    game.MoveHistory.clear();
    game.LevelNumber = 1;
    StartBuiltInLevel(game, 1);
    game.PreviousBuiltInLevel = 1;
}

} // namespace

bool IsCollectionFileName(const std::string& path)
{
    const std::string name = LowerFileName(path);
    return name.find(".xsc") != std::string::npos || name.find(".txt") != std::string::npos ||
           LowerCase(fs::path(path).extension().string()) == ".sok";
}

bool IsScreenFileName(const std::string& path)
{
    return LowerFileName(path).find("screen") != std::string::npos;
}

bool IsSingleLevelFileName(const std::string& path)
{
    return LowerFileName(path).find(".xsb") != std::string::npos;
}

std::string LevelTextProblem(std::string_view bytes)
{
    if (bytes.find('\0') != std::string_view::npos)
        return "not a level file (binary data)";
    const bool text = std::any_of(bytes.begin(), bytes.end(), [](char c) {
        return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\v';
    });
    return text ? std::string() : "the file is empty";
}

bool ReadLevelFileLines(const std::string& path, std::vector<std::string>& lines, std::string& error)
{
    std::string text;
    const ReadResult read = ReadRegularFile(path, MaxLevelFileBytes, text, error);
    if (read == ReadResult::Missing)
        error = FileErrorText(path, ENOENT);
    if (read != ReadResult::Read)
        return false;
    if (const std::string problem = LevelTextProblem(text); !problem.empty()) {
        error = path + ": " + problem;
        return false;
    }
    lines = SplitLines(text);
    return true;
}

void ShowRunLengthProblem(Game& game, const RunLengthProblem& problem)
{
    int reason = 761;
    if (problem.Fault == RunLengthFault::UnbalancedBrackets)
        reason = 762;
    else if (problem.Fault == RunLengthFault::TooLarge)
        reason = 763;
    constexpr std::size_t ShownLength = 60;
    std::string shown = problem.Text.substr(0, ShownLength);
    if (problem.Text.size() > ShownLength)
        shown += "...";
    game.Ui().ShowMessageDialog(game.Ui().LoadText(760) + " " + std::to_string(problem.Line) + ":\n" + shown +
                                "\n\n" + game.Ui().LoadText(reason));
}

bool DecodeLevelLines(Game& game, std::vector<std::string>& lines)
{
    RunLengthProblem problem;
    if (ExpandRunLengthRows(lines, problem))
        return true;
    ShowRunLengthProblem(game, problem);
    return false;
}

bool LoadFileLevel(Game& game, int n)
{
    // Read everything that can fail first, so a failure leaves the level in play as it was.
    std::vector<std::string> reloaded;
    if (game.ReloadMark) {
        std::string error;
        if (!ReadLevelFileLines(game.CurrentLevelFile, reloaded, error)) {
            game.Ui().ShowErrorBox(error);
            return false;
        }
        if (!DecodeLevelLines(game, reloaded))
            return false;
    }
    const auto& text = game.ReloadMark ? reloaded : game.FileLines;
    LevelText level = ParseLevel(text, n, game.ScreenFileMode != 0);
    if (!LevelFitsBoard(game, level))
        return false;
    // Every level of a collection keeps its own history; a file of one level keeps the file's.
    const std::int32_t historyLevel = game.HistoryLevel;
    game.HistoryLevel = !game.ScreenFileMode && CountLevelsInText(text) > 1 ? n : 0;
    LevelRecord record;
    if (!game.ClipboardLevel) {
        std::string error;
        if (LoadLevelRecord(CurrentHistoryFiles(game, game.ProgramFolder), record, error) ==
            XhtRead::Failed) {
            game.HistoryLevel = historyLevel;
            game.Ui().ShowMessageDialog(game.Ui().LoadText(930) + "\n\n" + error);
            return false;
        }
    }

    if (game.ReloadMark) {
        game.ReloadMark = 0;
        game.FileLines = std::move(reloaded);
    }
    game.TagsActive = 0;
    game.BoxOrder[0] = 0;
    game.GoalOrder[0] = 0;
    game.ScreenFileMode = 0;
    ApplyLevelText(game, std::move(level));
    PlaceLevelRows(game);
    if (!game.ClipboardLevel && !game.CurrentLevelFile.empty())
        RememberLevelFile(game);
    StartFileLevel(game);
    // The stored solutions count only when they solve the level now on the board.
    CheckLevelRecord(game, record);
    game.ExtScores.fill(0); // clipboard text keeps no history
    game.FirstSolutionInfo = "n/a";
    ApplyLevelRecord(game, record);
    // A level of a collection names where it stands among the others.
    FinishFileLevelStart(game, IsCollectionLevel(game) ? CollectionLevelText(game, true) : game.DisplayTitle);
    return true;
}

bool LoadSingleLevelFile(Game& game)
{
    std::vector<std::string> lines;
    std::string error;
    if (!ReadLevelFileLines(game.CurrentLevelFile, lines, error)) {
        game.Ui().ShowErrorBox(error);
        return false;
    }
    if (!DecodeLevelLines(game, lines))
        return false;
    LevelText level = ParseLevel(lines, 1, game.ScreenFileMode != 0);
    if (!LevelFitsBoard(game, level))
        return false;
    game.ClipboardLevel = 0;
    game.CustomLevel = 0;
    game.ReloadMark = 0;
    game.TagsActive = 0;
    game.BoxOrder[0] = 0;
    game.GoalOrder[0] = 0;
    game.HistoryLevel = 0;
    game.FileLines = std::move(lines);
    game.ScreenFileMode = 0;
    ApplyLevelText(game, std::move(level));
    PlaceLevelRows(game);
    RememberLevelFile(game);

    StartFileLevel(game);
    // A history that cannot be read is passed over: the level starts without scores.
    ReadLevelHistory(game, game.ProgramFolder);
    game.CollectionMode = 0;
    BuildLevelCaption(game);
    const std::string title =
        game.DisplayTitle.empty() ? fs::path(game.CurrentLevelFile).filename().string() : game.DisplayTitle;
    FinishFileLevelStart(game, title);
    return true;
}

void ShowCollectionLevelTexts(Game& game)
{
    if (!IsCollectionLevel(game))
        return;
    game.Ui().SetRecordLine(CollectionLevelText(game, true) + "  " + CountsText(game));
    ShowRecordLine(game);
}

bool NextInCollection(Game& game)
{
    return LoadInCollection(game, std::min(game.CollectionPosition + 1, std::max(game.LevelCount, 1)));
}

bool PreviousInCollection(Game& game)
{
    return LoadInCollection(game, std::max(game.CollectionPosition - 1, 1));
}

bool GoToCollectionLevel(Game& game, int position)
{
    position = std::max(position, 1);
    if (game.LevelCount > 0)
        position = std::min(position, game.LevelCount);
    return LoadInCollection(game, position);
}

bool OpenLevelFile(Game& game, const std::string& path, bool anyName)
{
    if (path.empty() || (!anyName && !IsLevelFile(path)))
        return false;
    const LevelSourceSnapshot before(game);

    ResetBookmarks(game);
    game.ReloadMark = 1;
    game.ClipboardLevel = 0;
    game.CustomLevel = 0;
    game.MoveHistory.clear();
    game.CurrentLevelFile = path;
    if (game.LevelNumber != 0)
        game.PreviousBuiltInLevel = game.LevelNumber;

    bool loaded = false;
    // A name of no known kind is read as a collection.
    if (IsCollectionFileName(path) || (anyName && !IsScreenFileName(path) && !IsSingleLevelFileName(path))) {
        game.CollectionPosition = 1;
        loaded = LoadFileLevel(game, 1);
        if (loaded)
            GoToRememberedLevel(game);
    } else if (IsScreenFileName(path)) {
        game.CollectionPosition = 1;
        game.ScreenFileMode = 1;
        loaded = LoadFileLevel(game, 1);
        if (loaded)
            game.CollectionMode = 0;
    } else {
        loaded = LoadSingleLevelFile(game);
    }
    if (!loaded) {
        before.Restore(game);
        return false;
    }
    RefreshUndoRedoControls(game);
    SetBackToBuiltInEnabled(game, true);
    ClearSelectedBox(game);
    // The folder the file came from is the one "Next level" walks.
    ScanCurrentLevelFolder(game);
    game.Ui().CommandsChanged();
    return true;
}

void LoadOwnLevel(Game& game)
{
    StopImports(game);
    game.TouchedSquares.fill(0);
    const std::string chosen = game.Ui().AskLevelFile();
    if (!chosen.empty())
        OpenLevelFile(game, chosen);
}

void StartupLevel(Game& game, const std::string& commandLineFile, const std::string& lastExternalFile,
                  int extNr, const StartupHooks& hooks)
{
    game.ReloadMark = 1;
    game.LastExternalFile = lastExternalFile;
    std::error_code ec;

    bool collectionOpened = false;
    // A collection that was moved away since is passed over without a message.
    if (!lastExternalFile.empty() && IsCollectionFileName(lastExternalFile) &&
        fs::is_regular_file(lastExternalFile, ec)) {
        const LevelSourceSnapshot before(game);
        game.CurrentLevelFile = lastExternalFile;
        game.CollectionPosition = std::max(extNr, 1);
        collectionOpened = LoadFileLevel(game, game.CollectionPosition);
        // A stored number beyond the end of a file that has since changed finds no level.
        if (collectionOpened && game.LevelCount == 0 && game.CollectionPosition > 1) {
            game.CollectionPosition = 1;
            LoadFileLevel(game, 1);
        }
        if (collectionOpened) {
            game.CollectionMode = 1;
            RememberCurrentCollectionLevel(game);
        } else
            before.Restore(game);
    }

    bool commandLineOpened = false;
    if (!commandLineFile.empty() && fs::exists(commandLineFile, ec)) {
        const LevelSourceSnapshot before(game);
        const fs::path absolute = fs::absolute(commandLineFile, ec);
        game.CurrentLevelFile = ec ? commandLineFile : absolute.lexically_normal().string();
        game.ReloadMark = 1;
        if (!IsSingleLevelFileName(game.CurrentLevelFile)) {
            game.CollectionPosition = 1;
            commandLineOpened = LoadFileLevel(game, 1);
            if (commandLineOpened)
                GoToRememberedLevel(game);
        } else {
            commandLineOpened = LoadSingleLevelFile(game);
        }
        if (!commandLineOpened)
            before.Restore(game);
    }

    if (!commandLineOpened) {
        const bool autoload =
            !game.ProgramFolder.empty() && fs::exists(fs::path(game.ProgramFolder) / "autoload.xbp", ec);
        if (autoload) {
            if (!collectionOpened) {
                if (!(hooks.RestoreAutoload && hooks.RestoreAutoload()))
                    StartLevelOne(game);
            } else if (hooks.AutoloadOnLevelInPlay && hooks.AutoloadOnLevelInPlay() &&
                       hooks.RestoreAutoload) {
                // A failure leaves the collection level as it was opened.
                hooks.RestoreAutoload();
            }
        } else {
            StartLevelOne(game);
            if (hooks.AskPlayerName)
                hooks.AskPlayerName();
        }
    }

    if (game.LevelNumber == 0)
        SetBackToBuiltInEnabled(game, true);
    ScanCurrentLevelFolder(game);
}

LevelSourceSnapshot::LevelSourceSnapshot(const Game& game)
    : currentLevelFile_(game.CurrentLevelFile), moveHistory_(game.MoveHistory),
      bookmarks_(static_cast<const BookmarkState&>(game)), collectionPosition_(game.CollectionPosition),
      reloadMark_(game.ReloadMark), clipboardLevel_(game.ClipboardLevel), customLevel_(game.CustomLevel),
      externalLevel_(game.ExternalLevel), collectionMode_(game.CollectionMode),
      screenFileMode_(game.ScreenFileMode), previousBuiltInLevel_(game.PreviousBuiltInLevel),
      backToBuiltInEnabled_(game.Commands.Enabled(Control::mnuZuStandard))
{
}

void LevelSourceSnapshot::Restore(Game& game) const
{
    game.CurrentLevelFile = currentLevelFile_;
    game.MoveHistory = moveHistory_;
    static_cast<BookmarkState&>(game) = bookmarks_;
    game.CollectionPosition = collectionPosition_;
    game.ReloadMark = reloadMark_;
    game.ClipboardLevel = clipboardLevel_;
    game.CustomLevel = customLevel_;
    game.ExternalLevel = externalLevel_;
    game.CollectionMode = collectionMode_;
    game.ScreenFileMode = screenFileMode_;
    game.PreviousBuiltInLevel = previousBuiltInLevel_;
    SetBackToBuiltInEnabled(game, backToBuiltInEnabled_);
}

} // namespace quaderon
