// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/path_finding.h"

#include "core/game.h"
#include "support/board_fixture.h"
#include "support/fake_frontend.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace quaderon {
namespace {

using testing::FakeFrontend;
using testing::SetBoard;

// ---------------------------------------------------------------------------------------------------------
// Boards

struct Position {
    BoardMap Board{};
    int PusherCol = -1;
    int PusherRow = -1;
};

// Text rows put on a board of walls from (col0, row0); characters outside the seven board ones are walls.
Position Place(const std::vector<std::string>& rows, int col0 = 0, int row0 = 0)
{
    Position p;
    p.Board.fill(cell::Wall);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            if (!InArray(col0 + c, row0 + r))
                continue;
            std::uint8_t code = cell::Wall;
            CharToCell(rows[r][c], code);
            p.Board[Idx(col0 + c, row0 + r)] = code;
            if (code & cell::PusherBit) {
                p.PusherCol = col0 + c;
                p.PusherRow = row0 + r;
            }
        }
    return p;
}

// A wall border round open floor over the whole array.
std::vector<std::string> OpenBigRows()
{
    std::vector<std::string> rows(BoardRows, std::string(BoardCols, ' '));
    rows.front() = rows.back() = std::string(BoardCols, '#');
    for (auto& row : rows)
        row.front() = row.back() = '#';
    return rows;
}

// A braided maze over the whole array: corridors with a share of their walls knocked out, so that boxes
// can be pushed round some corners.
std::vector<std::string> MazeRows(unsigned seed)
{
    std::vector<std::string> rows(BoardRows, std::string(BoardCols, '#'));
    std::mt19937 rng(seed);
    std::vector<std::pair<int, int>> stack{{1, 1}};
    rows[1][1] = ' ';
    while (!stack.empty()) {
        auto [c, r] = stack.back();
        std::vector<std::pair<int, int>> next;
        for (auto [dc, dr] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}})
            if (c + dc > 0 && c + dc < BoardCols - 1 && r + dr > 0 && r + dr < BoardRows - 1 &&
                rows[r + dr][c + dc] == '#')
                next.emplace_back(c + dc, r + dr);
        if (next.empty()) {
            stack.pop_back();
            continue;
        }
        auto [nc, nr] = next[rng() % next.size()];
        rows[(r + nr) / 2][(c + nc) / 2] = ' ';
        rows[nr][nc] = ' ';
        stack.emplace_back(nc, nr);
    }
    for (int r = 1; r < BoardRows - 1; ++r)
        for (int c = 1; c < BoardCols - 1; ++c)
            if (rows[r][c] == '#' && rng() % 3 == 0)
                rows[r][c] = ' ';
    return rows;
}

// A random patch of walls, boxes, goals and floor, sometimes touching the edges of the array.
Position RandomPosition(std::mt19937& rng, int maxWidth, int maxHeight, int wallPercent, int boxPercent)
{
    int width = 3 + static_cast<int>(rng() % (maxWidth - 2));
    int height = 3 + static_cast<int>(rng() % (maxHeight - 2));
    auto offset = [&](int room) {
        int pick = static_cast<int>(rng() % 3);
        return pick == 0 ? 0 : pick == 1 ? room : static_cast<int>(rng() % (room + 1));
    };
    int col0 = offset(BoardCols - width);
    int row0 = offset(BoardRows - height);
    std::vector<std::string> rows(height, std::string(width, ' '));
    for (auto& row : rows)
        for (auto& ch : row) {
            int roll = static_cast<int>(rng() % 100);
            ch = roll < wallPercent                    ? '#'
                 : roll < wallPercent + boxPercent     ? (rng() % 4 ? '$' : '*')
                 : roll < wallPercent + boxPercent + 8 ? '.'
                                                       : ' ';
        }
    for (int tries = 0; tries < 100; ++tries) {
        auto& ch = rows[rng() % height][rng() % width];
        if (ch == ' ' || ch == '.') {
            ch = ch == ' ' ? '@' : '+';
            break;
        }
    }
    return Place(rows, col0, row0);
}

// Every level of the collections in the repository's level folder and the extra one, as text rows.
std::vector<std::vector<std::string>> CorpusLevels()
{
    std::vector<std::vector<std::string>> levels;
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path folder : {QUADERON_CORPUS_DIR, QUADERON_EXTRA_LEVELS_DIR}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            auto name = entry.path().filename().string();
            if (entry.path().extension() == ".txt" && name.find(".solutions.") == std::string::npos)
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string line;
        std::vector<std::string> level;
        auto flush = [&] {
            if (!level.empty())
                levels.push_back(level);
            level.clear();
        };
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            bool boardLine = line.find('#') != std::string::npos &&
                             line.find_first_not_of(" #@+$*.-_") == std::string::npos;
            if (!boardLine) {
                flush();
                continue;
            }
            std::replace(line.begin(), line.end(), '-', ' ');
            std::replace(line.begin(), line.end(), '_', ' ');
            level.push_back(line);
        }
        flush();
    }
    return levels;
}

