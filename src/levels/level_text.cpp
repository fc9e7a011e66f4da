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
#include "levels/take_number.h"

#include <algorithm>
#include <cctype>

namespace quaderon {

namespace {

constexpr std::size_t MaxRowLength = BoardCols;
constexpr std::size_t MaxCountedRows = BoardRows - 1;
constexpr std::string_view WallColourKeys = "color grecolor yelcolor purcolor redcolor blucolor aqu";

char Lower(char ch)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
}

std::string ToLower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

// The line starts with keyword (compared without case) and is longer than minLength.
bool KeywordLine(std::string_view line, std::string_view keyword, std::size_t minLength)
{
    if (line.size() <= minLength || line.size() < keyword.size())
        return false;
    for (std::size_t i = 0; i < keyword.size(); ++i)
        if (Lower(line[i]) != keyword[i])
            return false;
    return true;
}

std::string DropFront(std::string_view line, std::size_t count)
{
    return std::string(line.substr(std::min(count, line.size())));
}

std::string FileNameOnly(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LimitPart(Game& game)
{
    return " - " + game.Ui().LoadText(937) + ": " + game.LimitText;
}

void ParseLimits(Game& game)
{
    std::string rest = game.LimitText;
    const std::int32_t moves = TakeNumber(rest);
    const std::int32_t pushes = TakeNumber(rest);
    game.MoveLimit = moves == 0 ? NoLimit : moves;
    game.PushLimit = pushes == 0 ? NoLimit : pushes;
}

// An order line: the keyword, one space if there is one, then the numbers.
void ReadOrderLine(std::string_view line, std::size_t keywordLength, std::array<std::int32_t, 60>& list)
{
    std::string_view rest = line.substr(keywordLength);
    if (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    ParseOrderText(std::string(rest), list);
}

void HandleCommentLine(Game& game, const std::string& line)
{
    game.CommentLines.push_back(ShownAsUtf8(line));
    if (game.NumberedLevels && KeywordLine(line, "goalorder", 9)) {
        ReadOrderLine(line, 9, game.GoalOrder);
        return;
    }
    if (game.NumberedLevels && KeywordLine(line, "boxorder", 8)) {
        ReadOrderLine(line, 8, game.BoxOrder);
        return;
    }
    if (game.WallStyleOverride != -1 || line.empty())
        return;
    const std::size_t found = WallColourKeys.find(ToLower(std::string_view(line).substr(0, 9)));
    if (found != std::string_view::npos)
        game.WallStyleOverride = static_cast<int>((found + 1) / 9);
}

// What a line after the start of a level is to the reader, keywords tried in their fixed order.
enum class LineKind { Author, StrayCommentEnd, CommentStart, Title, Limit, Row, End };

LineKind ClassifyLevelLine(std::string_view line)
{
    if (KeywordLine(line, "author:", 8))
        return LineKind::Author;
    if (KeywordLine(line, "comment-end", 11))
        return LineKind::StrayCommentEnd;
    if (KeywordLine(line, "comment", 7))
        return LineKind::CommentStart;
    if (KeywordLine(line, "title", 5))
        return LineKind::Title;
    if (KeywordLine(line, "limit", 5))
        return LineKind::Limit;
    return IsBoardRow(line) ? LineKind::Row : LineKind::End;
}

// Where level n begins, or the number of lines when the text has no such level.
std::size_t LocateLevel(Game& game, const std::vector<std::string>& lines, int n)
{
    if (game.ScreenFileMode) {
        game.ScreenFileMode = 0;
        game.LevelCount = 1;
        return 0;
    }
    const bool firstIsRow = !lines.empty() && IsBoardRow(lines[0]);
    if (firstIsRow && n == 1) {
        game.LevelCount = 1;
        return 0;
    }
    int begun = firstIsRow ? 1 : 0;
    int titleMetAt = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!IsBoardRow(line)) {
            if (!line.empty() && line.front() == '\'') {
                game.DisplayTitle = ShownAsUtf8(line);
                titleMetAt = begun;
            }
            if (i + 1 == lines.size() || IsBoardRow(lines[i + 1])) {
                ++begun;
                if (begun == n) {
                    game.LevelCount = n;
                    return i + 1;
                }
            }
        }
        // A title line belongs to the level that follows it.
        if (titleMetAt != n - 1) {
            game.DisplayTitle.clear();
            titleMetAt = -1;
        }
    }
    return lines.size();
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

bool IsBoardRow(std::string_view line)
{
    bool wall = false;
    for (char ch : line) {
        std::uint8_t code = 0;
        if (!CharToCell(ch, code))
            return false;
        wall = wall || ch == '#';
    }
    return wall; // a wall also means the row is neither empty nor blank
}

namespace {

constexpr std::size_t TabWidth = 8;

// Rows indented or spaced with tabs: every tab moves on to the next multiple of 8 columns. Only lines made
// of board characters and tabs are changed; other lines keep their bytes.
void ExpandRowTabs(std::string& line)
{
    if (line.find('\t') == std::string::npos)
        return;
    std::uint8_t code = 0;
    for (char ch : line)
        if (ch != '\t' && !CharToCell(ch, code))
            return;
    std::string out;
    for (char ch : line) {
        if (ch == '\t')
            out.append(TabWidth - out.size() % TabWidth, ' ');
        else
            out += ch;
    }
    line = std::move(out);
}

} // namespace

std::vector<std::string> SplitLines(std::string_view text)
{
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        text.remove_prefix(ByteOrderMark.size());
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        // Lines end in CR LF, LF or a lone CR (old Mac files).
        const std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(begin));
            break;
        }
        lines.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
        if (text[end] == '\r' && begin < text.size() && text[begin] == '\n')
            ++begin;
    }
    for (auto& line : lines)
        ExpandRowTabs(line);
    return lines;
}

