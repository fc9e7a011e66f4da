// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/frontend.h"

#include <map>
#include <string>
#include <vector>

namespace quaderon::testing {

// Records every call as one line ("DrawSquare 3 4") and answers dialogs from a queue. It keeps no time
// unless told to: then a paced step waits, as in the window, until the test ends the pacing
// (EndStepPacing), and input the test makes meanwhile arrives during the pause.
class FakeFrontend : public Frontend {
public:
    std::vector<std::string> Calls;
    std::vector<std::string> Messages;
    std::vector<int> DialogAnswers; // taken from the front; 1 when empty
    std::string MoveCounter, PushCounter, LevelPanel, Caption;
    std::map<int, std::string> Texts;
    std::int64_t Now = 1000000;
    bool KeepsTime = false;

    FakeFrontend();

    void ClearCalls() { Calls.clear(); }
    int CountCalls(const std::string& prefix) const;

    void DrawSquare(int col, int row) override { Log("DrawSquare", col, row); }
    void DrawBox(int col, int row) override { Log("DrawBox", col, row); }
    void DrawPusher(int col, int row) override { Log("DrawPusher", col, row); }
    void DrawBoxTag(int col, int row) override { Log("DrawBoxTag", col, row); }
    void DrawGoalTag(int col, int row) override { Log("DrawGoalTag", col, row); }
    void DrawSelectionMarker() override { Calls.push_back("DrawSelectionMarker"); }
    void EraseSelectionMarker() override { Calls.push_back("EraseSelectionMarker"); }
    void DrawBoard() override { Calls.push_back("DrawBoard"); }
    void RefreshBoard() override { Calls.push_back("RefreshBoard"); }
    void ShowAnimationFrame() override { Calls.push_back("ShowAnimationFrame"); }
    void UpdateBoardGeometry() override { Calls.push_back("UpdateBoardGeometry"); }

    void SetMoveCounter(const std::string& text) override { MoveCounter = text; }
    void SetPushCounter(const std::string& text) override { PushCounter = text; }
    void SetLevelPanel(const std::string& text) override { LevelPanel = text; }
    void SetCaption(const std::string& text) override { Caption = text; }
    void RefreshRecordsPanel() override { Calls.push_back("RefreshRecordsPanel"); }
    void CommandsChanged() override {}
    void ShowSolvedDisplay() override { Calls.push_back("ShowSolvedDisplay"); }
    void ShowDeadlockWarning(const std::string& text) override { Calls.push_back("DeadlockWarning " + text); }

    int ShowMessageDialog(const std::string& text) override;
    int AskDialog(const std::string& text, const std::string&, const std::string&, const std::string&,
                  const std::string&) override;
    std::string LoadText(int baseId) override;
    void PlayWaveResource(const std::string& name) override { Calls.push_back("Sound " + name); }

    bool StartStepPacing() override
    {
        Calls.push_back("StartStepPacing");
        return KeepsTime;
    }
    std::int64_t NowMs() override { return Now; }

private:
    void Log(const char* what, int col, int row);
};

// A fake frontend that keeps the error boxes apart from the program's own messages, and keeps the last
// records line.
class ErrorFrontend : public FakeFrontend {
public:
    std::vector<std::string> Errors;
    std::string RecordLine;

    void ShowErrorBox(const std::string& text) override { Errors.push_back(text); }
    void SetRecordLine(const std::string& text) override { RecordLine = text; }
};

} // namespace quaderon::testing
