// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/level_text.h"

#include "core/board_preparation.h"
#include "core/game.h"
#include "core/tags.h"
#include "core/text_util.h"
#include "core/undo.h"
#include "levels/builtin_levels.h"
#include "levels/file_solutions.h"
#include "levels/level_start.h"

#include <algorithm>
#include <cctype>

namespace quaderon {

namespace {

constexpr std::size_t MaxRowLength = ClassicCols;

std::string ToLower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char ch) { return static_cast<char>(std::tolower(static_cast<unsigned char>(ch))); });
    return out;
}

std::string FileNameOnly(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LimitPart(Game& game, const std::string& limitText)
{
    return " - " + game.Ui().LoadText(937) + ": " + limitText;
}

// The level read is one of a text of several levels (the built-in level number may still be set while a
// file level is read).
bool OfSeveralLevels(const Game& game)
{
    return game.HistoryLevel >= 1 && game.LevelCount > 1 && !game.CustomLevel;
}

std::string CaptionStart(Game& game)
{
    return std::string(AppTitle) + game.PlayerSuffix + " - " + game.SourceName + " - ";
}

void SetNavigationEnabled(Game& game)
{
    for (Command command :
         {Command::mnuNxtLevel, Command::mnuVorigLevel, Command::mnuNextUnsolved, Command::mnuPrevUnsolved})
        game.Commands.SetEnabled(command, true);
    game.Commands.SetEnabled(Control::mnuZuStandard, true);
    game.Commands.SetEnabled(Control::tbnToStandard, true);
}

} // namespace

void TakeLevelDescription(Game& game, const LevelText& level)
{
    game.LevelTitle = level.Title;
    game.DisplayTitle = level.Title;
    game.LevelAuthor = level.Author;
    game.LimitText = level.LimitText;
    game.MoveLimit = level.MoveLimit;
    game.PushLimit = level.PushLimit;
    game.CommentLines = level.CommentLines;
    game.WallStyleOverride = level.WallStyleOverride;
    // Order lines count only while numbered levels are on.
    if (game.NumberedLevels) {
        game.BoxOrder = level.BoxOrder;
        game.GoalOrder = level.GoalOrder;
    }
}

void ApplyLevelText(Game& game, LevelText level)
{
    game.ExternalLevel = 1;
    game.LevelCount = level.LevelCount;
    game.LevelRows = std::move(level.Rows);
    TakeLevelDescription(game, level);
    if (!game.NumberedLevels) {
        game.BoxOrder.fill(0);
        game.GoalOrder.fill(0);
    }
    game.BoxTags.fill(0);
    game.GoalTags.fill(0);
    game.SourceName = game.ClipboardLevel ? std::string("Clipboard") : FileNameOnly(game.CurrentLevelFile);
    game.FileSolutions = std::move(level.Solutions);

    // Each author line names the author in the caption, with the limit read so far; a limit line after it
    // adds its own part.
    std::string caption;
    std::string limitText;
    for (const MetadataLine& line : level.Metadata) {
        if (line.Kind == MetadataKind::Author) {
            caption = CaptionStart(game) + game.Ui().LoadText(901) + ": " + line.Text;
            if (!limitText.empty())
                caption += LimitPart(game, limitText);
            game.Ui().SetCaption(caption);
            continue;
        }
        limitText = line.Text;
        // Without an author line the caption is built once the level is read.
        if (!caption.empty()) {
            caption += LimitPart(game, limitText);
            game.Ui().SetCaption(caption);
        }
    }

    // A level of a collection names its place and the collection's author when it has none of its own.
    if (!level.AuthorSeen || OfSeveralLevels(game))
        BuildLevelCaption(game);
}

void ReadLevel(Game& game, int n)
{
    const bool screenFile = game.ScreenFileMode != 0;
    game.ScreenFileMode = 0;
    ApplyLevelText(game, ParseLevel(game.FileLines, n, screenFile));
}

bool IsCollectionLevel(const Game& game)
{
    return game.LevelNumber == 0 && OfSeveralLevels(game);
}

std::string CollectionLevelText(Game& game, bool longForm)
{
    const std::string n = std::to_string(game.HistoryLevel);
    const std::string count = std::to_string(game.LevelCount);
    std::string text = game.Ui().LoadText(988) + " " + n +
                       (longForm ? " " + game.Ui().LoadText(989) + " " + count : "/" + count);
    if (!game.LevelTitle.empty())
        text += ": " + game.LevelTitle;
    return text;
}

void BuildLevelCaption(Game& game)
{
    const bool collection = OfSeveralLevels(game);
    std::string author = game.LevelAuthor;
    if (author.empty() && collection)
        author = CollectionAuthor(game.FileLines);
    if (author.empty() && game.ClipboardLevel)
        author = "Clipboard";
    if (author.empty()) {
        const std::string code = ToLower(FileNameOnly(game.CurrentLevelFile)).substr(0, 2);
        for (const auto& entry : LevelAuthors)
            if (code.size() == 2 && entry.Code == code) {
                author = std::string(entry.Name);
                break;
            }
    }
    if (author.empty())
        author = "???";
    std::string caption = CaptionStart(game);
    if (collection)
        caption += CollectionLevelText(game, false) + " - ";
    caption += game.Ui().LoadText(901).substr(0, 20) + ": " + author;
    if (!game.LimitText.empty())
        caption += LimitPart(game, game.LimitText);
    game.Ui().SetCaption(caption);
}

