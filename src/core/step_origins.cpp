// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/step_origins.h"

#include "core/game.h"

#include <algorithm>

namespace quaderon {

namespace {

// The length over which Line agrees with MoveHistory, at most `limit`.
std::size_t AgreeingLength(const Game& game, std::size_t limit)
{
    const std::string& line = game.Origins.Line;
    const std::size_t most =
        std::min({limit, line.size(), game.MoveHistory.size(), game.Origins.Marks.size()});
    const auto differ = std::mismatch(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(most),
                                      game.MoveHistory.begin());
    return static_cast<std::size_t>(differ.first - line.begin());
}

bool IsPush(char letter)
{
    return letter >= 'A' && letter <= 'Z';
}

} // namespace

void NoteStepMade(Game& game)
{
    // Until the solver or a hint has made a step, every step is the player's, as unmarked letters count:
    // nothing to note.
    if (game.Origins.Line.empty() && !game.Origins.HintRunning)
        return;
    if (game.MoveCount < 1 || static_cast<std::size_t>(game.MoveCount) > game.MoveHistory.size())
        return;
    StepOrigins& origins = game.Origins;
    const auto at = static_cast<std::size_t>(game.MoveCount - 1);
    // A step cuts the line of play here; letters before it that were never seen count as the player's.
    if (origins.Line.size() > at) {
        origins.Line.resize(at);
        origins.Marks.resize(at);
    } else if (origins.Line.size() < at) {
        const std::size_t from = origins.Line.size();
        origins.Line.append(game.MoveHistory, from, at - from);
        origins.Marks.append(at - from, StepOrigins::Own);
    }
    origins.Line.push_back(game.MoveHistory[at]);
    origins.Marks.push_back(origins.HintRunning ? StepOrigins::Hint : StepOrigins::Own);
}

void NoteSolverLine(Game& game)
{
    StepOrigins& origins = game.Origins;
    const auto from = static_cast<std::size_t>(std::max(0, game.MoveCount));
    // The marks before the solver's letters stay as far as they still belong to the line of play.
    const std::size_t kept = AgreeingLength(game, from);
    origins.Marks.resize(kept);
    origins.Marks.append(from - kept, StepOrigins::Own);
    origins.Marks.append(game.MoveHistory.size() - std::min(from, game.MoveHistory.size()),
                         StepOrigins::Solver);
    origins.Line = game.MoveHistory;
    origins.Marks.resize(origins.Line.size(), StepOrigins::Own);
}

void ClearStepOrigins(Game& game)
{
    game.Origins.Line.clear();
    game.Origins.Marks.clear();
    game.Origins.HintRunning = 0;
}

SolutionOrigins OriginsOfSolution(const Game& game)
{
    SolutionOrigins result;
    const std::size_t moves =
        std::min(game.MoveHistory.size(), static_cast<std::size_t>(std::max(0, game.MoveCount)));
    const std::size_t marked = AgreeingLength(game, moves);
    for (std::size_t i = 0; i < moves; ++i) {
        if (!IsPush(game.MoveHistory[i]))
            continue;
        ++result.Pushes;
        if (i >= marked)
            continue;
        if (game.Origins.Marks[i] == StepOrigins::Solver)
            ++result.SolverPushes;
        else if (game.Origins.Marks[i] == StepOrigins::Hint)
            ++result.HintPushes;
    }
    return result;
}

bool SolverMadeSolution(const SolutionOrigins& origins)
{
    return origins.SolverPushes > 0 || (origins.HintPushes > 0 && 2 * origins.HintPushes >= origins.Pushes);
}

bool SolverMadeSolution(const Game& game)
{
    return SolverMadeSolution(OriginsOfSolution(game));
}

} // namespace quaderon
