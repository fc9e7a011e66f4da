// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Clipboard text as levels and as moves.
#include "core/game.h"
#include "core/null_frontend.h"
#include "core/paced_play.h"
#include "fuzz_input.h"
#include "levels/builtin_levels.h"
#include "levels/clipboard_input.h"

namespace {

// A move import plays every letter as a step, up to millions of them from a short run-length text; in the
// game the player ends a long one with a key press. This player keeps time: the pacing ends a while, then a
// key is pressed, so one input stays well inside the fuzzer's time limit under the sanitizers.
class PatientPlayer : public quaderon::NullFrontend {
public:
    static constexpr int StepsBeforeKeyPress = 100'000;
    bool StartStepPacing() override { return true; }
};

void PlayUntilKeyPress(quaderon::Game& game)
{
    for (int i = 0; i < PatientPlayer::StepsBeforeKeyPress && quaderon::EndStepPacing(game); ++i) {
    }
    quaderon::NoteUserActivity(game); // what every key press does first
    quaderon::EndStepPacing(game);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(quaderon::fuzz::Bytes(data, size));
    {
        PatientPlayer ui;
        quaderon::Game game{ui};
        quaderon::StartBuiltInLevel(game, 1);
        quaderon::ImportFromClipboard(game, text);
        PlayUntilKeyPress(game);
    }
    {
        PatientPlayer ui;
        quaderon::Game game{ui};
        quaderon::StartBuiltInLevel(game, 3);
        quaderon::ImportMovesFromClipboard(game, text);
        PlayUntilKeyPress(game);
    }
    return 0;
}
