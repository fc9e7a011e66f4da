// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace quaderon {

// The title of every level of a text, in one pass, as reading level n would find it: a "Title:" line of
// the level, else the apostrophe line before it, else empty. Entry n - 1 belongs to level n.
std::vector<std::string> CollectionLevelTitles(const std::vector<std::string>& lines);

} // namespace quaderon
