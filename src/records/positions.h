// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/board.h"
#include "core/frontend.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quaderon {
class Game;

constexpr std::size_t PositionHeaderSize = 848;
constexpr const char* AutoloadFileName = "autoload.xbp";
// No position comes near this; a larger file is refused instead of read into memory.
constexpr std::uintmax_t MaxPositionFileBytes = 64u * 1024u * 1024u;
// The four bytes that open the tag line of a position file.
constexpr std::string_view PositionTagMark = "\xF6\xF6\x6F\xF6";
// The four bytes that open the line naming which level of a collection file the position was played on
// (" 12" follows); written before the tag line, only for a level of a file of several levels.
constexpr std::string_view PositionLevelMark = "\xF6\xF6\x6E\xF6";

// The four bytes that open the line holding the board of a level bigger than the classic board: " cols rows "
// and one character per square, '0' plus its code, row by row. Such a file sets PositionBigBoardFlag and
// leaves the header's board empty, so a reader that knows only the header refuses it (no pusher).
constexpr std::string_view PositionBoardMark = "\xF6\xF6\x6D\xF6";
constexpr std::uint8_t PositionBigBoardFlag = 64;

// The fixed header of a position file: flags (bits 0..2 SizeMode, bit 4 OddWidth, bit 5 OddHeight, bit 6 the
// board is in the board line), the board, the format mark (1; 0 in old files that hold the board alone), the
// built-in level number, the low 16 bits of both counters and the elapsed playing time in days. Words are
// little-endian.
struct TPositionHeader {
    std::uint8_t Flags = 0;
    BoardMap Board{};
    BoardShape Shape{}; // the classic board, or the board line's
    std::uint16_t FormatMark = 1;
    std::uint16_t LevelNumber = 0;
    std::uint16_t MoveCount = 0;
    std::uint16_t PushCount = 0;
    double ElapsedDays = 0.0;
};

// The header bytes; a big board goes into BoardLine instead.
std::string EncodePositionHeader(const TPositionHeader& header);
// The board line of a big board (without its line end); empty for the classic board.
std::string BoardLine(const TPositionHeader& header);
// `bytes` holds at least PositionHeaderSize bytes.
TPositionHeader DecodePositionHeader(std::string_view bytes);

// What does not fit together in a position: the board (not exactly one pusher, or not as many boxes as
// goals, or a square code no board holds), the counters (no start of the stored steps has that many moves
// and pushes) or the steps (a character that is no step).
enum class PositionFault { None, Board, Counters, Steps };

// A position file as read: the header and the text lines (the text after the last line feed is dropped).
struct PositionFile {
    TPositionHeader Header;
    std::vector<std::string> Lines;
    PositionFault Fault = PositionFault::None;
};
PositionFault CheckPosition(const PositionFile& position);
// The player's text for a fault: "the board ..." (one of the message texts).
int PositionFaultText(PositionFault fault);

// Reads and checks a position file. False with `error` ("name: reason") when it cannot be read, is too short
// for the header, too large, its header names a board size or built-in level that does not exist, or its
// parts do not agree (position.Fault says which).
bool ReadPositionFile(const std::filesystem::path& file, PositionFile& position, std::string& error);

// The header for the game as it is now, the board in its untransformed orientation.
TPositionHeader FillPositionHeader(Game& game);
// The text part: step history, source, title, author, limit, comments and, for a level with tags, the tag
// line; every line ended by CR LF.
std::string PositionText(const Game& game);
// Writes header and text (replacing the file as a whole). A failure shows the error box. The folder of the
// file becomes the starting folder of the file dialogs, unless it is the automatic position.
bool WritePosition(Game& game, const TPositionHeader& header, const std::filesystem::path& file);

// Makes the position of the file the current game. A file that cannot be read or is damaged shows the error
// box and leaves the game as it was; returns false then.
bool RestorePosition(Game& game, const std::filesystem::path& file);

// The full counters behind the 16-bit words of the header: the longest start of the step history whose
// length and number of pushes agree with them; the words themselves when no start agrees.
std::pair<std::int32_t, std::int32_t> RecoverCounts(const std::string& history, std::uint16_t moves,
                                                    std::uint16_t pushes);

// The file dialog of the save and restore commands.
FileDialogRequest PositionDialogRequest(Game& game, bool save);
// "Save position...": the header is taken before the dialog opens, written when a name was chosen.
void SavePositionCommand(Game& game);
// "Restore position from file...": the open dialog, the restore; the bookmarks are cleared in any case.
void RestorePositionCommand(Game& game);

// Whether a position file was played on level `collectionLevel` of the file `levelFile`.
bool PositionIsOnCollectionLevel(const std::filesystem::path& file, const std::string& levelFile,
                                 int collectionLevel);

// The automatic position in the program folder: written at close, restored at start-up.
std::filesystem::path AutoloadPath(const std::filesystem::path& programFolder);
bool WriteAutoload(Game& game, const std::filesystem::path& programFolder);
bool RestoreAutoload(Game& game, const std::filesystem::path& programFolder);

} // namespace quaderon
