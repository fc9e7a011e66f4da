// Clipboard text as levels and as moves.
#include "core/game.h"
#include "core/null_frontend.h"
#include "fuzz_input.h"
#include "levels/builtin_levels.h"
#include "levels/clipboard_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(quaderon::fuzz::Bytes(data, size));
    {
        quaderon::NullFrontend ui;
        quaderon::Game game{ui};
        quaderon::StartBuiltInLevel(game, 1);
        quaderon::ImportFromClipboard(game, text);
    }
    {
        quaderon::NullFrontend ui;
        quaderon::Game game{ui};
        quaderon::StartBuiltInLevel(game, 3);
        quaderon::ImportMovesFromClipboard(game, text);
    }
    return 0;
}
