// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace quaderon {

// The player's on/off choices of the Preferences menu that play and drawing depend on. The settings file
// keeps them; the menu shows them as check marks.
struct Preferences {
    bool Warnings = false;         // "Enable warnings": questions about odd level files
    bool UnreachableBeep = true;   // "Beep if square is not reachable"
    bool HighscoreSound = true;    // "Play highscore sound"
    bool Animation = true;         // "Animated Quaderon pusher"
    bool DeadSquares = false;      // "Mark dead squares"
    bool DeadlockWarning = true;   // "Warn of deadlocks"
    bool FitBoard = false;         // "Fit the board to the window"
    bool TransparentWalls = false; // "Transparent walls"
    bool TransparentFloor = false; // "Transparent floor"; never together with transparent walls
    bool HighContrast = false;     // "High contrast": the tile set for low vision
};

} // namespace quaderon