bool LevelIsOpen(const BoardMap& board, const BoardShape& shape, int firstCol, int firstRow, int width,
                 int height)
{
    int start = -1;
    for (int i = 0; i < shape.Cells() && start < 0; ++i)
        if (board[static_cast<std::size_t>(i)] == cell::Pusher ||
            board[static_cast<std::size_t>(i)] == cell::PusherOnGoal)
            start = i;
    if (start < 0)
        return false;
    BoardMap reached = board;
    MarkReachable(reached, shape, shape.Col(start), shape.Row(start));
    for (int r = 0; r < shape.Rows; ++r)
        for (int c = 0; c < shape.Cols; ++c) {
            const bool edge = c == 0 || r == 0 || c == shape.Cols - 1 || r == shape.Rows - 1 ||
                              c < firstCol || r < firstRow || c >= firstCol + width || r >= firstRow + height;
            if (edge && (reached[shape.Idx(c, r)] & cell::ReachMark))
                return true;
        }
    return false;
}

bool LevelFitsBoard(Game& game, const std::vector<std::string>& lines, int n)
{
    return LevelFitsBoard(game, ParseLevel(lines, n, game.ScreenFileMode != 0));
}

bool LevelFitsBoard(Game& game, const LevelText& level)
{
    if (level.Fits)
        return true;
    Frontend& ui = game.Ui();
    ui.ShowMessageDialog(ui.LoadText(992) + "\n\n" + std::to_string(level.Width) + " x " +
                         std::to_string(level.Rows.size()) + " (max. " + std::to_string(MaxBoardSide) +
                         " x " + std::to_string(MaxBoardSide) + ")");
    return false;
}

void PlaceLevelRows(Game& game)
{
    const auto& rows = game.LevelRows;
    const RowPlan plan = PlanRows(rows);

    game.Shape = plan.Shape;
    game.SizeMode = plan.SizeMode;
    game.MaxCol = plan.Limits.MaxCol;
    game.MaxRow = plan.Limits.MaxRow;
    game.OddWidth = plan.Width % 2;
    game.OddHeight = plan.Height % 2;
    game.Ui().UpdateBoardGeometry();

    const bool warn = game.Prefs.Warnings;
    if (plan.ColumnsCut && warn)
        game.Ui().ShowMessageDialog(game.Ui().LoadText(964));

    game.SourceBoard.fill(cell::Floor);
    std::fill_n(game.SourceBoard.begin(), game.Shape.Cells(),
                (game.Anzeigeart & 1) ? cell::Wall : cell::Floor);

    for (std::size_t k = plan.First; k < rows.size(); ++k) {
        const int r = PlannedRow(plan, k);
        if (r < 0) {
            if (warn)
                game.Ui().ShowMessageDialog(game.Ui().LoadText(965));
            break;
        }
        const std::string& row = rows[k];
        const std::size_t length = std::min(row.size(), plan.Shape.Classic() ? MaxRowLength : plan.Width);
        for (std::size_t j = 0; j < length; ++j) {
            const int c = plan.C0 + static_cast<int>(j);
            std::uint8_t code = 0;
            if (game.InArray(c, r) && CharToCell(row[j], code))
                game.SourceBoard[game.Idx(c, r)] = code;
        }
    }
}

void ChooseWallStyle(Game& game)
{
    if (game.WallStyleOverride >= 0) {
        game.WallStyle = game.WallStyleOverride;
        return;
    }
    if (!game.ExternColor) {
        game.WallStyle = 5;
        return;
    }
    int boxes = 0;
    for (std::uint8_t code : game.Board)
        if (code == cell::Box || code == cell::BoxOnGoal)
            ++boxes;
    game.WallStyle = (boxes + 1) % 6;
}

void StartFileLevel(Game& game)
{
    game.Board = game.SourceBoard;
    game.StartBoard = game.Board;
    game.LevelNumber = 0;
    ResetPlayForLevelStart(game);

    game.HistoryUnchanged = 1;
    const std::int64_t now = game.Ui().NowMs();
    game.LevelStartMs = game.KeptElapsedMs >= 0 ? now - game.KeptElapsedMs : now;
    game.KeptElapsedMs = -1;

    ChooseWallStyle(game);
    SetNavigationEnabled(game);

    game.TagsActive = 0;
    game.TagsMustMatch = 0;
    AssignTags(game);
    game.StartBoxTags = game.BoxTags;

    if (!game.RestartRunning) {
        // Rows that do not close the pusher in (a gap in the wall, rows shifted by tabs) let it walk off the
        // level: the player is told once, when the level arrives, and may still play it.
        const RowPlan plan = PlanRows(game.LevelRows);
        const int placed =
            std::min(static_cast<int>(game.LevelRows.size() - plan.First), plan.Shape.Rows - plan.R0);
        if (LevelIsOpen(game.Board, game.Shape, plan.C0, plan.R0, static_cast<int>(plan.Width), placed))
            game.Ui().ShowMessageDialog(game.Ui().LoadText(887));
    }

    game.Ui().UpdateBoardGeometry();
    RedrawWholeBoard(game);
    // The redraw builds a walled-in pusher on a board without one; that is the position to restart from.
    game.StartBoard = game.Board;
    CheckFileSolutions(game);
    game.Ui().RefreshRecordsPanel();
    game.CollectionMode = 1;
    game.Ui().CommandsChanged();
}

} // namespace quaderon
