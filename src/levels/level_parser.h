// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/game.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quaderon {

bool IsBoardRow(std::string_view line);

// Splits text into lines ended by CR LF, LF or CR, after a UTF-8 byte-order mark if there is one; tabs in
// board rows are expanded to 8-column stops.
std::vector<std::string> SplitLines(std::string_view text);

// How many levels a text holds: a level begins with a board row that opens the text or follows a line that
// is none.
int CountLevelsInText(const std::vector<std::string>& lines);

// The author a collection names for all its levels: an "Author:" line before its first board row.
std::string CollectionAuthor(const std::vector<std::string>& lines);

// Whether the game opens a file of this name (the name after the last "/", without regard to case): a level
// (".xsb"), a collection (".xsc", ".txt", ".sok") or a numbered single-level file ("screen." in the name),
// never a history file (".xht" anywhere in the name). Every way a file is chosen by its name asks this.
bool IsLevelFile(std::string_view fileName);

// An "Author:" or "Limit" line of a level, in the order the text gives them; the caption follows them.
enum class MetadataKind { Author, Limit };
struct MetadataLine {
    MetadataKind Kind = MetadataKind::Author;
    std::string Text; // the author, or the limit text
};

// One level of a text as read, before anything of the game changes. Texts are shown as UTF-8 when valid,
// else read as Windows-1252 (ShownAsUtf8).
struct LevelText {
    std::vector<std::string> Rows;
    std::string Title; // a "Title" line, else the apostrophe line before the level
    std::string Author;
    bool AuthorSeen = false;
    std::string LimitText;
    std::int32_t MoveLimit = NoLimit;
    std::int32_t PushLimit = NoLimit;
    // Order lines of the comment block; they count only while numbered levels are on.
    std::array<std::int32_t, OrderEntries> BoxOrder{};
    std::array<std::int32_t, OrderEntries> GoalOrder{};
    std::vector<std::string> CommentLines;
    int WallStyleOverride = -1;
    std::vector<MetadataLine> Metadata;
    // The level's number plus the levels after it; 0 when the text has no level n.
    int LevelCount = 0;
    std::vector<FileSolution> Solutions;
    // Only blanks fall outside the board (RowsFitBoard), else the level is refused with its size: the
    // longest row as written and the number of rows.
    bool Fits = true;
    std::size_t Width = 0;
};

// Level n (from 1) of the lines. A screen file holds one level, whatever n.
LevelText ParseLevel(const std::vector<std::string>& lines, int n, bool screenFile = false);

// The parts of a level description that come as separate texts (a saved position holds them so).
void SetLimitText(LevelText& level, std::string_view text);
void AddCommentLine(LevelText& level, std::string_view line);

// The rows and metadata of the level that begins at line `begin`, titled by the apostrophe line before it
// (empty for none); the lines after the level are not read.
LevelText ParseLevelAt(const std::vector<std::string>& lines, std::size_t begin, std::string_view title);

// Whether board rows fit the board whole: only blanks may fall outside it. A wall cut off would leave the
// level open at that edge, so a cut that drops any square is refused.
bool RowsFitBoard(const std::vector<std::string>& rows);

// Where the rows of a level land on the board: the size mode, the offsets, the rows and columns that fit.
// A level that fits the classic board lands as it always did; a bigger one, up to MaxBoardSide, gets an array
// of its own.
struct RowPlan {
    BoardShape Shape{};
    std::size_t Width = 0;  // the longest row; on the classic board at most ClassicCols
    std::size_t Height = 0; // the rows; on the classic board at most ClassicRows - 1
    bool ColumnsCut = false;
    int SizeMode = 5;
    SizeLimits Limits{};
    int C0 = 0;
    int R0 = 0;
    std::size_t First = 0; // a text of more rows than the board skips its first row
};
RowPlan PlanRows(const std::vector<std::string>& rows);
// The board row a text row lands on, or -1 when it is cut off.
int PlannedRow(const RowPlan& plan, std::size_t k);

} // namespace quaderon
