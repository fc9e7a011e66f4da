// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/path_finding.h"

#include "core/game.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace quaderon {

namespace {

// Directions: 0 east, 1 north, 2 west, 3 south; the opposite of d is (d + 2) & 3.
constexpr int East = 0;
constexpr int North = 1;
constexpr int West = 2;
constexpr int South = 3;
constexpr int DirCol[4] = {1, 0, -1, 0};
constexpr int DirRow[4] = {0, -1, 0, 1};
constexpr char WalkLetter[4] = {'r', 'u', 'l', 'd'};
constexpr char PushLetter[4] = {'R', 'U', 'L', 'D'};

constexpr int Opposite(int dir)
{
    return (dir + 2) & 3;
}

// Neighbour of every square in every direction, -1 outside the array: saves the bounds tests in the loops.
using NeighbourRow = std::array<std::int16_t, 4>;
using ClassicNeighbourTable = std::array<NeighbourRow, ClassicShape.Cells()>;

constexpr void FillNeighbours(const BoardShape& shape, NeighbourRow* table)
{
    for (int row = 0; row < shape.Rows; ++row)
        for (int col = 0; col < shape.Cols; ++col)
            for (int dir = 0; dir < 4; ++dir) {
                int c = col + DirCol[dir];
                int r = row + DirRow[dir];
                table[shape.Idx(col, row)][dir] =
                    static_cast<std::int16_t>(shape.Contains(c, r) ? shape.Idx(c, r) : -1);
            }
}

constexpr ClassicNeighbourTable MakeClassicNeighbours()
{
    ClassicNeighbourTable table{};
    FillNeighbours(ClassicShape, table.data());
    return table;
}
constexpr ClassicNeighbourTable ClassicNeighbours = MakeClassicNeighbours();

// The table of a shape: the classic one is built in; the last other one is kept per thread (one board is
// searched at a time, so a table never changes while a search holds it).
const NeighbourRow* NeighboursFor(const BoardShape& shape)
{
    if (shape.Classic())
        return ClassicNeighbours.data();
    thread_local BoardShape built{0, 0};
    thread_local std::vector<NeighbourRow> table;
    if (!(built == shape)) {
        table.assign(static_cast<std::size_t>(shape.Cells()), NeighbourRow{});
        FillNeighbours(shape, table.data());
        built = shape;
    }
    return table.data();
}

// The pusher may stand on floor and goal, and on a square still marked with the pusher.
constexpr bool Walkable(std::uint8_t code)
{
    return (code & ~5u) == 0;
}
// A box may be pushed only onto floor or goal.
constexpr bool BoxFree(std::uint8_t code)
{
    return code <= cell::Goal;
}

int CellOrNone(const BoardShape& shape, int col, int row)
{
    return shape.Contains(col, row) ? shape.Idx(col, row) : -1;
}

// Breadth-first walks over a board with one square (the box being moved) blocked. Buffers are kept
// between runs; a stamp per run marks the squares it has reached.
class Walker {
public:
    // The board's array; set before the walks on a board.
    void Use(const BoardShape& shape)
    {
        neighbours_ = NeighboursFor(shape);
        cells_ = shape.Cells();
    }

    // Distances from q; the pusher's square is reached but not walked through. Returns whether the pusher
    // was reached. With stopAtPusher the walk ends there: squares nearer to q are final by then.
    bool Run(const BoardMap& board, int blocked, int q, int pusher, bool stopAtPusher)
    {
        // A local copy: the stores of the loops below could otherwise make the member be read again.
        const NeighbourRow* const neighbours = neighbours_;
        NewStamp();
        if (q < 0 || q == blocked || !Walkable(board[q]))
            return false;
        Mark(q, 0);
        if (q == pusher)
            return true;
        int head = 0;
        int tail = 0;
        queue_[tail++] = static_cast<std::uint16_t>(q);
        bool found = false;
        while (head < tail) {
            int from = queue_[head++];
            std::int32_t next = dist_[from] + 1;
            for (int nb : neighbours[from]) {
                if (nb < 0 || seen_[nb] == stamp_ || nb == blocked || !Walkable(board[nb]))
                    continue;
                Mark(nb, next);
                if (nb == pusher) {
                    found = true;
                    if (stopAtPusher)
                        return true;
                    continue;
                }
                queue_[tail++] = static_cast<std::uint16_t>(nb);
            }
        }
        return found;
    }

