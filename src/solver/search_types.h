// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <vector>

namespace quaderon::solver {

using Clock = std::chrono::steady_clock;

struct Push {
    int Box; // padded square of the box before the push
    int Dir;
    int Count = 1; // pushes in a row in that direction
};

// The boxes in search order: sorted by class, then by square inside each class, so that interchangeable
// boxes give one key.
struct BoxLayout {
    std::vector<int> ClassOfSlot;
    std::vector<int> SegmentBegin; // per slot: first slot of its class
    std::vector<int> SegmentEnd;
};

enum class PhaseEnd { Found, Exhausted, Time, Memory, Cancelled };

} // namespace quaderon::solver
