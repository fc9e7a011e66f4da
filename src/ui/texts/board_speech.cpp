// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/texts/board_speech.h"

#include <vector>

namespace quaderon {

namespace {

// The string table's entries for speech.
constexpr int LevelOfId = 824;    // "Level %1 of %2"
constexpr int CountsId = 825;     // "%1 boxes, %2 on goals"
constexpr int PusherAtId = 826;   // "Pusher at %1"
constexpr int DirectionsId = 827; // "left|up|right|down"
constexpr int WordsId = 828;      // "wall|floor|goal|box|box on goal|pusher|outside"
constexpr int ThenId = 829;       // "%1: %2, then %3"
constexpr int MovedId = 830;      // "Moved to %1"
constexpr int PushedId = 831;     // "Pushed box to %1, %2 of %3 on goals"
constexpr int UndoneId = 832;     // "Undone: %1"
constexpr int SolvedId = 833;     // "Solved in %1 moves, %2 pushes"
constexpr int RowColumnId = 834;  // "Row %1: %2. Column %3: %4"
constexpr int BoxesGoalsId = 835; // "Boxes off goals: %1. Free goals: %2"
constexpr int NoneId = 836;       // "none"

enum Words { Wall, Floor, Goal, Box, BoxOnGoal, Pusher, Outside };

constexpr int Dx[4] = {-1, 0, 1, 0};
constexpr int Dy[4] = {0, -1, 0, 1};

bool Inside(const BoardSpeech::View& view, int col, int row)
{
    return col >= 0 && row >= 0 && col <= view.MaxCol && row <= view.MaxRow && view.Shape.Contains(col, row);
}

std::string Joined(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty())
            text += separator;
        text += part;
    }
    return text;
}

} // namespace