    // Appends the steps that bring the pusher to q: from the pusher always to the first neighbour, north,
    // south, west, east, that is one step nearer to q. False when q cannot be reached.
    bool AppendWalk(const BoardMap& board, int blocked, int q, int pusher, std::string& path)
    {
        // A local copy: the stores of the loops below could otherwise make the member be read again.
        const NeighbourRow* const neighbours = neighbours_;
        if (pusher < 0 || !Run(board, blocked, q, pusher, true))
            return false;
        static constexpr int Order[4] = {North, South, West, East};
        int at = pusher;
        for (std::int32_t d = dist_[at]; d > 0; --d) {
            int step = -1;
            for (int dir : Order) {
                int nb = neighbours[at][dir];
                if (nb >= 0 && seen_[nb] == stamp_ && dist_[nb] == d - 1) {
                    step = dir;
                    break;
                }
            }
            if (step < 0)
                return false;
            path += WalkLetter[step];
            at = neighbours[at][step];
        }
        return true;
    }

    bool Reached(int cell) const { return cell >= 0 && seen_[cell] == stamp_; }
    std::int32_t Distance(int cell) const { return Reached(cell) ? dist_[cell] : NoPusherDistance; }

    // Groups the walkable neighbours of the square `centre` by connection, with centre blocked: link[i]
    // is the same number for neighbours the pusher can walk between, NoLink for unwalkable ones.
    static constexpr std::uint8_t NoLink = 255;
    void LinkNeighbours(const BoardMap& board, int centre, std::uint8_t* link)
    {
        // A local copy: the stores of the loops below could otherwise make the member be read again.
        const NeighbourRow* const neighbours = neighbours_;
        constexpr std::uint8_t Pending = 254;
        const auto& around = neighbours[centre];
        int pending = 0;
        for (int i = 0; i < 4; ++i) {
            bool open = around[i] >= 0 && Walkable(board[around[i]]);
            link[i] = open ? Pending : NoLink;
            pending += open ? 1 : 0;
        }
        for (int i = 0; i < 4 && pending > 0; ++i) {
            if (link[i] != Pending)
                continue;
            link[i] = static_cast<std::uint8_t>(i);
            if (--pending == 0)
                break;
            // Flood from this neighbour until every other open neighbour is found or the area is exhausted.
            NewStamp();
            seen_[around[i]] = stamp_;
            int head = 0;
            int tail = 0;
            queue_[tail++] = static_cast<std::uint16_t>(around[i]);
            while (head < tail && pending > 0) {
                int from = queue_[head++];
                for (int nb : neighbours[from]) {
                    if (nb < 0 || seen_[nb] == stamp_ || nb == centre || !Walkable(board[nb]))
                        continue;
                    seen_[nb] = stamp_;
                    queue_[tail++] = static_cast<std::uint16_t>(nb);
                    for (int j = i + 1; j < 4; ++j)
                        if (link[j] == Pending && around[j] == nb) {
                            link[j] = static_cast<std::uint8_t>(i);
                            --pending;
                        }
                }
            }
        }
    }

private:
    void NewStamp()
    {
        if (++stamp_ == 0) {
            seen_.fill(0);
            stamp_ = 1;
        }
    }
    void Mark(int cell, std::int32_t d)
    {
        seen_[cell] = stamp_;
        dist_[cell] = d;
    }

