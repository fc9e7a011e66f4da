// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/board.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quaderon {
class Game;

// The level as tidy text rows (`LevelTextLines`): the squares the pusher can reach and everything within one
// square of them, shifted to the left margin, without empty rows around it. Empty without a pusher.
std::vector<std::string> BuildLevelText(const BoardMap& board, const BoardShape& shape = ClassicShape);

// "boxorder 3 1 99 2" and "goalorder ..." from the tags on SourceBoard; empty when nothing of that kind is
// tagged.
struct OrderLines {
    std::string BoxOrderLine;
    std::string GoalOrderLine;
};
OrderLines BuildOrderLines(const Game& game);
// Replaces the order lines among the comment lines; the new ones go to the end.
void MergeOrderLines(std::vector<std::string>& commentLines, const OrderLines& lines);

// "#####" -> "#5": a run longer than 1 is followed by the character 48 + its length.
std::string RunLengthEncode(std::string_view row);
// The scrambled body of an ".xsx" file: "XSX", the two key bytes, then the encoded rows, each followed by
// "/", cut at 255 characters, byte i (from 1) XOR (k1 + k2 * i).
std::string ScrambleLevelText(const std::vector<std::string>& lines, std::uint8_t k1, std::uint8_t k2);
// The reverse for a whole ".xsx" file: its text with every byte after the key bytes decoded (the
// metadata after the body decodes to noise, as in the browser's preview). Empty without the "XSX" mark.
std::string DescrambleLevelFile(std::string_view bytes);

// What goes into a level file besides the rows.
struct LevelMetadata {
    std::string Title;
    std::string Author;
    std::string Limit;
    std::vector<std::string> CommentLines;
};

// The bytes of a level file for the target's extension: the header line ";" + sourceName for any
// extension but ".xsb" and ".xsx", the rows (scrambled for ".xsx"), then Title, Author, Limit and the
// comment block. Lines end with CR LF.
std::string FormatLevelFile(const std::string& target, const std::string& sourceName,
                            const std::vector<std::string>& levelText, const LevelMetadata& metadata,
                            std::uint8_t k1, std::uint8_t k2);

// Writes a level file: an existing target becomes target + ".bak" (unless that exists: then the target
// is replaced), and so does its history file; the file itself is written through a temporary file. False
// with the error box when it could not be written; an earlier target is then back in place.
bool WriteLevelFile(Game& game, const std::string& target, const std::string& bytes);

enum class WriteOutcome { Written, Cancelled, Failed };

// Shows the save dialog for the level on `board` and writes it. `written` receives the target.
WriteOutcome WriteLevel(Game& game, const BoardMap& board, std::string* written = nullptr);
// The editor's save: the set-up check, then WriteLevel with SourceBoard. Failed also when the check fails.
WriteOutcome SaveEditedLevel(Game& game, std::string* written = nullptr);
// "Export level": the current level as the save dialog offers it (SourceBoard for a level from the
// editor, else the start position).
WriteOutcome ExportLevel(Game& game);

// The edited level with only its order lines as comment, written to "tmp$$$.xsb" in the program folder
// for playing it unsaved. False (error box) when it could not be written.
bool WriteTemporaryLevel(Game& game, const OrderLines& lines, std::string& path);

} // namespace quaderon