void ReadLevel(Game& game, int n)
{
    game.ExternalLevel = 1;
    game.WallStyleOverride = -1;
    game.LevelCount = 0;
    game.DisplayTitle.clear();

    const auto& lines = game.FileLines;
    const std::size_t start = LocateLevel(game, lines, n);

    game.LevelRows.clear();
    bool authorSeen = false;
    game.LevelAuthor.clear();
    game.LevelTitle = game.DisplayTitle;
    game.LimitText.clear();
    game.MoveLimit = NoLimit;
    game.PushLimit = NoLimit;
    game.BoxOrder.fill(0);
    game.GoalOrder.fill(0);
    game.BoxTags.fill(0);
    game.GoalTags.fill(0);
    game.CommentLines.clear();
    bool inComment = false;

    game.SourceName = game.ClipboardLevel ? std::string("Clipboard") : FileNameOnly(game.CurrentLevelFile);
    std::string caption;
    std::size_t i = start;
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (inComment) {
            if (KeywordLine(line, "comment-end", 11))
                inComment = false;
            else
                HandleCommentLine(game, line);
            continue;
        }
        const LineKind kind = ClassifyLevelLine(line);
        if (kind == LineKind::Author) {
            std::string_view author = std::string_view(line).substr(7);
            if (!author.empty() && author.front() == ' ')
                author.remove_prefix(1);
            game.LevelAuthor = ShownAsUtf8(author);
            authorSeen = true;
            caption = CaptionStart(game) + game.Ui().LoadText(901) + ": " + game.LevelAuthor;
            if (!game.LimitText.empty())
                caption += LimitPart(game);
            game.Ui().SetCaption(caption);
        } else if (kind == LineKind::StrayCommentEnd) {
            // a stray block end outside a block
        } else if (kind == LineKind::CommentStart) {
            inComment = true;
        } else if (kind == LineKind::Title) {
            game.LevelTitle = ShownAsUtf8(DropFront(line, 7));
            game.DisplayTitle = game.LevelTitle;
        } else if (kind == LineKind::Limit) {
            game.LimitText = ShownAsUtf8(DropFront(line, 7));
            ParseLimits(game);
            // Without an author line the caption is built once the level is read.
            if (authorSeen) {
                caption += LimitPart(game);
                game.Ui().SetCaption(caption);
            }
        } else if (kind == LineKind::Row) {
            game.LevelRows.push_back(line);
        } else {
            break;
        }
    }

    game.FileSolutions = FindSolutionSections(lines, i);
    for (; i + 1 < lines.size(); ++i)
        if (!IsBoardRow(lines[i]) && IsBoardRow(lines[i + 1]))
            ++game.LevelCount;

    // A level of a collection names its place and the collection's author when it has none of its own.
    if (!authorSeen || OfSeveralLevels(game))
        BuildLevelCaption(game);
}

