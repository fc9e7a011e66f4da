// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/board.h"
#include "solver/solver.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class QProgressDialog;
class QWidget;

namespace quaderon {
class Game;

// Hint and Solve: the solver runs on a thread of its own while a progress dialog (with Cancel) keeps the
// window responsive; the result is applied on the window's thread.
class SolverUi : public QObject {
    Q_OBJECT
public:
    // note(text, offerUndo) shows a line in the status row.
    SolverUi(QWidget* window, Game& game, std::function<void(const QString&, bool)> note);
    ~SolverUi() override;

    // First press: search and mark the box pushed next. Second press on the same position: make the push.
    void Hint();
    // Search and put the solution into the redo line.
    void Solve();
    bool Busy() const { return worker_.joinable(); }
    // Stops a running search and waits for its thread.
    void Cancel();
    // Seconds a search may take.
    double Budget = 60.0;
    // Memory its position table may take.
    std::size_t MemoryBytes = SolverOptions{}.MemoryBytes;

private:
    enum class Purpose { Hint, Solve };
    void Start(Purpose purpose);
    void Poll();
    void Finish();
    void ShowHint(const std::string& steps);
    QString Text(int baseId) const;

    QWidget* window_;
    Game& game_;
    std::function<void(const QString&, bool)> note_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    std::atomic<long> expanded_{0};
    SolverResult result_;
    Purpose purpose_ = Purpose::Hint;
    QProgressDialog* progress_ = nullptr;
    QTimer poll_;
    BoardMap searchedBoard_{};
    std::int32_t searchedMoves_ = -1;
    // The last solution found and where it starts: the level's start, its orientation and the moves made.
    // While the player's line of play follows it, the next hint comes from it at once.
    std::string plan_;
    std::string planLine_;
    BoardMap planLevel_{};
    std::uint8_t planOrientation_ = 0;
    std::string NextPushOfPlan() const;
    // The hint shown and the position it belongs to.
    std::string hintSteps_;
    BoardMap hintBoard_{};
    std::int32_t hintMoves_ = -1;
};

} // namespace quaderon
