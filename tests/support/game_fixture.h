// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/game.h"
#include "core/move_engine.h"
#include "support/board_fixture.h"
#include "support/fake_frontend.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace quaderon::testing {

// Logs the records steps of the solve sequence into the frontend's call list, so their order shows.
class RecordingRecorder : public SolveRecorder {
public:
    explicit RecordingRecorder(FakeFrontend& ui) : ui_(ui) {}
    bool ReportNewRecord = true;
    void UpdateBestScores(Game& game, int slot, std::int32_t moves, std::int32_t pushes) override
    {
        ui_.Calls.push_back("UpdateBestScores " + std::to_string(slot) + " " + std::to_string(moves) + " " +
                            std::to_string(pushes));
        game.NewRecord = ReportNewRecord ? 1 : 0;
    }
    void WriteBuiltinHistory(Game&, int level) override
    {
        ui_.Calls.push_back("WriteBuiltinHistory " + std::to_string(level));
    }
    void ShowRecordsPanel(Game&) override { ui_.Calls.push_back("ShowRecordsPanel"); }
    void WriteLevelHistory(Game&) override { ui_.Calls.push_back("WriteLevelHistory"); }
    void KeepSolverSolution(Game&, int level) override
    {
        ui_.Calls.push_back("KeepSolverSolution " + std::to_string(level));
    }

private:
    FakeFrontend& ui_;
};

class GameTest : public ::testing::Test {
protected:
    FakeFrontend ui;
    RecordingRecorder recorder{ui};
    Game game{ui, &recorder};

    // Plays letters as key presses would (upper case letters are played as their direction).
    void Play(const std::string& letters)
    {
        for (char c : letters)
            Step(game, static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
};

} // namespace quaderon::testing
