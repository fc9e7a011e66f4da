// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/replay.h"

#include "core/game.h"
#include "core/move_engine.h"
#include "core/orientation.h"
#include "core/undo.h"
#include "levels/file_solutions.h"
#include "levels/history.h"
#include "levels/navigation.h"

#include <cctype>

namespace quaderon {

namespace {

// Tool buttons that make no sense while a solution is shown.
constexpr Control ReplayHiddenTools[] = {
    Control::tbnNxtLvl,     Control::tbnPrvLvl,  Control::tbnNextUnsolved, Control::tbnPrevUnsolved,
    Control::tbnToStandard, Control::tbnGotoLvl, Control::tbnLoadLvl,      Control::tbnRestartLvl,
    Control::tbnPlayback,   Control::tbnInfo,    Control::tbnEdit,         Control::tbnSetBmk,
    Control::tbnGotoBmk,    Control::tbnUndo,    Control::tbnUndoMany,     Control::tbnRedo,
    Control::tbnRedoMany,   Control::tbnEMail};

bool IsStepLetter(char c)
{
    return std::string_view("lurdLURD").find(c) != std::string_view::npos;
}

} // namespace

Replay::Replay(Game& game, ReplayView& view, std::filesystem::path programFolder)
    : game_(game), view_(view), folder_(std::move(programFolder))
{
}

bool Replay::Active() const
{
    return game_.ReplayMode != 0;
}

void Replay::Show()
{
    view_.ShowTransport(transport_);
}

void Replay::SetReplayLayout(bool on)
{
    CommandTable& c = game_.Commands;
    for (auto name : ReplayHiddenTools)
        c.SetVisible(name, !on);
    if (!on)
        c.SetVisible(Control::tbnEMail, EMailButton);
    c.SetVisible(Control::tbnCancel, on);
    c.SetEnabled(Control::tbnCancel, on);
    for (auto name : {Control::mnuDatei, Control::mnuSetup})
        c.SetEnabled(name, !on);
    for (auto name : {Control::pmnOrig, Control::pmnMirror, Control::pmnUpsideDown, Control::pmnTurn})
        c.SetEnabled(name, !on);
    game_.Ui().CommandsChanged();
}

bool Replay::Ready()
{
    NoteUserActivity(game_);
    ClearSelectedBox(game_);
    if (NoReplay || game_.ReplayMode || game_.EditMode || game_.SolvedState)
        return false;
    game_.Ui().SetCoordinates("---");
    return true;
}

bool Replay::Start()
{
    if (!Ready())
        return false;

    const int level = game_.LevelNumber;
    byMoves_.clear();
    byPushes_.clear();
    if (level >= 1) {
        byMoves_ = ReadStoredSolution(game_, folder_, level, SolutionCategory::ByMoves);
        byPushes_ = byMoves_.empty() ? std::string()
                                     : ReadStoredSolution(game_, folder_, level, SolutionCategory::ByPushes);
    } else if (!game_.ClipboardLevel && !game_.CustomLevel && game_.ExtScores[0] > 0) {
        // A level from a file: its own history, the solutions checked against the level.
        LevelRecord record;
        std::string error;
        const XhtRead read = ReadCurrentLevelRecord(game_, folder_, record, error);
        if (read == XhtRead::Failed)
            game_.Ui().ShowErrorBox(error);
        byMoves_ = record.ByMoves;
        byPushes_ = record.ByPushes.empty() ? record.ByMoves : record.ByPushes;
    } else {
        // Not solved by the player yet: the solution the level file carries, if one works.
        return TakeFileSolution() && Begin(true);
    }
    return Begin(false);
}

bool Replay::StartFileSolution()
{
    return Ready() && TakeFileSolution() && Begin(true);
}

bool Replay::TakeFileSolution()
{
    const FileSolution* byMoves = BestFileSolution(game_, false);
    const FileSolution* byPushes = BestFileSolution(game_, true);
    if (!byMoves || !byPushes)
        return false;
    byMoves_ = byMoves->Moves;
    byPushes_ = byPushes->Moves;
    return true;
}

bool Replay::Begin(bool fromFile)
{
    if (byMoves_.empty() || byPushes_.empty())
        return false; // nothing stored: the game stays as it is
    fromFile_ = fromFile;
    SetReplayLayout(true);
    text_ = byMoves_;
    showsPushes_ = false;

    // Keep the game to put it back at the exit; the clock stops meanwhile.
    game_.ClockElapsedMs = game_.Ui().NowMs() - game_.LevelStartMs;
    game_.ClockRunning = 0;
    game_.SavedBoard = game_.Board;
    game_.SavedBoxTags = game_.BoxTags;
    game_.SavedGoalTags = game_.GoalTags;
    savedHistory_ = game_.MoveHistory;
    savedMoveCount_ = game_.MoveCount;
    savedPushCount_ = game_.PushCount;
    game_.ReplayMode = 1;
    game_.TouchedSquares.fill(0);

    RestartLevel(game_);

    CommandTable& c = game_.Commands;
    for (auto name : {Control::mnuLevel, Control::mnuEditor, Control::mnuZugRueck, Control::mnuDiskLaden,
                      Control::mnuStellungSave, Control::mnuStellungOpen, Control::mnuExportLvl})
        c.SetEnabled(name, false);
    game_.Ui().CommandsChanged();
    transport_ = TransportState{};
    transport_.PanelVisible = true;
    transport_.TakeoverEnabled = !fromFile_;
    Show();
    view_.ShowReplayCategory(game_.Ui().LoadText(903));
    return true;
}

void Replay::Stopped()
{
    transport_.StartVisible = true;
    transport_.BackPlayVisible = true;
    transport_.StopVisible = false;
    transport_.TimerOn = false;
    transport_.Focus = "bbtStart";
    Show();
}

void Replay::Tick()
{
    if (!Active())
        return;
    if (backward_) {
        if (game_.MoveCount >= 1 && game_.MoveCount <= static_cast<std::int32_t>(text_.size())) {
            UndoStep(game_, text_[static_cast<std::size_t>(game_.MoveCount - 1)]);
        } else {
            backward_ = false;
            Stopped();
        }
        return;
    }
    if (game_.MoveCount >= 0 && game_.MoveCount < static_cast<std::int32_t>(text_.size())) {
        const char letter = text_[static_cast<std::size_t>(game_.MoveCount)];
        if (IsStepLetter(letter)) {
            const char onScreen = MapLetter(game_.Orientation, letter);
            const std::int32_t before = game_.MoveCount;
            Step(game_, static_cast<char>(std::tolower(static_cast<unsigned char>(onScreen))));
            if (game_.MoveCount == before)
                Stopped(); // the stored letters do not fit this level: stop rather than stall
        } else {
            // "*" (and anything foreign) takes no step but counts.
            ++game_.MoveCount;
        }
        return;
    }
    Stopped();
}

void Replay::PlayForward(bool fast)
{
    game_.TouchedSquares.fill(0);
    backward_ = false;
    transport_.StopAtBackPlay = false;
    transport_.StopVisible = true;
    transport_.BackPlayVisible = true;
    transport_.StartVisible = false;
    transport_.Focus = "bbtStop";
    transport_.IntervalMs = fast ? 20 : 150;
    transport_.TimerOn = true;
    Show();
}

void Replay::Pause()
{
    Stopped();
}

void Replay::PlayBackward()
{
    transport_.StopAtBackPlay = true;
    transport_.StartVisible = true;
    transport_.StopVisible = true;
    transport_.BackPlayVisible = false;
    transport_.Focus = "bbtStop";
    backward_ = true;
    transport_.IntervalMs = 150;
    transport_.TimerOn = true;
    Show();
}

void Replay::SingleStep()
{
    Stopped();
    backward_ = false;
    Tick();
}

void Replay::SingleStepBack()
{
    Stopped();
    if (game_.MoveCount > 0 && game_.MoveCount <= static_cast<std::int32_t>(text_.size()))
        UndoStep(game_, text_[static_cast<std::size_t>(game_.MoveCount - 1)]);
}

void Replay::ToStart()
{
    Stopped();
    RestartLevel(game_);
}

void Replay::SwitchCategory()
{
    if (!Active())
        return;
    ToStart();
    showsPushes_ = !showsPushes_;
    view_.ShowReplayCategory(game_.Ui().LoadText(showsPushes_ ? 905 : 903));
    text_ = showsPushes_ ? byPushes_ : byMoves_;
}

void Replay::Exit(ReplayExit how)
{
    if (!Active())
        return;
    transport_ = TransportState{};
    backward_ = false;
    Show();
    game_.ReplayMode = 0;

    if (how == ReplayExit::Eject) {
        RestartLevel(game_);
        game_.Board = game_.SavedBoard;
        game_.MoveHistory = savedHistory_;
        game_.MoveCount = savedMoveCount_;
        game_.PushCount = savedPushCount_;
        game_.BoxTags = game_.SavedBoxTags;
        game_.GoalTags = game_.SavedGoalTags;
        ShowCounters(game_);
    }
    RedrawWholeBoard(game_);
    // The clock goes on from where the replay stopped it.
    game_.LevelStartMs = game_.Ui().NowMs() - game_.ClockElapsedMs;

    CommandTable& c = game_.Commands;
    for (auto name : {Control::mnuLevel, Control::mnuEditor, Control::mnuZugRueck, Control::mnuDiskLaden,
                      Control::mnuStellungSave, Control::mnuStellungOpen, Control::mnuExportLvl})
        c.SetEnabled(name, true);
    SetReplayLayout(false);
    RefreshUndoRedoControls(game_);
    game_.ClockRunning = 1;
    game_.Ui().CommandsChanged();
    view_.ShowReplayCategory("");
}

void Replay::Takeover()
{
    // A line of play taken over from the file's solution would be stored as the player's own solve.
    if (!Active() || fromFile_)
        return;
    if (game_.MoveCount < static_cast<std::int32_t>(text_.size())) {
        ResetBookmarks(game_);
        Exit(ReplayExit::Takeover);
    } else {
        Exit(ReplayExit::Eject);
    }
}

int Replay::RemoveWalkingLoops()
{
    if (text_.empty())
        return 0;
    const int removed = RemoveWalkingLoops(text_);
    view_.SetClipboardText(text_);
    return removed;
}

int Replay::RemoveWalkingLoops(std::string& text)
{
    auto isPush = [](char c) { return c == 'U' || c == 'D' || c == 'L' || c == 'R'; };
    auto isWalk = [](char c) { return c == '*' || c == 'd' || c == 'l' || c == 'r' || c == 'u'; };
    // Positions count from 1 as in the description of the search; at(i) is text[i - 1].
    auto at = [&text](int i) { return text[static_cast<std::size_t>(i - 1)]; };
    int n = static_cast<int>(text.size());
    int removed = 0;
    int i = 1;
    for (;;) {
        while (i <= n && isPush(at(i)))
            ++i;
        const int start = i;
        while (i <= n && isWalk(at(i)))
            ++i;
        if (i > n)
            break; // a walking run at the very end stays
        int end = i - 1;
        int a = start, b = end;
        while (true) {
            int l = 0, r = 0, u = 0, d = 0;
            for (int k = a; k <= b; ++k) {
                switch (at(k)) {
                case 'l': ++l; break;
                case 'r': ++r; break;
                case 'u': ++u; break;
                case 'd': ++d; break;
                default: break;
                }
            }
            if (a <= b && l == r && u == d && (l + r + u + d) > 0) {
                // The whole stretch goes, "*" included: it brings the pusher back where it was.
                const int count = b - a + 1;
                text.erase(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(count));
                end -= count;
                n -= count;
                removed += count;
                b = end;
                a = start;
            }
            ++a;
            if (a >= b) {
                a = start;
                --b;
            }
            if (b <= start)
                break;
        }
        i = end + 1;
    }
    return removed;
}

} // namespace quaderon
