// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Clipboard text as levels and as moves.
#include "core/game.h"
#include "core/null_frontend.h"
#include "fuzz_input.h"
#include "levels/builtin_levels.h"
#include "levels/clipboard_input.h"

namespace {

// A move import plays every letter as a step, up to millions of them from a short run-length text; in the
// game the player ends a long one with a key press. This player presses a key after a while, so one input
// stays well inside the fuzzer's time limit under the sanitizers.
class PatientPlayer : public quaderon::NullFrontend {
public:
    static constexpr int StepsBeforeKeyPress = 100'000;
    quaderon::Game* Playing = nullptr;

    void ProcessEvents() override
    {
        if (Playing && ++pumped_ == StepsBeforeKeyPress)
            quaderon::NoteUserActivity(*Playing); // what every key press does first
    }

private:
    int pumped_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(quaderon::fuzz::Bytes(data, size));
    {
        PatientPlayer ui;
        quaderon::Game game{ui};
        ui.Playing = &game;
        quaderon::StartBuiltInLevel(game, 1);
        quaderon::ImportFromClipboard(game, text);
    }
    {
        PatientPlayer ui;
        quaderon::Game game{ui};
        ui.Playing = &game;
        quaderon::StartBuiltInLevel(game, 3);
        quaderon::ImportMovesFromClipboard(game, text);
    }
    return 0;
}