const std::vector<std::vector<std::string>>& Corpus()
{
    static const auto levels = CorpusLevels();
    return levels;
}

std::vector<int> BoxSquares(const BoardMap& board)
{
    std::vector<int> boxes;
    for (int i = 0; i < BoardCells; ++i)
        if (board[i] == cell::Box || board[i] == cell::BoxOnGoal)
            boxes.push_back(i);
    return boxes;
}

// Plays a path on a copy of the board: false on a step the rules refuse, or when a push moves another
// box than the tracked one. On success the tracked box's square is returned in box.
bool ReplayPath(const Position& start, const std::string& path, int& box)
{
    BoardMap board = start.Board;
    int col = start.PusherCol;
    int row = start.PusherRow;
    for (char letter : path) {
        int dc = 0;
        int dr = 0;
        switch (std::tolower(static_cast<unsigned char>(letter))) {
        case 'r': dc = 1; break;
        case 'l': dc = -1; break;
        case 'u': dr = -1; break;
        case 'd': dr = 1; break;
        default: return false;
        }
        bool push = std::isupper(static_cast<unsigned char>(letter));
        int nc = col + dc;
        int nr = row + dr;
        if (!InArray(nc, nr))
            return false;
        std::uint8_t& next = board[Idx(nc, nr)];
        if (push) {
            if (!InArray(nc + dc, nr + dr) || Idx(nc, nr) != box || !(next & cell::BoxBit))
                return false;
            std::uint8_t& beyond = board[Idx(nc + dc, nr + dr)];
            if (beyond > cell::Goal)
                return false;
            beyond |= cell::BoxBit;
            next &= static_cast<std::uint8_t>(~cell::BoxBit);
            box = Idx(nc + dc, nr + dr);
        } else if (next > cell::Goal) {
            return false;
        }
        board[Idx(col, row)] &= static_cast<std::uint8_t>(~cell::PusherBit);
        next |= cell::PusherBit;
        col = nc;
        row = nr;
    }
    return true;
}

int CountPushes(const std::string& path)
{
    return static_cast<int>(std::count_if(
        path.begin(), path.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); }));
}

// ---------------------------------------------------------------------------------------------------------
// The box path search written out step by step as its description reads, with the depth-first relaxation
// for the pusher's distances: the yardstick for the fast search.

class ReferenceSearch {
public:
    int Find(int boxCol, int boxRow, int targetCol, int targetRow, int pusherCol, int pusherRow,
             const BoardMap& board, bool noCorners, std::string& result)
    {
        result.clear();
        // A box square outside the array or without a box is refused, as the fast search does.
        if (!InArray(boxCol, boxRow) || (board[Idx(boxCol, boxRow)] & cell::BoxBit) == 0 ||
            board[Idx(boxCol, boxRow)] == cell::Wall)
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

        const bool pusherInArray = InArray(pusherCol, pusherRow);
        std::uint8_t savedPusher = pusherInArray ? work_[Idx(pusherCol, pusherRow)] : 0;
        if (pusherInArray && (savedPusher == cell::Pusher || savedPusher == cell::PusherOnGoal))
            work_[Idx(pusherCol, pusherRow)] = savedPusher & static_cast<std::uint8_t>(~cell::PusherBit);
        // Every square, the last row and column included.
        for (int r = 0; r < BoardRows; ++r)
            for (int c = 0; c < BoardCols; ++c) {
                std::uint8_t v = work_[Idx(c, r)];
                bool open = v == 0 || v == 1 || (c == boxCol && r == boxRow);
                for (int s = 0; s < 4; ++s)
                    state_[Idx(c, r) * 4 + s] = open ? 769 : 768;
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
            work_[Idx(pusherCol, pusherRow)] = savedPusher;
        if (best >= 768)
            return 1;

        int c = boxCol;
        int r = boxRow;
        int s = bestSide;
        for (int guard = 0; c != targetCol || r != targetRow; ++guard) {
            if (guard > BoardCells * 4)
                return 2;
            int l = choice_[Idx(c, r) * 4 + s];
            s = (l + 2) % 4;
            if (!Reach(c + DC[s], r + DR[s]) || !Walk(c + DC[s], r + DR[s], result))
                return 2;
            result += "LDRU"[s];
            work_[Idx(c, r)] = work_[Idx(c, r)] == cell::BoxOnGoal ? cell::Goal : cell::Floor;
            c += DC[l];
            r += DR[l];
            work_[Idx(c, r)] = work_[Idx(c, r)] == cell::Goal ? cell::BoxOnGoal : cell::Box;
            MovePusher(c - DC[l], r - DR[l]);
        }
        return 0;
    }

    // Depth-first relaxation from q; true when the pusher's square got a distance.
    bool Reach(int qCol, int qRow)
    {
        distances_.fill(768);
        Relax(qCol, qRow, 0);
        return InArray(pusherCol_, pusherRow_) && distances_[Idx(pusherCol_, pusherRow_)] != 768;
    }

    void SetPusher(int col, int row)
    {
        pusherCol_ = col;
        pusherRow_ = row;
    }
    void SetBoard(const BoardMap& board) { work_ = board; }
    const std::array<std::int32_t, BoardCells>& Distances() const { return distances_; }

private:
    static constexpr int DC[4] = {1, 0, -1, 0};
    static constexpr int DR[4] = {0, -1, 0, 1};

    bool Free(int c, int r) const
    {
        if (!InArray(c, r))
            return false;
        std::uint8_t v = work_[Idx(c, r)];
        return v == 0 || v == 1 || v == 4 || v == 5;
    }
    bool BoxFree(int c, int r) const { return InArray(c, r) && work_[Idx(c, r)] <= 1; }

    void Relax(int c, int r, int d)
    {
        if (!Free(c, r) || distances_[Idx(c, r)] <= d)
            return;
        distances_[Idx(c, r)] = d;
        if (c == pusherCol_ && r == pusherRow_)
            return;
        Relax(c, r - 1, d + 1);
        Relax(c, r + 1, d + 1);
        Relax(c - 1, r, d + 1);
        Relax(c + 1, r, d + 1);
    }

    void MovePusher(int c, int r)
    {
        if (InArray(pusherCol_, pusherRow_) && (work_[Idx(pusherCol_, pusherRow_)] & cell::PusherBit))
            work_[Idx(pusherCol_, pusherRow_)] &= static_cast<std::uint8_t>(~cell::PusherBit);
        work_[Idx(c, r)] |= cell::PusherBit;
        pusherCol_ = c;
        pusherRow_ = r;
    }

    // The distances were filled by Reach for q.
    bool Walk(int, int, std::string& out)
    {
        auto dist = [&](int c, int r) { return InArray(c, r) ? distances_[Idx(c, r)] : 768; };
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
            if (step < 0 || ++guard > BoardCells)
                return false;
            out += "ruld"[step];
            MovePusher(pusherCol_ + DC[step], pusherRow_ + DR[step]);
        }
        return true;
    }

