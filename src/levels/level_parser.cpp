// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/level_parser.h"

#include "core/text_util.h"
#include "levels/file_solutions.h"
#include "levels/take_number.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace quaderon {

namespace {

constexpr std::size_t MaxRowLength = ClassicCols;
constexpr std::size_t MaxCountedRows = ClassicRows - 1;
constexpr std::string_view WallColourKeys = "color grecolor yelcolor purcolor redcolor blucolor aqu";
constexpr std::size_t TabWidth = 8;

char Lower(char ch)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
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

std::string_view DropFront(std::string_view line, std::size_t count)
{
    return line.substr(std::min(count, line.size()));
}

// An order line: the keyword, one space if there is one, then the numbers.
void ReadOrderLine(std::string_view line, std::size_t keywordLength, std::array<std::int32_t, 60>& list)
{
    std::string_view rest = line.substr(keywordLength);
    if (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    ParseOrderText(rest, list);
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

// How many columns of a row land on the board.
std::size_t PlannedColumns(const RowPlan& plan)
{
    return plan.Shape.Classic() ? MaxRowLength : plan.Width;
}

// A cut that drops the pusher, a box or a goal leaves a level nobody can play; one that drops a wall leaves
// it open at that edge.
bool CutLosesContent(const std::vector<std::string>& rows, const RowPlan& plan)
{
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::string& row = rows[k];
        const std::size_t kept = PlannedRow(plan, k) < 0 ? 0 : std::min(row.size(), PlannedColumns(plan));
        for (std::size_t j = kept; j < row.size(); ++j)
            if (row[j] != ' ')
                return true;
    }
    return false;
}

// The seven board characters, for the test of every line of a collection when a level is looked for.
constexpr std::array<bool, 256> BoardCharacters = [] {
    std::array<bool, 256> table{};
    for (int ch = 0; ch < 256; ++ch) {
        std::uint8_t code = 0;
        table[static_cast<std::size_t>(ch)] = CharToCell(static_cast<char>(ch), code);
    }
    return table;
}();

} // namespace

bool IsBoardRow(std::string_view line)
{
    bool wall = false;
    for (char ch : line) {
        if (!BoardCharacters[static_cast<unsigned char>(ch)])
            return false;
        wall = wall || ch == '#';
    }
    return wall; // a wall also means the row is neither empty nor blank
}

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

int CountLevelsInText(const std::vector<std::string>& lines)
{
    int count = !lines.empty() && IsBoardRow(lines[0]) ? 1 : 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (!IsBoardRow(lines[i]) && IsBoardRow(lines[i + 1]))
            ++count;
    return count;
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

bool IsLevelFile(std::string_view fileName)
{
    const std::string name = LowerCase(fileName.substr(std::min(fileName.size(), fileName.rfind('/') + 1)));
    // History files, "screen.7.xht" included, and copies of them.
    if (name.find(".xht") != std::string::npos)
        return false;
    const std::size_t dot = name.rfind('.');
    const std::string_view extension =
        dot == std::string::npos ? std::string_view() : std::string_view(name).substr(dot);
    return extension == ".xsb" || extension == ".xsc" || extension == ".txt" || extension == ".sok" ||
           name.find("screen.") != std::string::npos;
}

void SetLimitText(LevelText& level, std::string_view text)
{
    level.LimitText = ShownAsUtf8(text);
    std::string_view rest = level.LimitText;
    const std::int32_t moves = TakeNumber(rest);
    const std::int32_t pushes = TakeNumber(rest);
    level.MoveLimit = moves == 0 ? NoLimit : moves;
    level.PushLimit = pushes == 0 ? NoLimit : pushes;
}

void AddCommentLine(LevelText& level, std::string_view line)
{
    level.CommentLines.push_back(ShownAsUtf8(line));
    if (KeywordLine(line, "goalorder", 9)) {
        ReadOrderLine(line, 9, level.GoalOrder);
        return;
    }
    if (KeywordLine(line, "boxorder", 8)) {
        ReadOrderLine(line, 8, level.BoxOrder);
        return;
    }
    if (level.WallStyleOverride != -1 || line.empty())
        return;
    const std::size_t found = WallColourKeys.find(LowerCase(line.substr(0, 9)));
    if (found != std::string_view::npos)
        level.WallStyleOverride = static_cast<int>((found + 1) / 9);
}

namespace {

// Where level n (from 1) begins and the apostrophe title it carries; the begin is the number of lines when
// the text has no such level.
struct LevelLocation {
    std::size_t Begin = 0;
    std::string Title;
    int LevelCount = 0;
};

LevelLocation LocateLevel(const std::vector<std::string>& lines, int n)
{
    LevelLocation at;
    const bool firstIsRow = !lines.empty() && IsBoardRow(lines[0]);
    if (firstIsRow && n == 1) {
        at.LevelCount = 1;
        return at;
    }
    int begun = firstIsRow ? 1 : 0;
    int titleMetAt = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!IsBoardRow(line)) {
            if (!line.empty() && line.front() == '\'') {
                at.Title = line;
                titleMetAt = begun;
            }
            if (i + 1 == lines.size() || IsBoardRow(lines[i + 1])) {
                ++begun;
                if (begun == n) {
                    at.LevelCount = n;
                    at.Begin = i + 1;
                    return at;
                }
            }
        }
        // A title line belongs to the level that follows it.
        if (titleMetAt != n - 1) {
            at.Title.clear();
            titleMetAt = -1;
        }
    }
    at.Begin = lines.size();
    return at;
}

// Reads rows and metadata from `begin`; returns the line that ended the level.
std::size_t ReadLevelLines(const std::vector<std::string>& lines, std::size_t begin, LevelText& level)
{
    bool inComment = false;
    std::size_t i = begin;
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (inComment) {
            if (KeywordLine(line, "comment-end", 11))
                inComment = false;
            else
                AddCommentLine(level, line);
            continue;
        }
        const LineKind kind = ClassifyLevelLine(line);
        if (kind == LineKind::Author) {
            std::string_view author = std::string_view(line).substr(7);
            if (!author.empty() && author.front() == ' ')
                author.remove_prefix(1);
            level.Author = ShownAsUtf8(author);
            level.AuthorSeen = true;
            level.Metadata.push_back({MetadataKind::Author, level.Author});
        } else if (kind == LineKind::StrayCommentEnd) {
            // a stray block end outside a block
        } else if (kind == LineKind::CommentStart) {
            inComment = true;
        } else if (kind == LineKind::Title) {
            level.Title = ShownAsUtf8(DropFront(line, 7));
        } else if (kind == LineKind::Limit) {
            SetLimitText(level, DropFront(line, 7));
            level.Metadata.push_back({MetadataKind::Limit, level.LimitText});
        } else if (kind == LineKind::Row) {
            level.Rows.push_back(line);
        } else {
            break;
        }
    }