    const NeighbourRow* neighbours_ = ClassicNeighbours.data();
    int cells_ = ClassicShape.Cells();
    std::array<std::uint16_t, MaxBoardCells> queue_{};
    std::array<std::uint32_t, MaxBoardCells> seen_{};
    std::array<std::int32_t, MaxBoardCells> dist_{};
    std::uint32_t stamp_ = 0;
};

// The box path search: a memoised depth-first search over (box square, pusher side) states. It runs on
// an explicit stack, since a search on a big open board nests thousands of states deep.
class BoxSearch {
public:
    int Find(int boxCol, int boxRow, int targetCol, int targetRow, int pusherCol, int pusherRow,
             const BoardMap& board, const BoardShape& shape, bool noCorners, std::string& result)
    {
        result.clear();
        shape_ = shape;
        neighbours_ = NeighboursFor(shape);
        walker_.Use(shape);
        if (!shape.Contains(boxCol, boxRow))
            return 1;
        const int box = shape.Idx(boxCol, boxRow);
        if (board[box] != cell::Box && board[box] != cell::BoxOnGoal)
            return 1;
        if (boxCol == targetCol && boxRow == targetRow)
            return 1;
        if (!shape.Contains(targetCol, targetRow) || !Walkable(board[shape.Idx(targetCol, targetRow)]))
            return 1;
        target_ = shape.Idx(targetCol, targetRow);
        const int pusher = CellOrNone(shape, pusherCol, pusherRow);

        // The board without the box being moved and without the pusher; the box's square is passed
        // separately wherever it blocks.
        std::copy_n(board.begin(), shape.Cells(), base_.begin());
        base_[box] &= static_cast<std::uint8_t>(~cell::BoxBit);
        if (pusher >= 0 && (base_[pusher] == cell::Pusher || base_[pusher] == cell::PusherOnGoal))
            base_[pusher] &= static_cast<std::uint8_t>(~cell::PusherBit);

        if (boxCol == targetCol || boxRow == targetRow) {
            if (StraightPath(box, boxCol, boxRow, targetCol, targetRow, pusher, result))
                return 0;
            result.clear();
        }
        if (noCorners)
            return 1;

        const auto cells = static_cast<std::size_t>(shape.Cells());
        std::fill_n(state_.begin(), cells * 4, Unvisited);
        std::fill_n(linksReady_.begin(), cells, std::uint8_t{0});

        bool sideReached[4];
        walker_.Run(base_, box, pusher, -1, false);
        for (int i = 0; i < 4; ++i)
            sideReached[i] = walker_.Reached(neighbours_[box][i]);

        std::int32_t best = Hopeless;
        int bestSide = -1;
        for (int dir = 0; dir < 4; ++dir) {
            int ahead = neighbours_[box][dir];
            if (ahead < 0 || !BoxFree(base_[ahead]) || !sideReached[Opposite(dir)])
                continue;
            std::int32_t value = Evaluate(box, Opposite(dir), 1);
            if (value < best) {
                best = value;
                bestSide = Opposite(dir);
            }
        }
        if (best >= Hopeless)
            return 1;
        if (!BuildPath(box, bestSide, pusher, result)) {
            result.clear();
            return 1;
        }
        return 0;
    }

private:
    // Above any number of pushes on the largest board.
    static constexpr std::int32_t Hopeless = 4 * MaxBoardCells;
    static constexpr std::int32_t Unvisited = Hopeless + 1;

    struct Frame {
        std::int16_t Box;
        std::uint8_t Side;
        std::uint8_t Tried; // directions tried so far, straight on first
        std::int32_t Pushes;
        std::int32_t Best;
    };

    static int StateIndex(int box, int side) { return box * 4 + side; }

    bool StraightPath(int box, int boxCol, int boxRow, int targetCol, int targetRow, int pusher,
                      std::string& result)
    {
        int dir = targetCol > boxCol ? East : targetCol < boxCol ? West : targetRow < boxRow ? North : South;
        int distance = std::abs(targetCol - boxCol) + std::abs(targetRow - boxRow);
        for (int i = 1; i < distance; ++i)
            if (!Walkable(base_[shape_.Idx(boxCol + i * DirCol[dir], boxRow + i * DirRow[dir])]))
                return false;
        if (!walker_.AppendWalk(base_, box, neighbours_[box][Opposite(dir)], pusher, result))
            return false;
        result.append(static_cast<std::size_t>(distance), PushLetter[dir]);
        return true;
    }