bool IsCollectionLevel(const Game& game)
{
    return game.LevelNumber == 0 && OfSeveralLevels(game);
}

std::string CollectionAuthor(const std::vector<std::string>& lines)
{
    for (const auto& line : lines) {
        if (IsBoardRow(line))
            break;
        if (KeywordLine(line, "author:", 8)) {
            std::string_view author = std::string_view(line).substr(7);
            while (!author.empty() && author.front() == ' ')
                author.remove_prefix(1);
            return ShownAsUtf8(author);
        }
    }
    return {};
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

int CountLevelsInText(const std::vector<std::string>& lines)
{
    int count = !lines.empty() && IsBoardRow(lines[0]) ? 1 : 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (!IsBoardRow(lines[i]) && IsBoardRow(lines[i + 1]))
            ++count;
    return count;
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
        caption += LimitPart(game);
    game.Ui().SetCaption(caption);
}

namespace {

// Where PlaceLevelRows puts the rows: the size mode, the offsets, the rows and characters that fit.
struct RowPlan {
    std::size_t Width = 0;  // the longest row, at most MaxRowLength
    std::size_t Height = 0; // the rows, at most MaxCountedRows
    bool ColumnsCut = false;
    int SizeMode = 5;
    SizeLimits Limits{};
    int C0 = 0;
    int R0 = 0;
    std::size_t First = 0; // a text of more rows than the board skips its first row
};

RowPlan PlanRows(const std::vector<std::string>& rows)
{
    RowPlan plan;
    for (const auto& row : rows) {
        plan.ColumnsCut = plan.ColumnsCut || row.size() > MaxRowLength;
        plan.Width = std::max(plan.Width, std::min(row.size(), MaxRowLength));
    }
    plan.Height = std::min(rows.size(), MaxCountedRows);
    plan.SizeMode = (plan.Width <= 19 && plan.Height <= 17) ? 5 : 0;
    plan.Limits = LimitsForSizeMode(plan.SizeMode);
    plan.C0 = plan.Limits.MaxCol / 2 - static_cast<int>(plan.Width) / 2;
    plan.R0 = plan.Limits.MaxRow / 2 - static_cast<int>(plan.Height) / 2;
    plan.First = rows.size() > static_cast<std::size_t>(BoardRows) ? 1 : 0;
    return plan;
}

// The board row a text row lands on, or -1 when it is cut off.
int PlannedRow(const RowPlan& plan, std::size_t k)
{
    if (k < plan.First)
        return -1;
    const int r = plan.R0 + static_cast<int>(k - plan.First);
    return r < BoardRows ? r : -1;
}

// A cut that drops the pusher, a box or a goal leaves a level nobody can play; one that drops a wall leaves
// it open at that edge.
bool CutLosesContent(const std::vector<std::string>& rows, const RowPlan& plan)
{
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::string& row = rows[k];
        const std::size_t kept = PlannedRow(plan, k) < 0 ? 0 : std::min(row.size(), MaxRowLength);
        for (std::size_t j = kept; j < row.size(); ++j)
            if (row[j] != ' ')
                return true;
    }
    return false;
}

} // namespace

