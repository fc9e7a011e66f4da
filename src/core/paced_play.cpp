// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/paced_play.h"

#include "core/game.h"
#include "core/move_engine.h"

#include <algorithm>

namespace quaderon {

namespace {

// One straight push towards the click on each axis on which the walk's start lies before or after it.
bool AdvanceStraight(Game& game, const StepRun& run)
{
    const int beforeCol = game.PusherCol, beforeRow = game.PusherRow;
    if (run.StartCol < run.TargetCol)
        Step(game, 'r');
    else if (run.StartCol > run.TargetCol)
        Step(game, 'l');
    if (run.StartRow < run.TargetRow)
        Step(game, 'd');
    else if (run.StartRow > run.TargetRow)
        Step(game, 'u');
    if (game.LimitReached)
        return false;
    return game.PusherCol != beforeCol || game.PusherRow != beforeRow;
}

// Makes the run's next step; false when the run is over instead.
bool Advance(Game& game, StepRun& run)
{
    if (run.Stopped)
        return false;
    switch (run.Kind) {
    case RunKind::PathWalk:
        if (game.Board[game.Idx(run.TargetCol, run.TargetRow)] != run.TargetCode)
            return false; // the pusher or a box arrived
        // A right press during the walk turns a straight push into a walk by the path.
        if (run.Straight && !run.Ctrl && !game.RightButtonHeld)
            return AdvanceStraight(game, run);
        if (run.Next >= run.Letters.size())
            return false;
        Step(game, run.Letters[run.Next++]);
        return !game.LimitReached;
    case RunKind::BoxWalk:
        if (run.Next >= run.Letters.size())
            return false;
        Step(game, run.Letters[run.Next++]);
        return true;
    case RunKind::Import:
        if (run.Next >= run.Letters.size())
            return false;
        Step(game, run.Letters[run.Next++]);
        return !game.LimitReached;
    }
    return false;
}

void Finish(Game& game, const StepRun& run)
{
    switch (run.Kind) {
    case RunKind::PathWalk: game.RightButtonHeld = 0; break;
    case RunKind::BoxWalk:
        // The next box path starts where this one ended, unless a command broke it off.
        game.BoxPathStartCol = run.Stopped ? 0 : run.TargetCol;
        game.BoxPathStartRow = run.Stopped ? 0 : run.TargetRow;
        break;
    case RunKind::Import: break;
    }
}

// Advances the latest run until a step starts the pacing or no run is left. A run that began during
// another one goes first; the one below goes on after it, from wherever the pusher then stands.
void ContinueRuns(Game& game)
{
    while (!game.Runs.empty() && !game.StepPacingRunning) {
        const std::size_t top = game.Runs.size() - 1;
        if (!Advance(game, game.Runs[top])) {
            const StepRun done = std::move(game.Runs[top]);
            game.Runs.erase(game.Runs.begin() + static_cast<std::ptrdiff_t>(top));
            Finish(game, done);
        }
    }
}

void StopKind(Game& game, RunKind kind)
{
    for (auto& run : game.Runs)
        if (run.Kind == kind)
            run.Stopped = true;
}

} // namespace

void BeginRun(Game& game, StepRun run)
{
    game.Runs.push_back(std::move(run));
    // The first step is made now, even while the pacing of an earlier step still runs.
    const std::size_t top = game.Runs.size() - 1;
    if (!Advance(game, game.Runs[top])) {
        const StepRun done = std::move(game.Runs[top]);
        game.Runs.erase(game.Runs.begin() + static_cast<std::ptrdiff_t>(top));
        Finish(game, done);
    }
    ContinueRuns(game);
}

bool EndStepPacing(Game& game)
{
    game.StepPacingRunning = false;
    if (game.SolveCheckPending) {
        game.SolveCheckPending = false;
        // Input during the pause may have moved on, undone or left the level: the test sees the board now.
        if (!game.SolvedState && !game.QuietMode && !game.ReplayMode && IsSolved(game))
            RunSolveSequence(game);
    }
    ContinueRuns(game);
    return game.StepPacingRunning;
}

void StopWalks(Game& game)
{
    StopKind(game, RunKind::PathWalk);
}

void StopBoxWalk(Game& game)
{
    StopKind(game, RunKind::BoxWalk);
}

void StopImports(Game& game)
{
    StopKind(game, RunKind::Import);
}

bool BoxWalkUnderWay(const Game& game)
{
    return std::any_of(game.Runs.begin(), game.Runs.end(),
                       [](const StepRun& run) { return run.Kind == RunKind::BoxWalk && !run.Stopped; });
}

bool ImportUnderWay(const Game& game)
{
    return std::any_of(game.Runs.begin(), game.Runs.end(),
                       [](const StepRun& run) { return run.Kind == RunKind::Import; });
}

} // namespace quaderon