    // Whether a pusher standing beside the box on side `from` can walk to side `to`.
    bool SidesConnected(int box, int from, int to)
    {
        std::uint8_t* link = &links_[StateIndex(box, 0)];
        if (!linksReady_[box]) {
            walker_.LinkNeighbours(base_, box, link);
            linksReady_[box] = 1;
        }
        return link[from] != Walker::NoLink && link[from] == link[to];
    }

    // Opens a state. Returns true when a frame was pushed; otherwise value holds the state's result.
    bool Enter(int box, int side, std::int32_t pushes, int& depth, std::int32_t& value)
    {
        std::int32_t& stored = state_[StateIndex(box, side)];
        if (stored == Hopeless) {
            value = Hopeless;
            return false;
        }
        if (stored != Unvisited) {
            value = pushes + stored - 1;
            return false;
        }
        if (box == target_) {
            stored = 1;
            value = pushes;
            return false;
        }
        stored = Hopeless; // in progress: meeting it again counts as hopeless
        stack_[depth++] =
            Frame{static_cast<std::int16_t>(box), static_cast<std::uint8_t>(side), 0, pushes, Hopeless};
        return true;
    }

    void Offer(Frame& frame, int dir, std::int32_t value)
    {
        if (value < frame.Best) {
            frame.Best = value;
            choice_[StateIndex(frame.Box, frame.Side)] = static_cast<std::uint8_t>(dir);
        }
    }

    std::int32_t Evaluate(int box, int side, std::int32_t pushes)
    {
        // A local copy: the stores of the loops below could otherwise make the member be read again.
        const NeighbourRow* const neighbours = neighbours_;
        int depth = 0;
        std::int32_t value = 0;
        if (!Enter(box, side, pushes, depth, value))
            return value;
        for (;;) {
            Frame& frame = stack_[depth - 1];
            if (frame.Tried < 4) {
                int dir = (Opposite(frame.Side) + frame.Tried) & 3;
                ++frame.Tried;
                int ahead = neighbours[frame.Box][dir];
                if (ahead < 0 || !BoxFree(base_[ahead]) ||
                    !SidesConnected(frame.Box, frame.Side, Opposite(dir)))
                    continue;
                if (!Enter(ahead, Opposite(dir), frame.Pushes + 1, depth, value))
                    Offer(frame, dir, value);
                continue;
            }
            value = frame.Best;
            state_[StateIndex(frame.Box, frame.Side)] =
                value < Hopeless ? value - frame.Pushes + 1 : Hopeless;
            if (--depth == 0)
                return value;
            Frame& parent = stack_[depth - 1];
            Offer(parent, (Opposite(parent.Side) + parent.Tried - 1) & 3, value);
        }
    }

    bool BuildPath(int box, int side, int pusher, std::string& result)
    {
        // A local copy: the stores of the loops below could otherwise make the member be read again.
        const NeighbourRow* const neighbours = neighbours_;
        // Every step lowers the stored push count, so the chain ends on the target; the guard only
        // protects against a broken table.
        for (int guard = 0; box != target_; ++guard) {
            if (guard > shape_.Cells() * 4)
                return false;
            int dir = choice_[StateIndex(box, side)] & 3;
            side = Opposite(dir);
            int ahead = neighbours[box][dir];
            if (ahead < 0 || !walker_.AppendWalk(base_, box, neighbours[box][side], pusher, result))
                return false;
            result += PushLetter[dir];
            pusher = box;
            box = ahead;
        }
        return true;
    }

    Walker walker_;
    BoardShape shape_{};
    const NeighbourRow* neighbours_ = ClassicNeighbours.data();
    BoardMap base_{};
    int target_ = 0;
    std::array<std::int32_t, MaxBoardCells * 4> state_{};
    std::array<std::uint8_t, MaxBoardCells * 4> choice_{};
    std::array<std::uint8_t, MaxBoardCells * 4> links_{};
    std::array<std::uint8_t, MaxBoardCells> linksReady_{};
    std::array<Frame, MaxBoardCells * 4> stack_{};
};

} // namespace

