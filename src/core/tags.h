// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace quaderon {
class Game;

// Gives the boxes and goals of SourceBoard their numbers from BoxOrder and GoalOrder, and sets
// TagsActive and TagsMustMatch (only while NumberedLevels is on).
void AssignTags(Game& game);

} // namespace quaderon
