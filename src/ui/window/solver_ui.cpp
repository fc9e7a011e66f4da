// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/window/solver_ui.h"

#include "core/orientation.h"

#include "core/assistance.h"
#include "core/game.h"
#include "core/move_engine.h"

#include <QFontMetrics>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>
#include <cctype>

namespace quaderon {

SolverUi::SolverUi(QWidget* window, Game& game, std::function<void(const QString&, bool)> note)
    : window_(window), game_(game), note_(std::move(note))
{
    poll_.setInterval(100);
    connect(&poll_, &QTimer::timeout, this, &SolverUi::Poll);
}

SolverUi::~SolverUi()
{
    Cancel();
}

QString SolverUi::Text(int baseId) const
{
    return QString::fromStdString(game_.Ui().LoadText(baseId));
}

void SolverUi::Cancel()
{
    cancel_ = true;
    if (worker_.joinable())
        worker_.join();
    poll_.stop();
    if (progress_) {
        progress_->hide();
        progress_->deleteLater();
        progress_ = nullptr;
    }
}

void SolverUi::Hint()
{
    if (Busy())
        return;
    const bool samePosition =
        !hintSteps_.empty() && hintMoves_ == game_.MoveCount && hintBoard_ == game_.Board;
    if (samePosition && !game_.SolvedState && !game_.EditMode && !game_.ReplayMode) {
        // The second press makes the walk and the push that were shown.
        const std::string steps = hintSteps_;
        hintSteps_.clear();
        ClearSelectedBox(game_);
        // These steps are the hint's, not the player's own.
        game_.Origins.HintRunning = 1;
        for (char letter : steps) {
            const auto before = game_.MoveCount;
            Step(game_, static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
            if (game_.MoveCount == before || game_.SolvedState)
                break;
        }
        game_.Origins.HintRunning = 0;
        return;
    }
    if (!game_.SolvedState && !game_.EditMode && !game_.ReplayMode) {
        const std::string next = NextPushOfPlan();
        if (!next.empty()) {
            NoteUserActivity(game_);
            ShowHint(next);
            return;
        }
    }
    Start(Purpose::Hint);
}

std::string SolverUi::NextPushOfPlan() const
{
    if (plan_.empty() || planOrientation_ != game_.Orientation || planLevel_ != game_.StartBoard)
        return {};
    const std::string line =
        game_.MoveHistory.substr(0, static_cast<std::size_t>(std::max(0, game_.MoveCount)));
    if (line.size() < planLine_.size() || line.compare(0, planLine_.size(), planLine_) != 0 ||
        line.size() - planLine_.size() >= plan_.size())
        return {};
    // The moves made since the plan began must be its own first steps, as the line of play keeps them.
    const std::size_t made = line.size() - planLine_.size();
    for (std::size_t i = 0; i < made; ++i)
        if (std::tolower(static_cast<unsigned char>(line[planLine_.size() + i])) !=
            std::tolower(static_cast<unsigned char>(MapLetter(game_.Orientation, plan_[i]))))
            return {};
    return FirstPush(plan_.substr(made));
}

void SolverUi::Solve()
{
    if (!Busy())
        Start(Purpose::Solve);
}

void SolverUi::Start(Purpose purpose)
{
    if (game_.SolvedState || game_.EditMode || game_.ReplayMode)
        return;
    NoteUserActivity(game_);
    hintSteps_.clear();
    purpose_ = purpose;
    searchedBoard_ = game_.Board;
    searchedMoves_ = game_.MoveCount;
    cancel_ = false;
    done_ = false;
    expanded_ = 0;

    progress_ = new QProgressDialog(Text(404), Text(415), 0, 0, window_);
    // The level's caption is too long for a small dialog's title bar: the program and what it does.
    const QString title =
        QStringLiteral("Quaderon - ") + Text(purpose == Purpose::Hint ? 400 : 401).section(':', 0, 0);
    progress_->setWindowTitle(title);
    // The window manager writes the title in a bold font beside the icon and the frame's buttons; the
    // dialog's own contents are narrower than that, and the title would be cut short.
    QFont bold = progress_->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    progress_->setMinimumWidth(metrics.horizontalAdvance(title) + 12 * metrics.height());
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(0);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    connect(progress_, &QProgressDialog::canceled, this, [this] { cancel_ = true; });
    progress_->show();

    SolverOptions options;
    options.Seconds = Budget;
    options.MemoryBytes = MemoryBytes;
    options.Cancel = &cancel_;
    options.Progress = [this](const SolverProgress& p) { expanded_ = p.Expanded; };
    const Puzzle puzzle = PuzzleFromGame(game_);
    worker_ = std::thread([this, puzzle, options] {
        result_ = quaderon::Solve(puzzle, options);
        done_ = true;
    });
    poll_.start();
}

void SolverUi::Poll()
{
    if (progress_)
        progress_->setLabelText(Text(404) + "\n" + Text(416) + " " + QString::number(expanded_.load()));
    if (done_)
        Finish();
}

void SolverUi::Finish()
{
    poll_.stop();
    if (worker_.joinable())
        worker_.join();
    if (progress_) {
        progress_->hide();
        progress_->deleteLater();
        progress_ = nullptr;
    }
    // The dialog kept the player out, but a position that changed anyway gets no stale answer.
    if (game_.Board != searchedBoard_ || game_.MoveCount != searchedMoves_ || game_.SolvedState)
        return;
    switch (result_.Outcome) {
    case SolveOutcome::Solved:
        plan_ = result_.Solution;
        planLine_ = game_.MoveHistory.substr(0, static_cast<std::size_t>(std::max(0, game_.MoveCount)));
        planLevel_ = game_.StartBoard;
        planOrientation_ = game_.Orientation;
        if (purpose_ == Purpose::Hint) {
            ShowHint(FirstPush(result_.Solution));
        } else {
            LoadSolutionAsRedo(game_, result_.Solution);
            note_(Text(result_.FewestPushes ? 410 : 411) + ": " +
                      QString::fromStdString(std::to_string(result_.Moves) + CountWord(game_, 903) + ", " +
                                             std::to_string(result_.Pushes) + CountWord(game_, 905)) +
                      " - " + Text(412),
                  false);
        }
        break;
    case SolveOutcome::Unsolvable: note_(Text(414), game_.MoveCount > 0); break;
    case SolveOutcome::Cancelled: break;
    case SolveOutcome::OutOfMemory: note_(Text(692), false); break;
    default: note_(Text(413), false); break;
    }
}

void SolverUi::ShowHint(const std::string& steps)
{
    if (steps.empty())
        return;
    // The box the push moves: where the pusher stands after the walk, one square on.
    int col = game_.PusherCol, row = game_.PusherRow;
    for (char letter : steps) {
        switch (std::tolower(static_cast<unsigned char>(letter))) {
        case 'l': --col; break;
        case 'r': ++col; break;
        case 'u': --row; break;
        case 'd': ++row; break;
        default: break;
        }
    }
    hintSteps_ = steps;
    hintBoard_ = game_.Board;
    hintMoves_ = game_.MoveCount;
    game_.SelectedBox.Active = 1;
    game_.SelectedBox.Col = col;
    game_.SelectedBox.Row = row;
    game_.BoxPathStartCol = col;
    game_.BoxPathStartRow = row;
    game_.Ui().DrawSelectionMarker();
    game_.Ui().RefreshBoard();
    note_(Text(409), false);
}

} // namespace quaderon