    int Evaluate(int r, int c, int s, int k)
    {
        int& entry = state_[Idx(c, r) * 4 + s];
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
            std::uint8_t from = work_[Idx(c, r)];
            std::uint8_t to = work_[Idx(nc, nr)];
            work_[Idx(c, r)] = from == cell::BoxOnGoal ? cell::Goal : cell::Floor;
            work_[Idx(nc, nr)] = to == cell::Goal ? cell::BoxOnGoal : cell::Box;
            pusherCol_ = c;
            pusherRow_ = r;
            int value = Evaluate(nr, nc, (l + 2) % 4, k + 1);
            if (value < best) {
                best = value;
                choice_[Idx(c, r) * 4 + s] = static_cast<std::uint8_t>(l);
            }
            work_[Idx(c, r)] = from;
            work_[Idx(nc, nr)] = to;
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
    std::array<std::int32_t, BoardCells> distances_{};
    std::array<int, BoardCells * 4> state_{};
    std::array<std::uint8_t, BoardCells * 4> choice_{};
};

// ---------------------------------------------------------------------------------------------------------
// Reachability map

// The map over the first rows: '#' blocked, '@' the pusher, '.' unreachable, digits the step counts.
std::vector<std::string> MapRows(const Game& game, int width, int height)
{
    std::vector<std::string> rows;
    for (int r = 0; r < height; ++r) {
        std::string line;
        for (int c = 0; c < width; ++c) {
            std::uint8_t v = game.ReachMap[Idx(c, r)];
            line += v == 255   ? '#'
                    : v == 254 ? '@'
                    : v == 0   ? '.'
                    : v <= 9   ? static_cast<char>('0' + v)
                               : '+';
        }
        rows.push_back(line);
    }
    return rows;
}

TEST(ReachMap, StepCountsOnSmallBoards)
{
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"open room round a box",
         {"#####", "#@  #", "# $ #", "#   #", "#####"},
         {"#####", "#@12#", "#1#3#", "#234#", "#####"}},
        {"square shut in by boxes",
         {"#####", "#@$ #", "#  $#", "#####"},
         {"#####", "#@#.#", "#12##", "#####"}},
        {"goals are free, pusher on a goal", {"#####", "#.+.#", "#####"}, {"#####", "#1@1#", "#####"}},
        {"corner of the array without walls", {"@ ", "  "}, {"@1", "12"}},
        {"area beyond a wall", {"######", "#@# .#", "######"}, {"######", "#@#..#", "######"}},
    };
    for (const auto& tc : cases) {
        FakeFrontend ui;
        Game game(ui);
        SetBoard(game, tc.board, 0, 0);
        ComputeReachMap(game);
        int width = static_cast<int>(tc.board[0].size());
        EXPECT_EQ(MapRows(game, width, static_cast<int>(tc.board.size())), tc.expected) << tc.name;
    }
}

