// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/game.h"
#include "levels/run_length.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quaderon {

// Level files larger than this are refused: no level text comes near it.
constexpr std::uintmax_t MaxLevelFileBytes = 64u * 1024u * 1024u;

// Name tests on the file name (not the folders above it), without regard to case.
bool IsCollectionFileName(const std::string& path);  // ".xsc" or ".txt" in the name, or a ".sok" file
bool IsScreenFileName(const std::string& path);      // "screen" in the name: one numbered level per file
bool IsSingleLevelFileName(const std::string& path); // ".xsb" in the name

// Why bytes cannot be a level text (binary data, or nothing but blanks); empty when they can. Every way a
// level file is opened asks this, so a file refused on the command line is refused when dropped too.
std::string LevelTextProblem(std::string_view bytes);

// Reads a text file whole into lines ended by CR LF or LF. False with `error` = "name: reason" when the
// file cannot be read, is larger than MaxLevelFileBytes or is no text (LevelTextProblem).
bool ReadLevelFileLines(const std::string& path, std::vector<std::string>& lines, std::string& error);

// The message for a run-length line that cannot be decoded: its number, the line and what is wrong.
void ShowRunLengthProblem(Game& game, const RunLengthProblem& problem);
// Turns the run-length board lines of a level text into plain rows. False, with that message and the lines
// unchanged, when one cannot be decoded.
bool DecodeLevelLines(Game& game, std::vector<std::string>& lines);

// Reads level n of the current text (reloaded from CurrentLevelFile when the reload mark is set) and starts
// it, with the scores of the level file's history. False when the file cannot be read (error box) or its
// history cannot be read (message 930); the game is then unchanged.
bool LoadFileLevel(Game& game, int n);
// Reads the first level of CurrentLevelFile and starts it as a single level; a history that cannot be
// read counts as none. False (error box, game unchanged) when the file cannot be read.
bool LoadSingleLevelFile(Game& game);

// The records line and level panel of a collection level again, in the current language (the caption is
// BuildLevelCaption's).
void ShowCollectionLevelTexts(Game& game);

// Next, previous or chosen level inside a collection file or clipboard text. False when nothing was loaded
// (the text is no collection, or the level could not be read).
bool NextInCollection(Game& game);
bool PreviousInCollection(Game& game);
bool GoToCollectionLevel(Game& game, int position);

// "Load external level..." once a file was chosen: opens it as a collection, a numbered file or a single
// level and lists its folder for "Next level". False when it is no level file or cannot be read; the game
// is then unchanged. With anyName a file of any name is read (a name of no known kind as a collection):
// drops and hand-overs come through here too, so every file source starts its level the same way.
bool OpenLevelFile(Game& game, const std::string& path, bool anyName = false);
// "Load external level...": asks the frontend for a file, then OpenLevelFile.
void LoadOwnLevel(Game& game);

// The seams of the start-up choice that belong to positions and players.
struct StartupHooks {
    // autoload.xbp exists in the program folder: restore it; false when that failed.
    std::function<bool()> RestoreAutoload;
    // There is no autoload.xbp: built-in level 1 was started; ask for the player's name.
    std::function<void()> AskPlayerName;
    // The last collection was opened: whether autoload.xbp was played on the level of it now in play (it is
    // then restored with its steps).
    std::function<bool()> AutoloadOnLevelInPlay;
};

// The level at start-up: the last collection (settings "Extern" and "ExtNr"), a level file named on the
// command line, the automatic position or built-in level 1; then the folder list of the current file.
void StartupLevel(Game& game, const std::string& commandLineFile, const std::string& lastExternalFile,
                  int extNr, const StartupHooks& hooks = {});

// The level source as it stands, put back when a change of level fails.
class LevelSourceSnapshot {
public:
    explicit LevelSourceSnapshot(const Game& game);
    void Restore(Game& game) const;

private:
    std::string currentLevelFile_;
    std::string moveHistory_;
    BookmarkState bookmarks_;
    std::int32_t collectionPosition_;
    std::uint8_t reloadMark_, clipboardLevel_, customLevel_, externalLevel_, collectionMode_, screenFileMode_;
    std::uint8_t previousBuiltInLevel_;
    bool backToBuiltInEnabled_;
};

} // namespace quaderon
