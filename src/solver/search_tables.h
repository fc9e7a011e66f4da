// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "solver/grid_steps.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace quaderon {

// Breadth-first reach of the pusher, stamped so that nothing needs clearing between runs. A grid answers
// Blocked(square) and Offset(direction).
class Reach {
public:
    explicit Reach(int size) : stamp_(size, 0), dist_(size, 0) {}

    // Returns the lowest square reached: the pusher's area in one number.
    template <typename Grid, typename Occupied> int Run(const Grid& grid, int from, Occupied occupied)
    {
        ++mark_;
        queue_.clear();
        queue_.push_back(from);
        stamp_[from] = mark_;
        dist_[from] = 0;
        int lowest = from;
        for (std::size_t qi = 0; qi < queue_.size(); ++qi) {
            const int p = queue_[qi];
            lowest = std::min(lowest, p);
            for (int d = 0; d < 4; ++d) {
                const int q = p + grid.Offset(d);
                if (stamp_[q] == mark_ || StepOnGrid(grid, occupied, p, grid.Offset(d)) != StepOutcome::Walk)
                    continue;
                stamp_[q] = mark_;
                dist_[q] = dist_[p] + 1;
                queue_.push_back(q);
            }
        }
        return lowest;
    }
    bool Reached(int p) const { return stamp_[p] == mark_; }
    // Squares reached by the last run.
    int Count() const { return static_cast<int>(queue_.size()); }
    int Dist(int p) const { return dist_[p]; }

private:
    std::vector<std::uint32_t> stamp_;
    std::vector<int> dist_;
    std::vector<int> queue_;
    std::uint32_t mark_ = 0;
};

// Hash set of fixed-length keys kept in one arena; a key's index is its node number.
class PositionTable {
public:
    explicit PositionTable(int stride) : stride_(stride), slots_(1 << 14, -1) {}

    std::pair<int, bool> Insert(const std::uint16_t* key)
    {
        if ((count_ + 1) * 2 > slots_.size())
            Grow();
        const std::size_t i = Find(key);
        if (slots_[i] >= 0)
            return {slots_[i], false};
        const int idx = static_cast<int>(count_++);
        data_.insert(data_.end(), key, key + stride_);
        slots_[i] = idx;
        return {idx, true};
    }
    bool Contains(const std::uint16_t* key) const { return slots_[Find(key)] >= 0; }
    const std::uint16_t* Key(int i) const { return data_.data() + static_cast<std::size_t>(i) * stride_; }
    std::size_t Size() const { return count_; }
    std::size_t Bytes() const
    {
        return slots_.size() * sizeof(int) + data_.capacity() * sizeof(std::uint16_t);
    }

private:
    // The slot that holds the key, or the empty one where it would go.
    std::size_t Find(const std::uint16_t* key) const
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = Hash(key) & mask;
        while (slots_[i] >= 0 && !std::equal(key, key + stride_, Key(slots_[i])))
            i = (i + 1) & mask;
        return i;
    }
    std::uint64_t Hash(const std::uint16_t* key) const
    {
        std::uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < stride_; ++i)
            h = (h ^ key[i]) * 1099511628211ull;
        return h ^ (h >> 29);
    }
    void Grow()
    {
        std::vector<int> bigger(slots_.size() * 2, -1);
        const std::size_t mask = bigger.size() - 1;
        for (std::size_t n = 0; n < count_; ++n) {
            std::size_t i = Hash(Key(static_cast<int>(n))) & mask;
            while (bigger[i] >= 0)
                i = (i + 1) & mask;
            bigger[i] = static_cast<int>(n);
        }
        slots_ = std::move(bigger);
    }

    int stride_;
    std::vector<int> slots_;
    std::vector<std::uint16_t> data_;
    std::size_t count_ = 0;
};

} // namespace quaderon