std::string BoardSpeech::Text(int baseId, std::initializer_list<std::string> args) const
{
    const std::string pattern = loadText_(baseId);
    const std::vector<std::string> values(args);
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] == '%' && next >= '1' && next <= '9' &&
            static_cast<std::size_t>(next - '1') < values.size()) {
            text += values[static_cast<std::size_t>(next - '1')];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

std::string BoardSpeech::Part(int baseId, int index) const
{
    const std::string all = loadText_(baseId);
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = all.find('|', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    const std::size_t end = all.find('|', start);
    return all.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string BoardSpeech::Word(int index) const
{
    return Part(WordsId, index);
}

std::string BoardSpeech::Square(const View& view, int col, int row)
{
    return std::to_string(col - view.LeftCol) + ", " + std::to_string(row - view.TopRow);
}

std::string BoardSpeech::SquareWord(const View& view, int col, int row) const
{
    if (!Inside(view, col, row))
        return Word(Outside);
    const std::uint8_t code = (*view.Board)[view.Shape.Idx(col, row)];
    if (code & cell::Wall)
        return Word(Wall);
    if (code & cell::PusherBit)
        return Word(Pusher);
    if ((code & cell::BoxBit) && (code & cell::GoalBit))
        return Word(BoxOnGoal);
    if (code & cell::BoxBit)
        return Word(Box);
    if (code & cell::GoalBit)
        return Word(Goal);
    return Word(Floor);
}

BoardSpeech::Snapshot BoardSpeech::Take(const View& view, const std::string& levelKey, int moves, int pushes,
                                        bool solved)
{
    Snapshot snapshot;
    snapshot.LevelKey = levelKey;
    snapshot.PusherCol = view.PusherCol;
    snapshot.PusherRow = view.PusherRow;
    snapshot.Moves = moves;
    snapshot.Pushes = pushes;
    snapshot.Solved = solved;
    if (!view.Board)
        return snapshot;
    snapshot.Board = *view.Board;
    for (std::uint8_t code : snapshot.Board)
        if ((code & cell::BoxBit) && !(code & cell::Wall)) {
            ++snapshot.Boxes;
            if (code & cell::GoalBit)
                ++snapshot.OnGoals;
        }
    return snapshot;
}

std::string BoardSpeech::Name(const View& view, const Place& place) const
{
    const Snapshot counts = Take(view, {}, 0, 0, false);
    const std::string boxes = Text(CountsId, {std::to_string(counts.Boxes), std::to_string(counts.OnGoals)});
    if (place.Number.empty())
        return boxes;
    return Text(LevelOfId, {place.Number, std::to_string(place.Count)}) + ", " + boxes;
}

std::string BoardSpeech::Description(const View& view) const
{
    if (!view.Board || !Inside(view, view.PusherCol, view.PusherRow))
        return {};
    std::string where = Text(PusherAtId, {Square(view, view.PusherCol, view.PusherRow)});
    if ((*view.Board)[view.Shape.Idx(view.PusherCol, view.PusherRow)] & cell::GoalBit)
        where += ", " + Word(Goal);
    std::vector<std::string> sides;
    for (int d = 0; d < 4; ++d) {
        const int col = view.PusherCol + Dx[d];
        const int row = view.PusherRow + Dy[d];
        const std::string first = SquareWord(view, col, row);
        const bool box = Inside(view, col, row) && ((*view.Board)[view.Shape.Idx(col, row)] & cell::BoxBit);
        // Beyond a box lies what decides whether it can be pushed.
        sides.push_back(
            box ? Text(ThenId, {Part(DirectionsId, d), first, SquareWord(view, col + Dx[d], row + Dy[d])})
                : Part(DirectionsId, d) + ": " + first);
    }
    return where + ". " + Joined(sides, "; ") + ".";
}

std::string BoardSpeech::RowAndColumn(const View& view) const
{
    if (!view.Board || !Inside(view, view.PusherCol, view.PusherRow))
        return {};
    // A line from its first wall to its last: the floor outside the level is no part of it.
    const auto line = [&](bool across) {
        const int fixed = across ? view.PusherRow : view.PusherCol;
        const int last = across ? view.MaxCol : view.MaxRow;
        int from = -1, to = -1;
        for (int i = 0; i <= last; ++i) {
            const int col = across ? i : fixed, row = across ? fixed : i;
            if (view.Shape.Contains(col, row) && ((*view.Board)[view.Shape.Idx(col, row)] & cell::Wall)) {
                if (from < 0)
                    from = i;
                to = i;
            }
        }
        if (from < 0)
            from = 0, to = last;
        std::vector<std::string> words;
        for (int i = from; i <= to; ++i)
            words.push_back(across ? SquareWord(view, i, fixed) : SquareWord(view, fixed, i));
        return Joined(words, ", ");
    };
    return Text(RowColumnId, {std::to_string(view.PusherRow - view.TopRow), line(true),
                              std::to_string(view.PusherCol - view.LeftCol), line(false)});
}

std::string BoardSpeech::BoxesAndGoals(const View& view) const
{
    if (!view.Board)
        return {};
    std::vector<std::string> boxes, goals;
    for (int row = 0; row <= view.MaxRow && row < view.Shape.Rows; ++row)
        for (int col = 0; col <= view.MaxCol && col < view.Shape.Cols; ++col) {
            const std::uint8_t code = (*view.Board)[view.Shape.Idx(col, row)];
            if (code & cell::Wall)
                continue;
            if ((code & cell::BoxBit) && !(code & cell::GoalBit))
                boxes.push_back(Square(view, col, row));
            if ((code & cell::GoalBit) && !(code & cell::BoxBit))
                goals.push_back(Square(view, col, row));
        }
    const std::string none = loadText_(NoneId);
    return Text(BoxesGoalsId,
                {boxes.empty() ? none : Joined(boxes, "; "), goals.empty() ? none : Joined(goals, "; ")});
}

std::string BoardSpeech::Announcement(const Snapshot& before, const Snapshot& after, const View& view,
                                      const Place& place) const
{
    if (after.LevelKey != before.LevelKey)
        return Name(view, place) + ". " + Description(view);
    if (after.Solved && !before.Solved)
        return Text(SolvedId, {std::to_string(after.Moves), std::to_string(after.Pushes)});
    if (after.Moves == before.Moves && after.Pushes == before.Pushes && after.PusherCol == before.PusherCol &&
        after.PusherRow == before.PusherRow)
        return {};
    std::string what;
    if (after.Pushes != before.Pushes) {
        // The square a box came to; a walk of several pushes names the last box moved.
        for (int i = 0; i < view.Shape.Cells(); ++i)
            if ((after.Board[i] & cell::BoxBit) && !(before.Board[i] & cell::BoxBit))
                what = Text(PushedId, {Square(view, i % view.Shape.Cols, i / view.Shape.Cols),
                                       std::to_string(after.OnGoals), std::to_string(after.Boxes)});
    }
    if (what.empty())
        what = Text(MovedId, {Square(view, after.PusherCol, after.PusherRow)});
    return after.Moves < before.Moves ? Text(UndoneId, {what}) : what;
}

} // namespace quaderon
