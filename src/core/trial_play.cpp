// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/trial_play.h"

#include "core/move_engine.h"
#include "core/null_frontend.h"

#include <algorithm>
#include <cctype>

namespace quaderon {

TrialPlay PlayFromStart(const Game& level, std::string_view steps, bool stopWhenSolved)
{
    TrialPlay play;
    if (std::none_of(level.StartBoard.begin(), level.StartBoard.end(),
                     [](std::uint8_t code) { return (code & cell::PusherBit) != 0; })) {
        play.Blocked = true;
        return play;
    }
    NullFrontend ui;
    Game trial(ui);
    trial.Board = level.StartBoard;
    trial.Shape = level.Shape;
    trial.SizeMode = level.SizeMode;
    trial.MaxCol = level.MaxCol;
    trial.MaxRow = level.MaxRow;
    trial.TagsActive = level.TagsActive;
    trial.TagsMustMatch = level.TagsMustMatch;
    trial.BoxTags = level.StartBoxTags;
    trial.GoalTags = level.GoalTags;
    trial.QuietMode = 1;
    trial.ReplayMode = 1; // no limits and no solve sequence
    LocatePusher(trial);

    const auto finish = [&] {
        play.Moves = trial.MoveHistory;
        play.MoveCount = trial.MoveCount;
        play.PushCount = trial.PushCount;
        return play;
    };
    for (char letter : steps) {
        if (letter == '*')
            continue;
        const std::int32_t before = trial.MoveCount;
        Step(trial, static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
        if (trial.MoveCount == before) {
            play.Blocked = true;
            return finish();
        }
        const bool pushed = std::isupper(static_cast<unsigned char>(trial.MoveHistory.back())) != 0;
        if (pushed != (std::isupper(static_cast<unsigned char>(letter)) != 0))
            play.CaseAsWritten = false;
        if (stopWhenSolved && pushed && IsSolved(trial)) {
            play.Solved = true;
            return finish();
        }
    }
    play.Solved = !stopWhenSolved && IsSolved(trial);
    return finish();
}

} // namespace quaderon
