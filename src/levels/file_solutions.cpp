// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/file_solutions.h"

#include "core/trial_play.h"
#include "levels/level_text.h"
#include "levels/run_length.h"

#include <cctype>
#include <string>

namespace quaderon {

namespace {

constexpr std::string_view HeadingKeyword = "solution";
constexpr std::string_view MoveLineCharacters = "lurdLURD0123456789()* \t";

std::string_view Trimmed(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

// Steps, counts and brackets only, with at least one step letter: a title or a count line is none.
bool IsMoveLine(std::string_view line)
{
    line = Trimmed(line);
    return !line.empty() && line.find_first_not_of(MoveLineCharacters) == std::string_view::npos &&
           line.find_first_of("lurdLURD") != std::string_view::npos;
}

// What follows the heading's first colon outside brackets, or nothing.
std::string_view TextAfterColon(std::string_view line)
{
    int depth = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '(' || line[i] == '[')
            ++depth;
        else if ((line[i] == ')' || line[i] == ']') && depth > 0)
            --depth;
        else if (line[i] == ':' && depth == 0)
            return line.substr(i + 1);
    }
    return {};
}

} // namespace

bool IsSolutionHeading(std::string_view line)
{
    line = Trimmed(line);
    if (line.size() < HeadingKeyword.size())
        return false;
    for (std::size_t i = 0; i < HeadingKeyword.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != HeadingKeyword[i])
            return false;
    std::string_view rest = line.substr(HeadingKeyword.size());
    if (!rest.empty() && (rest.front() == 's' || rest.front() == 'S'))
        rest.remove_prefix(1);
    // "Solution", "Solution:", "Solution (...)", "Solution 1", "Solution/Moves"; not "Solutionless".
    return rest.empty() || !std::isalpha(static_cast<unsigned char>(rest.front()));
}

std::vector<FileSolution> FindSolutionSections(const std::vector<std::string>& lines, std::size_t from)
{
    std::vector<FileSolution> sections;
    for (std::size_t i = from; i < lines.size() && sections.size() < MaxSolutionSections; ++i) {
        // A board row after another line opens the next level: what follows is no longer this level's.
        if (i > from && IsBoardRow(lines[i]) && !IsBoardRow(lines[i - 1]))
            break;
        if (!IsSolutionHeading(lines[i]))
            continue;
        FileSolution section;
        section.Line = i + 1;
        // The text keeps one line per file line, so a decoding fault names the file's line.
        const std::string_view sameLine = TextAfterColon(lines[i]);
        if (IsMoveLine(sameLine))
            section.Written = std::string(Trimmed(sameLine));
        while (i + 1 < lines.size() && IsMoveLine(lines[i + 1])) {
            ++i;
            section.Written += '\n';
            section.Written += lines[i];
        }
        if (section.Written.find_first_of("lurdLURD") != std::string::npos)
            sections.push_back(std::move(section));
    }
    return sections;
}

void CheckFileSolutions(Game& game)
{
    game.FileSolutionStart = game.StartBoard;
    // However many sections a file holds, together they replay no more than one longest line of play.
    std::size_t budget = MaxDecodedMoves;
    for (FileSolution& solution : game.FileSolutions) {
        solution.Status = FileSolutionStatus::Unchecked;
        solution.Moves.clear();
        solution.MoveCount = 0;
        solution.PushCount = 0;
        // Writers wrap long lines anywhere, even between a count and its letter: the lines are one text.
        std::string joined = solution.Written;
        std::erase(joined, '\n');
        std::string steps;
        RunLengthProblem problem;
        if (!DecodeMoveText(joined, steps, problem)) {
            solution.Status = FileSolutionStatus::Unreadable;
            // Line by line the fault shows where it is; else it is blamed on the heading.
            std::string ignored;
            const bool linesRead = DecodeMoveText(solution.Written, ignored, problem);
            solution.FaultLine = solution.Line + (linesRead ? 0 : problem.Line - 1);
            continue;
        }
        if (steps.size() > budget)
            continue;
        budget -= steps.size();
        // The first solved position ends the solution, so steps written after it do not spoil it.
        TrialPlay play = PlayFromStart(game, steps, true);
        solution.Status = play.Solved ? FileSolutionStatus::Solves : FileSolutionStatus::DoesNotSolve;
        if (play.Solved) {
            solution.Moves = std::move(play.Moves);
            solution.MoveCount = play.MoveCount;
            solution.PushCount = play.PushCount;
        }
    }
}

bool FileSolutionsApply(const Game& game)
{
    return game.LevelNumber == 0 && !game.CustomLevel && !game.EditMode &&
           game.FileSolutionStart == game.StartBoard;
}

const FileSolution* BestFileSolution(const Game& game, bool byPushes)
{
    if (!FileSolutionsApply(game))
        return nullptr;
    const FileSolution* best = nullptr;
    for (const FileSolution& solution : game.FileSolutions) {
        if (solution.Status != FileSolutionStatus::Solves)
            continue;
        const auto key = [byPushes](const FileSolution& s) {
            return byPushes ? std::pair(s.PushCount, s.MoveCount) : std::pair(s.MoveCount, s.PushCount);
        };
        if (!best || key(solution) < key(*best))
            best = &solution;
    }
    return best;
}

} // namespace quaderon
