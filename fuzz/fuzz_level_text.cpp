// Feeds arbitrary bytes to the level text reader as the text of a level file.
#include "core/frontend.h"
#include "core/game.h"
#include "levels/level_text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

class NullFrontend : public quaderon::Frontend {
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
    void ProcessEvents() override {}
    void StartStepPacing() override {}
    void WaitStepPacing() override {}
    std::int64_t NowMs() override { return 0; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NullFrontend ui;
    quaderon::Game game{ui};
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first byte chooses the options the reader consults.
    if (!text.empty()) {
        const auto options = static_cast<std::uint8_t>(text.front());
        text.remove_prefix(1);
        game.Commands.SetChecked("mnuWarn", options & 1);
        game.Anzeigeart = options & 2 ? 1 : 0;
        game.NumberedLevels = options & 4 ? 1 : 0;
        game.ClipboardLevel = options & 8 ? 1 : 0;
        game.ScreenFileMode = options & 16 ? 1 : 0;
    }
    game.FileLines = quaderon::SplitLines(text);
    game.CurrentLevelFile = "/levels/fuzz.txt";

    quaderon::ReadLevel(game, 1);
    quaderon::PlaceLevelRows(game);
    quaderon::StartFileLevel(game);
    quaderon::ReadLevel(game, 2);
    quaderon::PlaceLevelRows(game);
    quaderon::StartFileLevel(game);
    return 0;
}
