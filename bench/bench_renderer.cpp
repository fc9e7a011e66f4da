// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/board_preparation.h"
#include "core/game.h"
#include "core/move_engine.h"
#include "core/null_frontend.h"
#include "core/path_finding.h"
#include "levels/level_parser.h"
#include "levels/level_text.h"
#include "view/board_renderer.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include "big_maze.h"

void QuaderonInitResources();

namespace quaderon {
namespace {

// Forwards the model's drawing to the renderer, as the main window does.
class RenderingFrontend : public NullFrontend {
public:
    BoardRenderer* Renderer = nullptr;
    void DrawSquare(int c, int r) override { Renderer->DrawSquare(c, r); }
    void DrawBox(int c, int r) override { Renderer->DrawBox(c, r); }
    void DrawPusher(int c, int r) override { Renderer->DrawPusher(c, r); }
    void DrawBoard() override { Renderer->DrawBoard(); }
};

// A big board: a wall border, open floor, boxes on every fourth square of every fourth row.
void SetUpBigLevel(Game& game)
{
    game.SizeMode = 0;
    game.MaxCol = 32;
    game.MaxRow = 24;
    game.Board.fill(cell::Wall);
    for (int r = 1; r < 24; ++r)
        for (int c = 1; c < 32; ++c)
            game.Board[ClassicShape.Idx(c, r)] =
                (r % 4 == 2 && c % 4 == 2) ? cell::Box : (c % 7 == 3 ? cell::Goal : cell::Floor);
    game.Board[ClassicShape.Idx(1, 1)] = cell::Pusher;
    game.OddWidth = 1;
    game.OddHeight = 1;
}

// A normal-size board of 19 x 17 squares, walls round open floor with a box on every third square.
void SetUpNormalLevel(Game& game)
{
    game.SizeMode = 5;
    game.MaxCol = 18;
    game.MaxRow = 16;
    game.Board.fill(cell::Outer);
    for (int r = 0; r <= 16; ++r)
        for (int c = 0; c <= 18; ++c)
            game.Board[ClassicShape.Idx(c, r)] = (r == 0 || c == 0 || r == 16 || c == 18) ? cell::Wall
                                                 : (r * c) % 3 == 0                       ? cell::Box
                                                 : c % 5 == 2                             ? cell::Goal
                                                                                          : cell::Floor;
    game.Board[ClassicShape.Idx(1, 1)] = cell::Pusher;
    game.OddWidth = 1;
    game.OddHeight = 1;
}

struct Fixture {
    RenderingFrontend ui;
    Game game{ui};
    BoardRenderer renderer{game, ScreenClass::Large};
    Fixture()
    {
        ui.Renderer = &renderer;
        QuaderonInitResources();
        renderer.SetTileSheet(QImage(":/images/tiles.png"));
        renderer.SetTileSheet(QImage(":/images/tiles_2x.png"), 2);
        renderer.SetTileSheet(QImage(":/images/tiles_3x.png"), 3);
        renderer.SetBackground(QImage(":/images/background.png"), false);
        SetUpBigLevel(game);
        PrepareBoardForDrawing(game);
        game.BoardPrepared = true;
        renderer.UpdateBoardGeometry();
    }
};

void BM_FullRedrawBigBoard(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        f.renderer.DrawBoard();
        benchmark::DoNotOptimize(f.renderer.Image().constBits());
    }
}
BENCHMARK(BM_FullRedrawBigBoard)->Unit(benchmark::kMicrosecond);

void BM_StepWithItsRedraw(benchmark::State& state)
{
    Fixture f;
    f.renderer.DrawBoard();
    bool right = true;
    for (auto _ : state) {
        // Walk along the first row and back: each step draws its squares.
        if (f.game.PusherCol == 31)
            right = false;
        else if (f.game.PusherCol == 1)
            right = true;
        Step(f.game, right ? 'r' : 'l');
    }
}
BENCHMARK(BM_StepWithItsRedraw)->Unit(benchmark::kMicrosecond);

// The largest board, a 128 x 128 maze with 40 boxes, fitted to a 1200 x 900 board image: one step and the
// squares it draws, walking along the top corridor and back; and a step that scrolls the zoomed board.
void BM_BigMazeStepWithItsRedraw(benchmark::State& state)
{
    Fixture f;
    f.game.FileLines = SplitLines(bench::BigMazeText());
    f.game.ScreenFileMode = 1;
    ReadLevel(f.game, 1);
    PlaceLevelRows(f.game);
    StartFileLevel(f.game);
    f.renderer.SetFitArea(QSize(1200, 900), 1.0);
    f.renderer.SetZoom(static_cast<int>(state.range(0)));
    f.renderer.DrawBoard();
    // A walk of 60 steps from the pusher, there and back again, one step each time.
    const BoardShape& shape = f.game.Shape;
    ComputeReachMap(f.game);
    std::string there;
    for (int i = 0; i < shape.Cells() && there.size() != 60; ++i)
        if (f.game.ReachMap[static_cast<std::size_t>(i)] == 60)
            there = TraceWalkPath(f.game, shape.Col(i), shape.Row(i));
    std::string back(there.rbegin(), there.rend());
    for (char& letter : back)
        letter = letter == 'l' ? 'r' : letter == 'r' ? 'l' : letter == 'u' ? 'd' : 'u';
    const std::string walk = there + back;
    if (walk.empty()) {
        state.SkipWithError("no square 60 steps from the pusher");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        Step(f.game, walk[next]);
        next = (next + 1) % walk.size();
        if (f.renderer.FollowSquare(f.game.PusherCol, f.game.PusherRow))
            f.renderer.DrawBoard();
    }
    state.counters["square"] = f.renderer.Geometry().W;
    state.counters["moves"] = f.game.MoveCount;
}
BENCHMARK(BM_BigMazeStepWithItsRedraw)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// A board fitted to a maximized 3840 x 2160 window (less menu, tool bar and status row): a full redraw.
// Argument: 0 the big board (33 x 25), 5 the normal one (19 x 17).
void BM_FullRedrawScaledBoard4K(benchmark::State& state)
{
    Fixture f;
    if (state.range(0) != 0) {
        SetUpNormalLevel(f.game);
        PrepareBoardForDrawing(f.game);
    }
    f.renderer.SetFitArea(QSize(3840 - 80, 2160 - 60), 1.0);
    for (auto _ : state) {
        f.renderer.DrawBoard();
        benchmark::DoNotOptimize(f.renderer.Image().constBits());
    }
    state.counters["square"] = f.renderer.Geometry().W;
}
BENCHMARK(BM_FullRedrawScaledBoard4K)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

// Resizing the window: a new square size cuts and scales the pictures anew, then the board is redrawn.
void BM_ResizeScaledBoard4K(benchmark::State& state)
{
    Fixture f;
    int grow = 0;
    for (auto _ : state) {
        f.renderer.SetFitArea(QSize(3700 + grow, 2000 + grow), 1.0);
        f.renderer.DrawBoard();
        grow = (grow + 17) % 100;
        benchmark::DoNotOptimize(f.renderer.Image().constBits());
    }
}
BENCHMARK(BM_ResizeScaledBoard4K)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quaderon

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the go-to dialog benchmark needs widgets
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
