#pragma once

#include "core/frontend.h"
#include "core/game.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <memory>

namespace quaderon {
class BoardView;

// The main window: owns the game and is its frontend.
class MainWindow : public QMainWindow, public Frontend {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    Game& GameState() { return *game_; }

    // Frontend
    void DrawSquare(int col, int row) override;
    void DrawBox(int col, int row) override;
    void DrawPusher(int col, int row) override;
    void DrawBoxTag(int col, int row) override;
    void DrawGoalTag(int col, int row) override;
    void DrawSelectionMarker() override;
    void EraseSelectionMarker() override;
    void DrawBoard() override;
    void RefreshBoard() override;
    void ShowAnimationFrame() override {}
    void UpdateBoardGeometry() override;
    void SetMoveCounter(const std::string& text) override;
    void SetPushCounter(const std::string& text) override;
    void SetLevelPanel(const std::string& text) override;
    void SetCaption(const std::string& text) override;
    void RefreshRecordsPanel() override {}
    void CommandsChanged() override {}
    void ShowSolvedDisplay() override;
    int ShowMessageDialog(const std::string& text) override;
    int AskDialog(const std::string& text, const std::string& yes, const std::string& no,
                  const std::string& cancel, const std::string& title) override;
    std::string LoadText(int baseId) override;
    void PlayWaveResource(const std::string&) override {}
    void ProcessEvents() override;
    void StartStepPacing() override;
    void WaitStepPacing() override;
    std::int64_t NowMs() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SquareChanged(int col, int row);

    std::unique_ptr<Game> game_;
    BoardView* board_ = nullptr;
    QLabel* movesPanel_ = nullptr;
    QLabel* pushesPanel_ = nullptr;
    QLabel* levelPanel_ = nullptr;
    QTimer tmrDelay_;
    QElapsedTimer clock_;
};

} // namespace quaderon
