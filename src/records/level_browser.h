// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/game.h"
#include "levels/folder_scan.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quaderon {

// The picture of a level file: 33 x 25 tiles of 9 x 7 pixels from a strip of eight tiles.
constexpr int PreviewColumns = 33;
constexpr int PreviewRows = 25;
constexpr int PreviewTileWidth = 9;
constexpr int PreviewTileHeight = 7;
constexpr int PreviewTileCount = 8;

// Tiles of the strip, top to bottom.
enum class PreviewTile : std::uint8_t {
    Floor = 0,
    Goal = 1,
    Box = 2,
    BoxOnGoal = 3,
    Pusher = 4,
    PusherOnGoal = 5,
    Wall = 6,       // a level without history
    SolvedWall = 7, // a level with a history file: it was solved
};

// What the file browser shows and does: choose a file to load, name a file to save, or show the current
// level's description.
enum class BrowserMode { Load = 0, Save = 1, Info = 2 };

// The browser's state between openings.
struct LevelBrowserState {
    BrowserMode Mode = BrowserMode::Load;
    std::string BrowserPath;      // the dialog's current file: its folder and name are shown at opening
    std::string SelectedPath;     // folder + the selected list item
    std::string BrowserSolFolder; // the history folder of the listed folder
    PreviewTile PreviewWallTile = PreviewTile::Wall;
    std::string LastFolderSeen; // the folder listed last; a new opening forgets it, so the list is fresh
};

// The listing of one folder, with which files the player has solved.
struct BrowserListing {
    LevelFolderState Files;
    std::vector<bool> Solved; // per entry of Files.LevelFileList
    std::string Error;        // "folder: reason" when the folder cannot be read
};

BrowserListing ListLevelFolder(const std::string& folder, const std::string& currentName, ScanKind kind,
                               const std::string& solFolder);

// "[3/12 solved]" for the level-file filter.
std::string SolvedCountText(const LevelFolderState& files, const std::string& solvedWord);

// How far the player got in a collection file: its levels, how many of them the player solved (by the
// histories "<stem>.<n>.xht" in historyFolder), the level opening it goes to (where it was left, else 1) and
// that level's history file. Levels is 0 when the file cannot be read or holds fewer than two levels.
struct CollectionProgress {
    int Levels = 0;
    int Solved = 0;
    int Opens = 1;
    std::filesystem::path OpensHistory;
};
CollectionProgress CollectionProgressOf(const std::string& path, const std::string& historyFolder,
                                        const std::filesystem::path& programFolder);

// Whether the browser draws a file: level files, collections, histories and scrambled levels, and
// numbered "screen." files.
bool HasPreview(const std::string& fileName);

// The history file of a listed file in the browser's history folder.
std::filesystem::path BrowserHistoryFile(const std::string& historyFolder, const std::string& fileName);

// The text of a file as the browser shows it: at most `maxBytes` are read (a last line "..." marks a cut).
// A scrambled ".xsx" file comes back as its level rows followed by its plain metadata lines. False with
// `error` ("name: reason") when the file cannot be read.
bool ReadPreviewLines(const std::string& path, std::vector<std::string>& lines, std::string& error,
                      std::size_t maxBytes = 256 * 1024);

// The level rows of a scrambled body (run-length encoded rows, each followed by "/"), and where the plain
// text after the body begins.
std::vector<std::string> UnscrambleLevelRows(std::string_view bytes, std::size_t& plainTextStart);

// The picture and the text beside it. For a single level (".xsb", ".xsx", "screen." files) the board rows
// from its first row on are drawn and the other lines go to the text; any other file is all floor and
// its whole text goes to the text.
// A board bigger than the picture's 33 x 25 squares has as many squares as the board, drawn smaller.
struct LevelPreview {
    int Columns = PreviewColumns;
    int Rows = PreviewRows;
    std::vector<PreviewTile> Tiles =
        std::vector<PreviewTile>(PreviewColumns * PreviewRows, PreviewTile::Floor);
    std::vector<std::string> TextLines;

    PreviewTile At(int col, int row) const
    {
        return Tiles[static_cast<std::size_t>(row) * static_cast<std::size_t>(Columns) +
                     static_cast<std::size_t>(col)];
    }
};

LevelPreview BuildPreview(const std::vector<std::string>& lines, const std::string& fileName,
                          PreviewTile wallTile);
// The picture of one level: its rows from the first row on; the other lines go to the text.
LevelPreview BuildLevelPreview(const std::vector<std::string>& lines, PreviewTile wallTile);

// The name typed in save mode made complete: ".xsb" added to a name without ".". Empty when it cannot be
// saved: empty, a wildcard, a folder part, or an extension other than ".xsb", ".xsc" and ".xsx".
std::string CompleteSaveName(const std::string& typed);

// The colour mark of a level in its comment lines: "color " + word replaces the first line that begins
// with "color" (or is added at the end); an empty word deletes that line.
void SetColourMark(std::vector<std::string>& commentLines, const std::string& word);

} // namespace quaderon
