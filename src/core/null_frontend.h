// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/frontend.h"

#include <string>

namespace quaderon {

// A frontend that draws nothing, shows nothing and keeps no time: the model alone, for benchmarks and
// fuzzing.
class NullFrontend : public Frontend {
public:
    void DrawSquare(int, int) override {}
    void DrawBox(int, int) override {}
    void DrawPusher(int, int) override {}
    void DrawBoxTag(int, int) override {}
    void DrawGoalTag(int, int) override {}
    void DrawSelectionMarker() override {}
    void EraseSelectionMarker() override {}
    void DrawBoard() override {}
    void RefreshBoard() override {}
    void ShowAnimationFrame() override {}
    void UpdateBoardGeometry() override {}
    void SetMoveCounter(const std::string&) override {}
    void SetPushCounter(const std::string&) override {}
    void SetLevelPanel(const std::string&) override {}
    void SetCaption(const std::string&) override {}
    void RefreshRecordsPanel() override {}
    void CommandsChanged() override {}
    void ShowSolvedDisplay() override {}
    int ShowMessageDialog(const std::string&) override { return 1; }
    int AskDialog(const std::string&, const std::string&, const std::string&, const std::string&,
                  const std::string&) override
    {
        return 1;
    }
    std::string LoadText(int baseId) override { return "text " + std::to_string(baseId); }
    void PlayWaveResource(const std::string&) override {}
    bool StartStepPacing() override { return false; }
    std::int64_t NowMs() override { return 0; }
};

} // namespace quaderon