// One corridor winding through the whole array, entered at (0, 0): its squares in walking order.
std::vector<std::string> SerpentRows(std::vector<int>& order)
{
    std::vector<std::string> rows(BoardRows, std::string(BoardCols, '#'));
    order.clear();
    for (int r = 0; r < BoardRows; ++r) {
        if (r % 2 == 0) {
            rows[r] = std::string(BoardCols, ' ');
            for (int i = 0; i < BoardCols; ++i)
                order.push_back(Idx((r / 2) % 2 == 0 ? i : BoardCols - 1 - i, r));
        } else {
            int c = (r / 2) % 2 == 0 ? BoardCols - 1 : 0;
            rows[r][c] = ' ';
            order.push_back(Idx(c, r));
        }
    }
    rows[0][0] = '@';
    return rows;
}

TEST(ReachMap, StopsAfterWave253)
{
    FakeFrontend ui;
    Game game(ui);
    std::vector<int> order;
    SetBoard(game, SerpentRows(order), 0, 0);
    ASSERT_GT(order.size(), 300u);
    ComputeReachMap(game);
    EXPECT_EQ(game.ReachMap[order[0]], 254);
    for (std::size_t k = 1; k < order.size(); ++k)
        ASSERT_EQ(game.ReachMap[order[k]], k <= 253 ? k : 0) << "square " << k << " of the corridor";

    // The farthest square still traces back; one further is unreachable.
    int far = order[253];
    EXPECT_EQ(TraceWalkPath(game, far % BoardCols, far / BoardCols).size(), 253u);
    int beyond = order[254];
    EXPECT_EQ(TraceWalkPath(game, beyond % BoardCols, beyond / BoardCols), "");
}

// ---------------------------------------------------------------------------------------------------------
// Tracing a walk back through the map

