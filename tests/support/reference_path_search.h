// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/board.h"
#include "core/path_finding.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace quaderon::testing {

// The box path search written out plainly, with the depth-first relaxation for the pusher's distances:
// the yardstick the fast search and its breadth-first distances are compared against.
class ReferenceSearch {
public:
    int Find(int boxCol, int boxRow, int targetCol, int targetRow, int pusherCol, int pusherRow,
             const BoardMap& board, bool noCorners, std::string& result)
    {
        result.clear();
        // A box square outside the array or without a box is refused, as the fast search does.
        if (!ClassicShape.Contains(boxCol, boxRow) ||
            (board[ClassicShape.Idx(boxCol, boxRow)] & cell::BoxBit) == 0 ||
            board[ClassicShape.Idx(boxCol, boxRow)] == cell::Wall)
            return 1;
        work_ = board;
        pusherCol_ = pusherCol;
        pusherRow_ = pusherRow;
        targetCol_ = targetCol;
        targetRow_ = targetRow;
        if (boxCol == targetCol && boxRow == targetRow)
            return 1;
        if (!Free(targetCol, targetRow))
            return 1;

        if (boxCol == targetCol || boxRow == targetRow) {
            int d = targetCol > boxCol ? 0 : targetCol < boxCol ? 2 : targetRow < boxRow ? 1 : 3;
            int n = std::abs(targetCol - boxCol) + std::abs(targetRow - boxRow);
            bool clear = true;
            for (int i = 1; i < n; ++i)
                clear = clear && Free(boxCol + i * DC[d], boxRow + i * DR[d]);
            if (clear && Reach(boxCol - DC[d], boxRow - DR[d])) {
                if (!Walk(boxCol - DC[d], boxRow - DR[d], result))
                    return 2;
                result.append(static_cast<std::size_t>(n), "RULD"[d]);
                return 0;
            }
        }
        if (noCorners)
            return 1;

        const bool pusherInArray = ClassicShape.Contains(pusherCol, pusherRow);
        std::uint8_t savedPusher = pusherInArray ? work_[ClassicShape.Idx(pusherCol, pusherRow)] : 0;
        if (pusherInArray && (savedPusher == cell::Pusher || savedPusher == cell::PusherOnGoal))
            work_[ClassicShape.Idx(pusherCol, pusherRow)] =
                savedPusher & static_cast<std::uint8_t>(~cell::PusherBit);
        // Every square, the last row and column included.
        for (int r = 0; r < ClassicRows; ++r)
            for (int c = 0; c < ClassicCols; ++c) {
                std::uint8_t v = work_[ClassicShape.Idx(c, r)];
                bool open = v == 0 || v == 1 || (c == boxCol && r == boxRow);
                for (int s = 0; s < 4; ++s)
                    state_[ClassicShape.Idx(c, r) * 4 + s] = open ? 769 : 768;
            }
        int best = 768;
        int bestSide = -1;
        for (int i = 0; i < 4; ++i) {
            if (BoxFree(boxCol + DC[i], boxRow + DR[i]) && Reach(boxCol - DC[i], boxRow - DR[i])) {
                int value = Evaluate(boxRow, boxCol, (i + 2) % 4, 1);
                if (value < best) {
                    best = value;
                    bestSide = (i + 2) % 4;
                }
            }
        }
        pusherCol_ = pusherCol;
        pusherRow_ = pusherRow;
        if (pusherInArray)
            work_[ClassicShape.Idx(pusherCol, pusherRow)] = savedPusher;
        if (best >= 768)
            return 1;

        int c = boxCol;
        int r = boxRow;
        int s = bestSide;
        for (int guard = 0; c != targetCol || r != targetRow; ++guard) {
            if (guard > ClassicShape.Cells() * 4)
                return 2;
            int l = choice_[ClassicShape.Idx(c, r) * 4 + s];
            s = (l + 2) % 4;
            if (!Reach(c + DC[s], r + DR[s]) || !Walk(c + DC[s], r + DR[s], result))
                return 2;
            result += "LDRU"[s];
            work_[ClassicShape.Idx(c, r)] =
                work_[ClassicShape.Idx(c, r)] == cell::BoxOnGoal ? cell::Goal : cell::Floor;
            c += DC[l];
            r += DR[l];
            work_[ClassicShape.Idx(c, r)] =
                work_[ClassicShape.Idx(c, r)] == cell::Goal ? cell::BoxOnGoal : cell::Box;
            MovePusher(c - DC[l], r - DR[l]);
        }
        return 0;
    }

    // Depth-first relaxation from q; true when the pusher's square got a distance.
    bool Reach(int qCol, int qRow)
    {
        distances_.fill(NoPusherDistance);
        Relax(qCol, qRow, 0);
        return ClassicShape.Contains(pusherCol_, pusherRow_) &&
               distances_[ClassicShape.Idx(pusherCol_, pusherRow_)] != NoPusherDistance;
    }

