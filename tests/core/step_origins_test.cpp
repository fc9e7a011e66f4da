// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/step_origins.h"

#include "core/assistance.h"
#include "core/undo.h"
#include "support/game_fixture.h"

#include <sstream>

namespace quaderon::testing {
namespace {

// A corridor: four pushes to the right bring the box home.
const std::vector<std::string> Corridor = {
    "########", //
    "#@$   .#", //
    "########",
};

class StepOriginsTest : public GameTest {
protected:
    void SetUp() override { SetBoard(game, Corridor); }

    // Words: "solve:RRRR" puts a solution into the redo line, "redo", "undo", "own:r" a step of the
    // player's, "hint:r" a step that Hint makes.
    void Run(const std::string& actions)
    {
        std::istringstream words(actions);
        for (std::string word; words >> word;) {
            if (word.rfind("solve:", 0) == 0) {
                LoadSolutionAsRedo(game, word.substr(6));
            } else if (word == "redo") {
                RedoStep(game);
            } else if (word == "undo") {
                UndoLast(game);
            } else if (word.rfind("own:", 0) == 0) {
                Play(word.substr(4));
            } else if (word.rfind("hint:", 0) == 0) {
                game.Origins.HintRunning = 1;
                Play(word.substr(5));
                game.Origins.HintRunning = 0;
            } else {
                FAIL() << word;
            }
        }
    }
};

TEST_F(StepOriginsTest, ASolveIsTheSolversWhenASolverPushStandsOrHintMadeHalfThePushes)
{
    struct Case {
        const char* actions;
        std::int32_t solverPushes;
        std::int32_t hintPushes;
        bool solverMade;
    } cases[] = {
        {"solve:RRRR redo redo redo redo", 4, 0, true},
        {"solve:RRRR redo own:rrr", 1, 0, true},                     // one redone push is enough
        {"own:rr solve:RR redo redo", 2, 0, true},                   // the player's start stays the player's
        {"solve:RRRR own:rrrr", 0, 0, false},                        // own steps replace the redo line
        {"solve:RRRR redo undo own:rrrr", 0, 0, false},              // an undone solver push is gone
        {"solve:RRRR redo redo undo undo redo own:rrr", 1, 0, true}, // redone again
        {"hint:r own:rrr", 0, 1, false},                             // a hint now and then
        {"hint:rr own:rr", 0, 2, true},                              // half the pushes from Hint
        {"own:rrrr", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actions);
        SetBoard(game, Corridor);
        ClearStepOrigins(game);
        game.SolvedState = 0;
        ui.ClearCalls();
        Run(c.actions);
        ASSERT_EQ(game.SolvedState, 1);
        const SolutionOrigins origins = OriginsOfSolution(game);
        EXPECT_EQ(origins.Pushes, 4);
        EXPECT_EQ(origins.SolverPushes, c.solverPushes);
        EXPECT_EQ(origins.HintPushes, c.hintPushes);
        EXPECT_EQ(SolverMadeSolution(game), c.solverMade);
        // The solve sequence keeps the solver's solution apart; the player's counts as a record.
        EXPECT_EQ(ui.CountCalls("UpdateBestScores"), c.solverMade ? 0 : 1);
        EXPECT_EQ(ui.CountCalls("KeepSolverSolution 1"), c.solverMade ? 1 : 0);
        EXPECT_EQ(ui.CountCalls("WriteBuiltinHistory"), c.solverMade ? 0 : 1);
    }
}

// Letters that no longer stand in the line of play (a restored position, the end of a replay) lose their
// marks; the line as it now is counts as the player's.
TEST_F(StepOriginsTest, MarksCountOnlyWhileTheLineOfPlayStillHoldsThem)
{
    Run("solve:RRRR redo redo");
    EXPECT_EQ(OriginsOfSolution(game).SolverPushes, 2);
    game.MoveHistory = "RrRR"; // no step letters the solver gave at the second place
    EXPECT_EQ(OriginsOfSolution(game).SolverPushes, 1);
    game.MoveHistory = "RRRR";
    EXPECT_EQ(OriginsOfSolution(game).SolverPushes, 2);
    ClearStepOrigins(game); // a new level
    EXPECT_EQ(OriginsOfSolution(game).SolverPushes, 0);
}

} // namespace
} // namespace quaderon::testing