TEST(TraceWalkPath, TiesAndSquaresWithoutAPath)
{
    FakeFrontend ui;
    Game game(ui);
    SetBoard(game, {"######", "#@   #", "#    #", "#  $ #", "#$   #", "######"}, 0, 0);
    ComputeReachMap(game);
    struct Case {
        int col, row;
        const char* expected;
    } cases[] = {
        {2, 1, "r"},      {1, 2, "d"}, {2, 2, "dr"}, // left neighbour wins the tie with the one above
        {4, 4, "ddrdrr"},                            // left before above wherever both lead back
        {1, 1, ""},                                  // the pusher
        {3, 3, ""},                                  // a box
        {0, 0, ""},                                  // a wall
        {1, 5, ""},                                  // a wall
        {-1, 2, ""},      {40, 3, ""}, {2, 30, ""},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(TraceWalkPath(game, tc.col, tc.row), tc.expected) << tc.col << "," << tc.row;

    // Round a pillar: left before right, above before below.
    SetBoard(game, {"#####", "# @ #", "# # #", "#   #", "#####"}, 0, 0);
    ComputeReachMap(game);
    EXPECT_EQ(TraceWalkPath(game, 2, 3), "lddr");
    SetBoard(game, {"#####", "#   #", "#@# #", "#   #", "#####"}, 0, 0);
    ComputeReachMap(game);
    EXPECT_EQ(TraceWalkPath(game, 3, 2), "urrd");

    // A square shut in by boxes has no path.
    SetBoard(game, {"#####", "#@$ #", "#  $#", "#####"}, 0, 0);
    ComputeReachMap(game);
    EXPECT_EQ(TraceWalkPath(game, 3, 1), "");
}

TEST(TraceWalkPath, ShortestPathToEveryReachableSquareOnRandomBoards)
{
    std::mt19937 rng(7);
    FakeFrontend ui;
    Game game(ui);
    for (int round = 0; round < 60; ++round) {
        Position p = RandomPosition(rng, 33, 25, 25, 10);
        if (p.PusherCol < 0)
            continue;
        game.Board = p.Board;
        game.PusherCol = static_cast<std::uint8_t>(p.PusherCol);
        game.PusherRow = static_cast<std::uint8_t>(p.PusherRow);
        ComputeReachMap(game);
        for (int i = 0; i < BoardCells; ++i) {
            std::uint8_t v = game.ReachMap[i];
            if (v < 1 || v > 253)
                continue;
            std::string path = TraceWalkPath(game, i % BoardCols, i / BoardCols);
            ASSERT_EQ(path.size(), v);
            int end = -1;
            ASSERT_TRUE(ReplayPath(p, path, end)) << path;
            int col = p.PusherCol;
            int row = p.PusherRow;
            for (char ch : path) {
                col += ch == 'r' ? 1 : ch == 'l' ? -1 : 0;
                row += ch == 'd' ? 1 : ch == 'u' ? -1 : 0;
            }
            ASSERT_EQ(Idx(col, row), i);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Straight push test

TEST(StraightPushPossible, FirstBoxInLineDecides)
{
    struct Case {
        const char* name;
        std::vector<std::string> board;
        int col, row;
        bool expected;
    };
    const Case cases[] = {
        {"box with room up to the click", {"#######", "#@ $ .#", "#######"}, 5, 1, true},
        {"click on the square beyond the box", {"######", "#@$  #", "######"}, 3, 1, true},
        {"box then wall", {"#######", "#@$# .#", "#######"}, 5, 1, false},
        {"box then box", {"######", "#@$$ #", "######"}, 4, 1, false},
        {"wall before the box", {"######", "#@#$ #", "######"}, 4, 1, false},
        {"no box in line", {"######", "#@   #", "######"}, 4, 1, false},
        {"box beyond the clicked square", {"#######", "#@  $ #", "#######"}, 3, 1, false},
        {"wall between the box and the click", {"#######", "#@$ # #", "#######"}, 5, 1, false},
        {"only walls count behind the box", {"#######", "#@$ $ #", "#######"}, 5, 1, true},
        {"box on a goal, goal beyond", {"######", "#@*. #", "######"}, 4, 1, true},
        {"the pusher's square", {"######", "#@$  #", "######"}, 1, 1, false},
        {"not in line", {"######", "#@$  #", "#  $ #", "######"}, 4, 2, false},
        {"click outside the array", {"######", "#@$  #", "######"}, 40, 1, false},
    };
    for (const auto& tc : cases) {
        FakeFrontend ui;
        Game game(ui);
        SetBoard(game, tc.board, 0, 0);
        EXPECT_EQ(StraightPushPossible(game, tc.row, tc.col), tc.expected) << tc.name;
    }

    // A box on the last column of the array has nothing beyond it.
    FakeFrontend ui;
    Game game(ui);
    SetBoard(game, {"@ $"}, BoardCols - 3, 0);
    EXPECT_FALSE(StraightPushPossible(game, 0, BoardCols - 1));
    SetBoard(game, {"@$ "}, BoardCols - 3, 0);
    EXPECT_TRUE(StraightPushPossible(game, 0, BoardCols - 1));
}

TEST(StraightPushPossible, AllFourDirections)
{
    FakeFrontend ui;
    Game game(ui);
    SetBoard(game, {"#######", "#  .  #", "#  $  #", "#.$@$.#", "#  $  #", "#  .  #", "#######"}, 0, 0);
    EXPECT_TRUE(StraightPushPossible(game, 3, 5));  // right
    EXPECT_TRUE(StraightPushPossible(game, 3, 1));  // left
    EXPECT_TRUE(StraightPushPossible(game, 1, 3));  // up
    EXPECT_TRUE(StraightPushPossible(game, 5, 3));  // down
    EXPECT_FALSE(StraightPushPossible(game, 2, 2)); // diagonal

    // The same with a wall beyond every box.
    SetBoard(game, {"#######", "#  #  #", "#  $  #", "##$@$##", "#  $  #", "#  #  #", "#######"}, 0, 0);
    EXPECT_FALSE(StraightPushPossible(game, 3, 5));
    EXPECT_FALSE(StraightPushPossible(game, 3, 1));
    EXPECT_FALSE(StraightPushPossible(game, 1, 3));
    EXPECT_FALSE(StraightPushPossible(game, 5, 3));
}

// ---------------------------------------------------------------------------------------------------------
// Box path search

TEST(FindBoxPath, SmallCases)
{
    const std::vector<std::string> room = {"#####", "#@  #", "# $ #", "#   #", "#####"};
    const std::vector<std::string> ledge = {"########", "#  $  .#", "# @    #", "########"};
    struct Case {
        const char* name;
        std::vector<std::string> board;
        int boxCol, boxRow, targetCol, targetRow;
        bool noCorners;
        int expected;
        const char* path;
    };
    const Case cases[] = {
        {"straight, pusher already behind", {"#######", "#@$  .#", "#######"}, 2, 1, 5, 1, true, 0, "RRR"},
        {"straight after a walk", ledge, 3, 1, 6, 1, true, 0, "uRRR"},
        {"straight first even with corners", ledge, 3, 1, 6, 1, false, 0, "uRRR"},
        {"straight upwards", {"###", "# #", "# #", "#$#", "#@#", "###"}, 1, 3, 1, 1, true, 0, "UU"},
        {"turn needed, corners forbidden", room, 2, 2, 3, 3, true, 1, ""},
        // Pushing east first and south first both take two pushes: east wins.
        {"turn needed, corners allowed", room, 2, 2, 3, 3, false, 0, "dRurD"},
        {"box square is the target", room, 2, 2, 2, 2, false, 1, ""},
        {"target is a wall", room, 2, 2, 4, 2, false, 1, ""},
        {"target is another box", {"######", "#@$ $#", "######"}, 2, 1, 4, 1, false, 1, ""},
        {"target outside the array", room, 2, 2, 2, 30, false, 1, ""},
        {"target left of the array", room, 2, 2, -1, 2, false, 1, ""},
        {"pusher shut off from the side it needs",
         {"#######", "#  $@.#", "#######"},
         3,
         1,
         5,
         1,
         false,
         1,
         ""},
        {"box in a corner", {"#####", "#$  #", "#  @#", "#  .#", "#####"}, 1, 1, 3, 3, false, 1, ""},
        {"no box on the start square", room, 3, 2, 3, 3, false, 1, ""},
        {"start square outside the array", room, 40, 2, 3, 3, false, 1, ""},
        {"straight path blocked by a box, corners forbidden",
         {"#######", "#@$$ .#", "#######"},
         2,
         1,
         5,
         1,
         true,
         1,
         ""},
    };
    for (const auto& tc : cases) {
        Position p = Place(tc.board);
        std::string path = "stale";
        int rc = FindBoxPath(tc.boxCol, tc.boxRow, tc.targetCol, tc.targetRow, p.PusherCol, p.PusherRow,
                             p.Board, tc.noCorners, path);
        EXPECT_EQ(rc, tc.expected) << tc.name;
        if (tc.expected == 0) {
            EXPECT_EQ(path, tc.path) << tc.name;
        }
    }
}

TEST(FindBoxPath, PusherOutsideTheArrayFindsNothing)
{
    Position room = Place({"#####", "#   #", "# $ #", "#   #", "#####"});
    Position line = Place({"     ", " $  .", "     "}); // open to the array's edge
    for (auto [col, row] : {std::pair{-1, 1}, {40, 1}, {1, -3}, {1, 30}}) {
        std::string path;
        EXPECT_EQ(FindBoxPath(2, 2, 3, 3, col, row, room.Board, false, path), 1);
        EXPECT_EQ(FindBoxPath(1, 1, 4, 1, col, row, line.Board, true, path), 1);
        EXPECT_EQ(FindBoxPath(1, 1, 4, 2, col, row, line.Board, false, path), 1);
        EXPECT_EQ(path, "");
    }
}

TEST(FindBoxPath, FirstPushTiesGoToTheLowerDirection)
{
    // In a 3 x 3 room the box in the middle reaches each corner in two pushes, starting either way; the
    // search starting with the lower direction (east, north, west, south) keeps its path.
    struct Case {
        int targetCol, targetRow;
        char firstPush;
    } cases[] = {{3, 3, 'R'}, {3, 1, 'R'}, {1, 1, 'U'}, {1, 3, 'L'}};
    for (const auto& tc : cases) {
        Position p = Place({"#####", "#   #", "# $ #", "#   #", "#####"});
        // The pusher beside the box, away from the target's column.
        int pc = tc.targetCol == 1 ? 3 : 1;
        p.Board[Idx(pc, 2)] = cell::Pusher;
        p.PusherCol = pc;
        p.PusherRow = 2;
        std::string path;
        ASSERT_EQ(FindBoxPath(2, 2, tc.targetCol, tc.targetRow, pc, 2, p.Board, false, path), 0);
        auto first = std::find_if(path.begin(), path.end(),
                                  [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; });
        ASSERT_NE(first, path.end());
        EXPECT_EQ(*first, tc.firstPush) << path;
        EXPECT_EQ(CountPushes(path), 2) << path;
        int box = Idx(2, 2);
        ASSERT_TRUE(ReplayPath(p, path, box)) << path;
        EXPECT_EQ(box, Idx(tc.targetCol, tc.targetRow));
    }
}

// Runs both searches and expects the same answer; a found path must also play to the target.
void ExpectSameAsReference(ReferenceSearch& reference, const Position& p, int box, int targetCol,
                           int targetRow, bool noCorners, const std::string& where)
{
    int boxCol = box % BoardCols;
    int boxRow = box / BoardCols;
    std::string expected;
    std::string actual;
    int expectedRc = reference.Find(boxCol, boxRow, targetCol, targetRow, p.PusherCol, p.PusherRow, p.Board,
                                    noCorners, expected);
    int actualRc = FindBoxPath(boxCol, boxRow, targetCol, targetRow, p.PusherCol, p.PusherRow, p.Board,
                               noCorners, actual);
    ASSERT_NE(expectedRc, 2) << where;
    ASSERT_EQ(actualRc, expectedRc) << where << " box " << boxCol << "," << boxRow << " target " << targetCol
                                    << "," << targetRow << " noCorners " << noCorners;
    ASSERT_EQ(actual, expected) << where;
    if (actualRc == 0) {
        int moved = box;
        ASSERT_TRUE(ReplayPath(p, actual, moved)) << where << " " << actual;
        ASSERT_EQ(moved, Idx(targetCol, targetRow)) << where;
    }
}

// Targets mostly where the pusher could stand, half of them near the box, where straight and short paths
// occur; sometimes anywhere (walls, boxes, outside the array).
void PickTarget(std::mt19937& rng, const Position& p, int& col, int& row, int box)
{
    if (rng() % 8 == 0) {
        col = static_cast<int>(rng() % (BoardCols + 4)) - 2;
        row = static_cast<int>(rng() % (BoardRows + 4)) - 2;
        return;
    }
    const bool near = rng() % 2 == 0;
    for (int tries = 0; tries < 200; ++tries) {
        int i = static_cast<int>(rng() % BoardCells);
        if (near) {
            col = box % BoardCols + static_cast<int>(rng() % 9) - 4;
            row = box / BoardCols + static_cast<int>(rng() % 9) - 4;
            if (!InArray(col, row))
                continue;
            i = Idx(col, row);
        }
        std::uint8_t v = p.Board[i];
        if (v == 0 || v == 1 || v == 4 || v == 5) {
            col = i % BoardCols;
            row = i / BoardCols;
            return;
        }
    }
    col = row = 0;
}

TEST(FindBoxPath, MatchesReferenceOnCorpusLevels)
{
    const auto& levels = Corpus();
    ASSERT_GT(levels.size(), 100u) << "no corpus in " << QUADERON_CORPUS_DIR;
    std::mt19937 rng(2024);
    ReferenceSearch reference;
    int found = 0;
    int compared = 0;
    for (std::size_t n = 0; n < levels.size(); ++n) {
        Position p = Place(levels[n], 1, 1);
        auto boxes = BoxSquares(p.Board);
        if (boxes.empty() || p.PusherCol < 0)
            continue;
        for (int k = 0; k < 3; ++k) {
            int box = boxes[rng() % boxes.size()];
            int col = 0;
            int row = 0;
            PickTarget(rng, p, col, row, box);
            bool noCorners = rng() % 4 == 0;
            ExpectSameAsReference(reference, p, box, col, row, noCorners, "level " + std::to_string(n));
            std::string path;
            found += FindBoxPath(box % BoardCols, box / BoardCols, col, row, p.PusherCol, p.PusherRow,
                                 p.Board, noCorners, path) == 0;
            ++compared;
        }
    }
    // The comparison means little unless both outcomes occur often.
    EXPECT_GT(found, 300);
    EXPECT_GT(compared - found, 300);
}

TEST(FindBoxPath, MatchesReferenceOnRandomBoards)
{
    std::mt19937 rng(99);
    ReferenceSearch reference;
    int found = 0;
    int compared = 0;
    for (int round = 0; round < 3000; ++round) {
        Position p = RandomPosition(rng, 12, 10, 15 + static_cast<int>(rng() % 15), 8);
        auto boxes = BoxSquares(p.Board);
        if (boxes.empty() || p.PusherCol < 0)
            continue;
        int box = boxes[rng() % boxes.size()];
        int col = 0;
        int row = 0;
        PickTarget(rng, p, col, row, box);
        bool noCorners = rng() % 4 == 0;
        ExpectSameAsReference(reference, p, box, col, row, noCorners, "round " + std::to_string(round));
        std::string path;
        found += FindBoxPath(box % BoardCols, box / BoardCols, col, row, p.PusherCol, p.PusherRow, p.Board,
                             noCorners, path) == 0;
        ++compared;
    }
    EXPECT_GT(found, 300);
    EXPECT_GT(compared - found, 300);
}

TEST(FindBoxPath, MatchesReferenceOnAMazeWithRooms)
{
    // Big enough for long searches and walks, small enough for the slow reference.
    ReferenceSearch reference;
    std::mt19937 rng(5);
    auto rows = MazeRows(11);
    rows.resize(13);
    rows.back() = std::string(BoardCols, '#');
    for (int round = 0; round < 60; ++round) {
        auto level = rows;
        for (int b = 0; b < 6; ++b) {
            int r = 1 + static_cast<int>(rng() % 11);
            int c = 1 + static_cast<int>(rng() % 31);
            if (level[r][c] == ' ')
                level[r][c] = '$';
        }
        for (int tries = 0; tries < 100; ++tries) {
            int r = 1 + static_cast<int>(rng() % 11);
            int c = 1 + static_cast<int>(rng() % 31);
            if (level[r][c] == ' ') {
                level[r][c] = '@';
                break;
            }
        }
        Position p = Place(level);
        auto boxes = BoxSquares(p.Board);
        if (boxes.empty() || p.PusherCol < 0)
            continue;
        int col = 0;
        int row = 0;
        int box = boxes[rng() % boxes.size()];
        PickTarget(rng, p, col, row, box);
        ExpectSameAsReference(reference, p, box, col, row, false, "maze round " + std::to_string(round));
    }
}

TEST(FindBoxPath, MatchesReferenceWhereTheSearchRunsDeep)
{
    // In an open 18 x 18 room the depth-first search nests far more than 768 pushes deep; what it finds
    // that deep counts as hopeless, and the memo keeps that verdict for later, shallower visits.
    std::vector<std::string> rows(20, std::string(20, ' '));
    rows.front() = rows.back() = std::string(20, '#');
    for (auto& row : rows)
        row.front() = row.back() = '#';
    rows[2][2] = '$';
    rows[1][1] = '@';
    ReferenceSearch reference;
    ExpectSameAsReference(reference, Place(rows), Idx(2, 2), 10, 17, false, "open room");
}

// ---------------------------------------------------------------------------------------------------------
// Pusher distances: breadth-first against the depth-first relaxation

void ExpectSameDistances(ReferenceSearch& reference, const Position& p, int q, const std::string& where)
{
    int qCol = q % BoardCols;
    int qRow = q / BoardCols;
    reference.SetBoard(p.Board);
    reference.SetPusher(p.PusherCol, p.PusherRow);
    bool reached = reference.Reach(qCol, qRow);
    const auto& expected = reference.Distances();

    std::array<std::int32_t, BoardCells> full{};
    ComputePusherDistances(p.Board, qCol, qRow, p.PusherCol, p.PusherRow, false, full);
    ASSERT_TRUE(full == expected) << where;

    // Stopping at the pusher keeps the pusher's distance and every nearer one.
    std::array<std::int32_t, BoardCells> early{};
    ComputePusherDistances(p.Board, qCol, qRow, p.PusherCol, p.PusherRow, true, early);
    int pusher = Idx(p.PusherCol, p.PusherRow);
    ASSERT_EQ(early[pusher], expected[pusher]) << where;
    if (!reached)
        return;
    for (int i = 0; i < BoardCells; ++i) {
        if (expected[i] < expected[pusher]) {
            ASSERT_EQ(early[i], expected[i]) << where << " square " << i;
        }
    }
}

TEST(PusherDistances, BreadthFirstEqualsDepthFirstRelaxation)
{
    ReferenceSearch reference;
    std::mt19937 rng(31);
    int checked = 0;

    for (int round = 0; round < 150; ++round) {
        Position p = RandomPosition(rng, 33, 25, 10 + static_cast<int>(rng() % 25), 10);
        if (p.PusherCol < 0)
            continue;
        for (int k = 0; k < 4; ++k) {
            int q = static_cast<int>(rng() % BoardCells);
            ExpectSameDistances(reference, p, q, "random board " + std::to_string(round));
            ++checked;
        }
    }
    const auto& levels = Corpus();
    for (std::size_t n = 0; n < levels.size(); n += 5) {
        Position p = Place(levels[n], 1, 1);
        if (p.PusherCol < 0)
            continue;
        for (int k = 0; k < 4; ++k) {
            ExpectSameDistances(reference, p, static_cast<int>(rng() % BoardCells),
                                "level " + std::to_string(n));
            ++checked;
        }
    }
    // The big open board and a braided maze, from a handful of squares.
    Position open = Place(OpenBigRows());
    open.Board[Idx(16, 12)] = cell::Pusher;
    open.PusherCol = 16;
    open.PusherRow = 12;
    Position maze = Place(MazeRows(3));
    maze.Board[Idx(31, 23)] = cell::Pusher;
    maze.PusherCol = 31;
    maze.PusherRow = 23;
    for (int q : {Idx(1, 1), Idx(31, 23), Idx(16, 11), Idx(5, 20)}) {
        ExpectSameDistances(reference, open, q, "open board");
        ExpectSameDistances(reference, maze, q, "maze");
        checked += 2;
    }
    EXPECT_GT(checked, 500);
}

// ---------------------------------------------------------------------------------------------------------
// The biggest search on a small stack

struct StackRun {
    Position P;
    int Rc = -1;
    std::string Path;
};

void* RunSearch(void* arg)
{
    auto* run = static_cast<StackRun*>(arg);
    run->Rc = FindBoxPath(2, 2, 31, 23, run->P.PusherCol, run->P.PusherRow, run->P.Board, false, run->Path);
    return nullptr;
}

TEST(FindBoxPath, BigOpenBoardOnASmallStack)
{
    // Box next to one corner, target in the opposite one: the search visits nearly every state.
    StackRun run;
    run.P = Place(OpenBigRows());
    run.P.Board[Idx(2, 2)] = cell::Box;
    run.P.Board[Idx(1, 1)] = cell::Pusher;
    run.P.PusherCol = 1;
    run.P.PusherRow = 1;

    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 64 * 1024), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, RunSearch, &run), 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attr);

    ASSERT_EQ(run.Rc, 0);
    // East to the far wall, then south: as few pushes as the distance allows.
    EXPECT_EQ(CountPushes(run.Path), 29 + 21);
    int box = Idx(2, 2);
    ASSERT_TRUE(ReplayPath(run.P, run.Path, box)) << run.Path;
    EXPECT_EQ(box, Idx(31, 23));

    std::string again;
    EXPECT_EQ(FindBoxPath(2, 2, 31, 23, 1, 1, run.P.Board, false, again), 0);
    EXPECT_EQ(again, run.Path);
}

} // namespace
} // namespace quaderon
