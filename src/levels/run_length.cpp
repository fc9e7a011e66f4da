// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/run_length.h"

#include "core/text_util.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace quaderon {

namespace {

constexpr std::string_view RowLineCharacters = " #@+$*.-_|()0123456789";
constexpr std::string_view RunLengthOnly = "-_|()0123456789";

struct Expansion {
    RunLengthFault Fault = RunLengthFault::None;
    std::size_t At = 0; // offset of the character where the fault showed
};

// Expands counts and bracketed groups of text into out. `map` gives the character to write for a
// character of the text, or 0 for one that is passed over (which no count may precede). No expansion
// lets out grow beyond limit: counts saturate, and a group is measured before it is repeated.
template <class Map> Expansion Expand(std::string_view text, std::size_t limit, Map map, std::string& out)
{
    struct Group {
        std::size_t Start;
        std::uint64_t Count;
        std::size_t Bracket; // where it opened, to name the line of a bracket never closed
    };
    std::vector<Group> open;
    std::uint64_t count = 0;
    bool counted = false;
    const auto fail = [](RunLengthFault fault, std::size_t at) { return Expansion{fault, at}; };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch >= '0' && ch <= '9') {
            count = std::min<std::uint64_t>(count * 10 + static_cast<std::uint64_t>(ch - '0'), limit + 1);
            counted = true;
            continue;
        }
        if (counted && count == 0)
            return fail(RunLengthFault::CountWithoutCharacter, i);
        const std::uint64_t times = counted ? count : 1;
        if (ch == '(') {
            open.push_back({out.size(), times, i});
        } else if (ch == ')') {
            if (counted)
                return fail(RunLengthFault::CountWithoutCharacter, i);
            if (open.empty())
                return fail(RunLengthFault::UnbalancedBrackets, i);
            const Group group = open.back();
            open.pop_back();
            const std::size_t length = out.size() - group.Start;
            if (group.Start + length * group.Count > limit)
                return fail(RunLengthFault::TooLarge, i);
            const std::string piece = out.substr(group.Start);
            for (std::uint64_t k = 1; length > 0 && k < group.Count; ++k) // an empty group costs nothing
                out += piece;
        } else if (const char mapped = map(ch)) {
            if (out.size() + times > limit)
                return fail(RunLengthFault::TooLarge, i);
            out.append(static_cast<std::size_t>(times), mapped);
        } else if (counted) {
            return fail(RunLengthFault::CountWithoutCharacter, i);
        }
        count = 0;
        counted = false;
    }
    if (counted)
        return fail(RunLengthFault::CountWithoutCharacter, text.size());
    if (!open.empty())
        return fail(RunLengthFault::UnbalancedBrackets, open.back().Bracket);
    return {};
}

// The line of text that holds offset `at`, and its number from 1.
void LocateFault(std::string_view text, std::size_t at, RunLengthFault fault, RunLengthProblem& problem)
{
    at = std::min(at, text.size());
    const std::size_t begin = at == 0 ? 0 : text.find_last_of('\n', at - 1) + 1; // npos + 1 == 0
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
        end = text.size();
    std::string_view line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    problem.Fault = fault;
    problem.Line = static_cast<std::size_t>(std::count(text.begin(), text.begin() + begin, '\n')) + 1;
    problem.Text = std::string(line);
}

char RowCharacter(char ch)
{
    return ch == '-' || ch == '_' ? ' ' : ch;
}

char MoveCharacter(char ch)
{
    return IsStepLetter(ch) ? ch : 0;
}

} // namespace

bool IsRunLengthRowLine(std::string_view line)
{
    bool wall = false;
    bool coded = false;
    for (char ch : line) {
        if (RowLineCharacters.find(ch) == std::string_view::npos)
            return false;
        wall = wall || ch == '#';
        coded = coded || RunLengthOnly.find(ch) != std::string_view::npos;
    }
    return wall && coded;
}

bool ExpandRunLengthRows(std::vector<std::string>& lines, RunLengthProblem& problem)
{
    // Decode every coded line first, so that a fault leaves the lines untouched.
    std::vector<std::pair<std::size_t, std::string>> decoded;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!IsRunLengthRowLine(lines[i]))
            continue;
        std::string rows;
        const Expansion result = Expand(lines[i], MaxDecodedRowLine, RowCharacter, rows);
        if (result.Fault != RunLengthFault::None) {
            problem = {result.Fault, i + 1, lines[i]};
            return false;
        }
        decoded.emplace_back(i, std::move(rows));
    }
    if (decoded.empty())
        return true; // a plain text stays exactly as read

    std::vector<std::string> expanded;
    expanded.reserve(lines.size() + decoded.size());
    auto next = decoded.begin();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (next == decoded.end() || next->first != i) {
            expanded.push_back(std::move(lines[i]));
            continue;
        }
        const std::string& rows = next->second;
        std::size_t begin = 0;
        while (begin <= rows.size()) {
            std::size_t end = rows.find('|', begin);
            if (end == std::string::npos)
                end = rows.size();
            if (end < rows.size() || end > begin) // a closing "|" makes no empty row
                expanded.push_back(rows.substr(begin, end - begin));
            begin = end + 1;
        }
        ++next;
    }
    lines = std::move(expanded);
    return true;
}

bool DecodeMoveText(std::string_view text, std::string& moves, RunLengthProblem& problem)
{
    std::string decoded;
    const Expansion result = Expand(text, MaxDecodedMoves, MoveCharacter, decoded);
    if (result.Fault != RunLengthFault::None) {
        LocateFault(text, result.At, result.Fault, problem);
        return false;
    }
    moves = std::move(decoded);
    return true;
}

} // namespace quaderon
