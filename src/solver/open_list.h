// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <queue>

namespace quaderon::solver {

// Priority queues of search entries, two per cell; Pop takes an entry of the next cell in turn, from its
// two queues by turns. With one cell and one queue it is a plain priority queue.
template <typename Entry> class OpenList {
public:
    void Push(const Entry& e, int cell, int queue = 0)
    {
        cells_[cell][queue].push(e);
        ++size_;
    }
    bool Pop(Entry& e)
    {
        while (size_ > 0) {
            auto it = cells_.upper_bound(turn_);
            if (it == cells_.end())
                it = cells_.begin();
            turn_ = it->first;
            auto& queues = it->second;
            side_ ^= 1;
            const int from = queues[side_].empty() ? 1 - side_ : side_;
            if (queues[from].empty()) {
                cells_.erase(it);
                continue;
            }
            e = queues[from].top();
            queues[from].pop();
            --size_;
            return true;
        }
        return false;
    }
    std::size_t Size() const { return size_; }

private:
    std::map<int, std::array<std::priority_queue<Entry>, 2>> cells_;
    int turn_ = -1;
    int side_ = 0;
    std::size_t size_ = 0;
};

} // namespace quaderon::solver
