// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/tags.h"

#include "core/game.h"

namespace quaderon {

namespace {

constexpr std::int32_t HighestCountedTag = 58; // 59 is drawn but not matched
constexpr std::int32_t HighestTag = 59;

struct LeadingCount {
    int NonZero = 0;
    int Counted = 0;
};

LeadingCount CountLeading(const std::array<std::int32_t, OrderEntries>& list)
{
    LeadingCount count;
    for (std::int32_t entry : list) {
        if (entry == 0)
            break;
        ++count.NonZero;
        if (entry <= HighestCountedTag)
            ++count.Counted;
    }
    return count;
}

// The next entry of a list as a tag number; entries that cannot be a tag are cleared in the list.
std::uint8_t TakeTag(std::array<std::int32_t, OrderEntries>& list, int& next)
{
    std::int32_t& entry = list[static_cast<std::size_t>(next++)];
    if (entry > HighestTag || entry < 0)
        entry = 0;
    return static_cast<std::uint8_t>(entry);
}

} // namespace

void AssignTags(Game& game)
{
    if (game.NumberedLevels) {
        const LeadingCount goals = CountLeading(game.GoalOrder);
        const LeadingCount boxes = CountLeading(game.BoxOrder);
        game.TagsActive = (goals.NonZero > 0 || boxes.NonZero > 0) ? 1 : 0;
        game.TagsMustMatch = (boxes.Counted > 0 && boxes.Counted == goals.Counted) ? 1 : 0;
    }
    if (!game.TagsActive)
        return;

    int nextBox = 0;
    int nextGoal = 0;
    for (int r = 0; r < game.Shape.Rows; ++r)
        for (int c = 0; c < game.Shape.Cols; ++c) {
            const int i = game.Idx(c, r);
            const std::uint8_t code = game.SourceBoard[i];
            if (code == cell::Box || code == cell::BoxOnGoal)
                game.BoxTags[i] = TakeTag(game.BoxOrder, nextBox);
            if (code == cell::Goal || code == cell::BoxOnGoal || code == cell::PusherOnGoal)
                game.GoalTags[i] = TakeTag(game.GoalOrder, nextGoal);
            // Each square takes at most one entry of each list, so this check keeps the indices in range.
            if (nextBox >= OrderEntries || nextGoal >= OrderEntries)
                return;
        }
}

} // namespace quaderon
