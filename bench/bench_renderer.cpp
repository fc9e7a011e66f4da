#include "core/board_preparation.h"
#include "core/game.h"
#include "core/move_engine.h"
#include "core/null_frontend.h"
#include "view/board_renderer.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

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
            game.Board[Idx(c, r)] =
                (r % 4 == 2 && c % 4 == 2) ? cell::Box : (c % 7 == 3 ? cell::Goal : cell::Floor);
    game.Board[Idx(1, 1)] = cell::Pusher;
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

} // namespace
} // namespace quaderon

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