    level.Fits = RowsFitBoard(level.Rows);
    for (const auto& row : level.Rows)
        level.Width = std::max(level.Width, row.size());
    return i;
}

} // namespace

LevelText ParseLevelAt(const std::vector<std::string>& lines, std::size_t begin, std::string_view title)
{
    LevelText level;
    level.Title = ShownAsUtf8(title);
    ReadLevelLines(lines, begin, level);
    return level;
}

LevelText ParseLevel(const std::vector<std::string>& lines, int n, bool screenFile)
{
    LevelLocation at;
    if (screenFile)
        at.LevelCount = 1;
    else
        at = LocateLevel(lines, n);

    LevelText level;
    level.Title = ShownAsUtf8(at.Title);
    level.LevelCount = at.LevelCount;
    std::size_t i = ReadLevelLines(lines, at.Begin, level);

    level.Solutions = FindSolutionSections(lines, i);
    for (; i + 1 < lines.size(); ++i)
        if (!IsBoardRow(lines[i]) && IsBoardRow(lines[i + 1]))
            ++level.LevelCount;
    return level;
}

namespace {

// The classic layout: centred on the normal or the large board; what does not fit is cut.
RowPlan PlanClassicRows(const std::vector<std::string>& rows)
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
    plan.First = rows.size() > static_cast<std::size_t>(ClassicRows) ? 1 : 0;
    return plan;
}

std::size_t LongestRow(const std::vector<std::string>& rows)
{
    std::size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.size());
    return width;
}

} // namespace

RowPlan PlanRows(const std::vector<std::string>& rows)
{
    RowPlan plan = PlanClassicRows(rows);
    if (!CutLosesContent(rows, plan))
        return plan;
    // Too big for the classic board: an array of the level's own size with a square of margin all round,
    // when the level is within the limit; else the classic plan, which cuts, and the level is refused.
    const std::size_t width = LongestRow(rows);
    if (width > static_cast<std::size_t>(MaxBoardSide) ||
        rows.size() > static_cast<std::size_t>(MaxBoardSide))
        return plan;
    RowPlan big;
    big.Width = width;
    big.Height = rows.size();
    big.SizeMode = 0;
    big.Shape = {static_cast<int>(width) + 2, static_cast<int>(rows.size()) + 2};
    big.Limits = LimitsForSizeMode(big.SizeMode, big.Shape);
    big.C0 = 1;
    big.R0 = 1;
    return big;
}

int PlannedRow(const RowPlan& plan, std::size_t k)
{
    if (k < plan.First)
        return -1;
    const int r = plan.R0 + static_cast<int>(k - plan.First);
    return r < plan.Shape.Rows ? r : -1;
}

bool RowsFitBoard(const std::vector<std::string>& rows)
{
    return !CutLosesContent(rows, PlanRows(rows));
}

} // namespace quaderon