bool RowsFitBoard(const std::vector<std::string>& rows)
{
    return !CutLosesContent(rows, PlanRows(rows));
}

bool LevelIsOpen(const BoardMap& board, int firstCol, int firstRow, int width, int height)
{
    int start = -1;
    for (int i = 0; i < BoardCells && start < 0; ++i)
        if (board[static_cast<std::size_t>(i)] == cell::Pusher ||
            board[static_cast<std::size_t>(i)] == cell::PusherOnGoal)
            start = i;
    if (start < 0)
        return false;
    BoardMap reached = board;
    MarkReachable(reached, start % BoardCols, start / BoardCols);
    for (int r = 0; r < BoardRows; ++r)
        for (int c = 0; c < BoardCols; ++c) {
            const bool edge = c == 0 || r == 0 || c == BoardCols - 1 || r == BoardRows - 1 || c < firstCol ||
                              r < firstRow || c >= firstCol + width || r >= firstRow + height;
            if (edge && (reached[Idx(c, r)] & cell::ReachMark))
                return true;
        }
    return false;
}

bool LevelFitsBoard(Game& game, const std::vector<std::string>& lines, int n)
{
    // Locating the level must not change what the game shows yet.
    const std::string displayTitle = game.DisplayTitle;
    const int levelCount = game.LevelCount;
    const std::uint8_t screenFileMode = game.ScreenFileMode;
    std::size_t i = LocateLevel(game, lines, n);
    game.DisplayTitle = displayTitle;
    game.LevelCount = levelCount;
    game.ScreenFileMode = screenFileMode;

    std::vector<std::string> rows;
    std::size_t width = 0;
    for (bool inComment = false; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (inComment) {
            inComment = !KeywordLine(line, "comment-end", 11);
            continue;
        }
        const LineKind kind = ClassifyLevelLine(line);
        if (kind == LineKind::End)
            break;
        inComment = kind == LineKind::CommentStart;
        if (kind == LineKind::Row) {
            rows.push_back(line);
            width = std::max(width, line.size());
        }
    }
    if (RowsFitBoard(rows))
        return true;
    Frontend& ui = game.Ui();
    ui.ShowMessageDialog(ui.LoadText(992) + "\n\n" + std::to_string(width) + " x " +
                         std::to_string(rows.size()) + " (max. " + std::to_string(BoardCols) + " x " +
                         std::to_string(BoardRows) + ")");
    return false;
}

void PlaceLevelRows(Game& game)
{
    const auto& rows = game.LevelRows;
    const RowPlan plan = PlanRows(rows);

    game.SizeMode = plan.SizeMode;
    game.MaxCol = plan.Limits.MaxCol;
    game.MaxRow = plan.Limits.MaxRow;
    game.OddWidth = plan.Width % 2;
    game.OddHeight = plan.Height % 2;
    game.Ui().UpdateBoardGeometry();

    const bool warn = game.Prefs.Warnings;
    if (plan.ColumnsCut && warn)
        game.Ui().ShowMessageDialog(game.Ui().LoadText(964));

    game.SourceBoard.fill((game.Anzeigeart & 1) ? cell::Wall : cell::Floor);

    for (std::size_t k = plan.First; k < rows.size(); ++k) {
        const int r = PlannedRow(plan, k);
        if (r < 0) {
            if (warn)
                game.Ui().ShowMessageDialog(game.Ui().LoadText(965));
            break;
        }
        const std::string& row = rows[k];
        const std::size_t length = std::min(row.size(), MaxRowLength);
        for (std::size_t j = 0; j < length; ++j) {
            const int c = plan.C0 + static_cast<int>(j);
            std::uint8_t code = 0;
            if (InArray(c, r) && CharToCell(row[j], code))
                game.SourceBoard[Idx(c, r)] = code;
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
            std::min(static_cast<int>(game.LevelRows.size() - plan.First), BoardRows - plan.R0);
        if (LevelIsOpen(game.Board, plan.C0, plan.R0, static_cast<int>(plan.Width), placed))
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