namespace {

struct ReachWaveArgs {
    BoardMap* Map;
    const NeighbourRow* Neighbours;
    std::vector<std::uint16_t>* Far; // the step counts of a big board; null on the classic one
    int Pusher;
    int LastWave;
};

// The waves from the pusher over `map`, one flat list holding them one after another (a wave is the stretch
// the one before added). The classic board counts up to LastWave steps, as it always did, on its own fixed
// table; a bigger board counts every step into `far` as well.
template <bool CountsEveryStep> void RunReachWaves(ReachWaveArgs args)
{
    BoardMap& map = *args.Map;
    const NeighbourRow* const neighbours = args.Neighbours;
    std::array<std::uint16_t, MaxBoardCells> waves;
    int head = 0;
    int tail = 0;
    waves[tail++] = static_cast<std::uint16_t>(args.Pusher);
    for (int w = 1; w <= args.LastWave && head < tail; ++w) {
        const int waveEnd = tail;
        const auto mark = static_cast<std::uint8_t>(CountsEveryStep ? std::min(w, int{reach::LastWave}) : w);
        const auto visit = [&](int nb) {
            if (nb >= 0 && map[nb] == reach::Unreachable) {
                map[nb] = mark;
                if constexpr (CountsEveryStep)
                    (*args.Far)[static_cast<std::size_t>(nb)] = static_cast<std::uint16_t>(w);
                waves[tail++] = static_cast<std::uint16_t>(nb);
            }
        };
        // The four neighbours written out: this runs for every square on every step of play.
        for (; head < waveEnd; ++head) {
            const auto& around = neighbours[waves[head]];
            visit(around[East]);
            visit(around[West]);
            visit(around[South]);
            visit(around[North]);
        }
    }
}

} // namespace

void ComputeReachMap(Game& game)
{
    auto& map = game.ReachMap;
    const BoardShape& shape = game.Shape;
    const int cells = shape.Cells();
    for (int i = 0; i < cells; ++i)
        map[i] = game.Board[i] > cell::Goal ? reach::Blocked : reach::Unreachable;
    const int pusher = CellOrNone(shape, game.PusherCol, game.PusherRow);
    if (pusher >= 0)
        map[pusher] = reach::PusherSquare;

    if (pusher < 0)
        return;
    if (shape.Classic()) {
        RunReachWaves<false>({&map, ClassicNeighbours.data(), nullptr, pusher, reach::LastWave});
        return;
    }
    game.FarReach.assign(static_cast<std::size_t>(cells), 0);
    RunReachWaves<true>({&map, NeighboursFor(shape), &game.FarReach, pusher, cells});
}

bool StraightPushPossible(const Game& game, int row, int col)
{
    const int pusherCol = game.PusherCol;
    const int pusherRow = game.PusherRow;
    const BoardShape& shape = game.Shape;
    if (!shape.Contains(col, row) || !shape.Contains(pusherCol, pusherRow))
        return false;
    int dir;
    if (col == pusherCol && row != pusherRow)
        dir = row > pusherRow ? South : North;
    else if (row == pusherRow && col != pusherCol)
        dir = col > pusherCol ? East : West;
    else
        return false;

    const int distance = std::abs(col - pusherCol) + std::abs(row - pusherRow);
    auto at = [&](int i) {
        return game.Board[shape.Idx(pusherCol + i * DirCol[dir], pusherRow + i * DirRow[dir])];
    };
    for (int i = 1; i <= distance; ++i) {
        std::uint8_t code = at(i);
        if (code == cell::Wall)
            return false;
        if ((code & cell::BoxBit) == 0)
            continue;
        int beyondCol = pusherCol + (i + 1) * DirCol[dir];
        int beyondRow = pusherRow + (i + 1) * DirRow[dir];
        if (!shape.Contains(beyondCol, beyondRow) || game.Board[shape.Idx(beyondCol, beyondRow)] > cell::Goal)
            return false;
        // Only walls count between the box and the click; another box just ends the push early.
        for (int j = i + 1; j <= distance; ++j)
            if (at(j) == cell::Wall)
                return false;
        return true;
    }
    return false;
}

