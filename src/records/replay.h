// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/board.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace quaderon {
class Game;

// What the transport panel shows: which of the start, stop and backward buttons are visible, where the
// stop button stands, the timer, and which button has the focus.
struct TransportState {
    bool PanelVisible = false;
    bool StartVisible = true;
    bool StopVisible = false;
    bool BackPlayVisible = true;
    bool StopAtBackPlay = false; // else at the start button's place
    bool TakeoverEnabled = true; // not for a solution from the level file: it is never the player's
    bool TimerOn = false;
    int IntervalMs = 150;
    std::string Focus = "bbtStart";
};

// The window's side of a replay.
class ReplayView {
public:
    virtual ~ReplayView() = default;
    virtual void ShowTransport(const TransportState& state) = 0;
    // The time panel names the category being replayed ("moves" or "pushes").
    virtual void ShowReplayCategory(const std::string& word) = 0;
    virtual void SetClipboardText(const std::string&) {}
};

enum class ReplayExit { Eject, Takeover };

// A stored solution played through the normal step path, forwards and backwards.
class Replay {
public:
    Replay(Game& game, ReplayView& view, std::filesystem::path programFolder);

    bool Active() const;
    const std::string& Text() const { return text_; }
    const TransportState& Transport() const { return transport_; }
    bool ShowsPushes() const { return showsPushes_; }

    // Settings: replay switched off by hand in the settings file; the mail button's own visibility.
    bool NoReplay = false;
    bool EMailButton = false;

    // The replay command: reads the stored solutions and starts at the level's start; a file level the
    // player has not solved shows the solution its file carries. False when there is nothing to replay (the
    // game is then untouched).
    bool Start();
    // Shows the solution written in the level file (the checked ones with the fewest moves and pushes),
    // whatever the player has solved. Nothing of it is stored, and it cannot be taken over.
    bool StartFileSolution();
    bool ShowsFileSolution() const { return Active() && fromFile_; }
    void Tick();
    void PlayForward(bool fast);
    void Pause();
    void PlayBackward();
    void SingleStep();
    void SingleStepBack();
    void ToStart();
    void SwitchCategory();
    void Exit(ReplayExit how);
    void Takeover();
    // Removes walking runs that come back to where they started; returns how many letters went.
    int RemoveWalkingLoops();

    // The loop removal on any text.
    static int RemoveWalkingLoops(std::string& text);

private:
    bool Ready();
    bool TakeFileSolution();
    bool Begin(bool fromFile);
    void Stopped();
    void SetReplayLayout(bool on);
    void Show();

    Game& game_;
    ReplayView& view_;
    std::filesystem::path folder_;
    std::string text_;
    std::string byMoves_;
    std::string byPushes_;
    bool backward_ = false;
    bool showsPushes_ = false;
    bool fromFile_ = false;
    TransportState transport_;
    std::string savedHistory_;
    std::int32_t savedMoveCount_ = 0;
    std::int32_t savedPushCount_ = 0;
};

} // namespace quaderon