    void SetPusher(int col, int row)
    {
        pusherCol_ = col;
        pusherRow_ = row;
    }
    void SetBoard(const BoardMap& board) { work_ = board; }
    const std::array<std::int32_t, ClassicShape.Cells()>& Distances() const { return distances_; }

private:
    static constexpr int DC[4] = {1, 0, -1, 0};
    static constexpr int DR[4] = {0, -1, 0, 1};

    bool Free(int c, int r) const
    {
        if (!ClassicShape.Contains(c, r))
            return false;
        std::uint8_t v = work_[ClassicShape.Idx(c, r)];
        return v == 0 || v == 1 || v == 4 || v == 5;
    }
    bool BoxFree(int c, int r) const
    {
        return ClassicShape.Contains(c, r) && work_[ClassicShape.Idx(c, r)] <= 1;
    }

    void Relax(int c, int r, int d)
    {
        if (!Free(c, r) || distances_[ClassicShape.Idx(c, r)] <= d)
            return;
        distances_[ClassicShape.Idx(c, r)] = d;
        if (c == pusherCol_ && r == pusherRow_)
            return;
        Relax(c, r - 1, d + 1);
        Relax(c, r + 1, d + 1);
        Relax(c - 1, r, d + 1);
        Relax(c + 1, r, d + 1);
    }

    void MovePusher(int c, int r)
    {
        if (ClassicShape.Contains(pusherCol_, pusherRow_) &&
            (work_[ClassicShape.Idx(pusherCol_, pusherRow_)] & cell::PusherBit))
            work_[ClassicShape.Idx(pusherCol_, pusherRow_)] &= static_cast<std::uint8_t>(~cell::PusherBit);
        work_[ClassicShape.Idx(c, r)] |= cell::PusherBit;
        pusherCol_ = c;
        pusherRow_ = r;
    }

    // The distances were filled by Reach for q.
    bool Walk(int, int, std::string& out)
    {
        auto dist = [&](int c, int r) {
            return ClassicShape.Contains(c, r) ? distances_[ClassicShape.Idx(c, r)] : NoPusherDistance;
        };
        int guard = 0;
        while (dist(pusherCol_, pusherRow_) > 0) {
            int d = dist(pusherCol_, pusherRow_);
            static constexpr int Order[4] = {1, 3, 2, 0};
            int step = -1;
            for (int dir : Order)
                if (dist(pusherCol_ + DC[dir], pusherRow_ + DR[dir]) == d - 1) {
                    step = dir;
                    break;
                }
            if (step < 0 || ++guard > ClassicShape.Cells())
                return false;
            out += "ruld"[step];
            MovePusher(pusherCol_ + DC[step], pusherRow_ + DR[step]);
        }
        return true;
    }

    int Evaluate(int r, int c, int s, int k)
    {
        int& entry = state_[ClassicShape.Idx(c, r) * 4 + s];
        if (entry == 768)
            return 768;
        if (entry != 769)
            return k + entry - 1;
        if (r == targetRow_ && c == targetCol_) {
            entry = 1;
            return k;
        }
        entry = 768;
        const int entryCol = pusherCol_;
        const int entryRow = pusherRow_;
        int best = 768;
        for (int j = 0; j < 4; ++j) {
            int l = ((s + 2) % 4 + j) % 4;
            pusherCol_ = entryCol;
            pusherRow_ = entryRow;
            int nc = c + DC[l];
            int nr = r + DR[l];
            if (!BoxFree(nc, nr) || !Reach(c - DC[l], r - DR[l]))
                continue;
            std::uint8_t from = work_[ClassicShape.Idx(c, r)];
            std::uint8_t to = work_[ClassicShape.Idx(nc, nr)];
            work_[ClassicShape.Idx(c, r)] = from == cell::BoxOnGoal ? cell::Goal : cell::Floor;
            work_[ClassicShape.Idx(nc, nr)] = to == cell::Goal ? cell::BoxOnGoal : cell::Box;
            pusherCol_ = c;
            pusherRow_ = r;
            int value = Evaluate(nr, nc, (l + 2) % 4, k + 1);
            if (value < best) {
                best = value;
                choice_[ClassicShape.Idx(c, r) * 4 + s] = static_cast<std::uint8_t>(l);
            }
            work_[ClassicShape.Idx(c, r)] = from;
            work_[ClassicShape.Idx(nc, nr)] = to;
        }
        entry = best < 768 ? best - k + 1 : 768;
        pusherCol_ = entryCol;
        pusherRow_ = entryRow;
        return best;
    }

    BoardMap work_{};
    int pusherCol_ = 0;
    int pusherRow_ = 0;
    int targetCol_ = 0;
    int targetRow_ = 0;
    std::array<std::int32_t, ClassicShape.Cells()> distances_{};
    std::array<int, ClassicShape.Cells() * 4> state_{};
    std::array<std::uint8_t, ClassicShape.Cells() * 4> choice_{};
};

} // namespace quaderon::testing