std::string TraceWalkPath(const Game& game, int col, int row)
{
    const BoardShape& shape = game.Shape;
    if (!shape.Contains(col, row))
        return {};
    const auto& map = game.ReachMap;
    const NeighbourRow* neighbours = NeighboursFor(shape);
    int at = shape.Idx(col, row);
    if (map[at] < 1 || map[at] > reach::LastWave)
        return {};

    // Always step to the neighbour nearest to the pusher. The pusher's own square ranks first and
    // unreached squares last, so the trace neither walks past the pusher nor off the map's edge.
    auto rank = [&](int nb) -> int {
        if (nb < 0)
            return reach::Blocked;
        std::uint8_t v = map[nb];
        if (v == reach::PusherSquare)
            return 0;
        return v == reach::Unreachable ? reach::Blocked : v;
    };
    static constexpr int Order[4] = {West, East, North, South};
    std::string path;
    if (!shape.Classic() && game.FarReach.size() == static_cast<std::size_t>(shape.Cells())) {
        // Back along the full step counts: always to the first neighbour one step nearer.
        const auto steps = [&](int nb) {
            // Walls and boxes were never reached: their count is no step.
            return nb < 0                           ? -1
                   : map[nb] == reach::PusherSquare ? 0
                   : map[nb] == reach::Unreachable || map[nb] == reach::Blocked
                       ? -1
                       : game.FarReach[static_cast<std::size_t>(nb)];
        };
        for (int d = steps(at); d > 0; --d) {
            int bestDir = -1;
            for (int dir : Order)
                if (steps(neighbours[at][dir]) == d - 1) {
                    bestDir = dir;
                    break;
                }
            if (bestDir < 0)
                return {};
            path += WalkLetter[Opposite(bestDir)];
            at = neighbours[at][bestDir];
        }
        std::reverse(path.begin(), path.end());
        return map[at] == reach::PusherSquare ? path : std::string();
    }
    for (int steps = 0; map[at] != reach::PusherSquare; ++steps) {
        if (steps > reach::LastWave)
            return {};
        int bestDir = -1;
        int bestRank = reach::Blocked;
        for (int dir : Order) {
            int r = rank(neighbours[at][dir]);
            if (r < bestRank) {
                bestRank = r;
                bestDir = dir;
            }
        }
        if (bestDir < 0 || bestRank >= map[at])
            return {};
        // The step goes from that neighbour into the current square, the opposite way.
        path.insert(path.begin(), WalkLetter[Opposite(bestDir)]);
        at = neighbours[at][bestDir];
    }
    return path;
}

int FindBoxPath(int boxCol, int boxRow, int targetCol, int targetRow, int pusherCol, int pusherRow,
                const BoardMap& board, const BoardShape& shape, bool noCorners, std::string& result)
{
    // The search tables are big; they are kept per thread and reused by the next search.
    thread_local std::unique_ptr<BoxSearch> search;
    if (!search)
        search = std::make_unique<BoxSearch>();
    return search->Find(boxCol, boxRow, targetCol, targetRow, pusherCol, pusherRow, board, shape, noCorners,
                        result);
}

void ComputePusherDistances(const BoardMap& board, const BoardShape& shape, int qCol, int qRow, int pusherCol,
                            int pusherRow, bool stopAtPusher, PusherDistances& distances)
{
    auto walker = std::make_unique<Walker>();
    walker->Use(shape);
    walker->Run(board, -1, CellOrNone(shape, qCol, qRow), CellOrNone(shape, pusherCol, pusherRow),
                stopAtPusher);
    for (int i = 0; i < shape.Cells(); ++i)
        distances[i] = walker->Distance(i);
}

} // namespace quaderon
