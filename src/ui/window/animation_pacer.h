// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTimer>

#include <functional>

namespace quaderon {

// Paces the animation tick: every 150 ms while the player plays. After a spell without input the pusher
// stands still and the tick stops; while a running clock is on show, one single-shot timer wakes the
// program once per second of that clock, so an idle game costs next to nothing. Input wakes it again.
class AnimationPacer {
public:
    static constexpr int IntervalMs = 150;
    // About 12 s, so the music's own idle count (70 ticks) has always passed its start before the rest.
    static constexpr int RestAfterTicks = 80;

    struct Hooks {
        std::function<void()> Tick;               // one animation tick: music count, pusher, clock
        std::function<bool()> Active;             // activity since the last tick, or a replay running
        std::function<void()> Rest;               // the pusher stands still
        std::function<int()> MsToNextClockSecond; // below 0 when no running clock is on show
        std::function<void()> ShowClock;
    };

    explicit AnimationPacer(Hooks hooks);

    // The animation tick is enabled (at start, unless the settings force it off) or disabled.
    void Start();
    void Stop();
    // Player input: a resting animation ticks again.
    void Wake();
    bool Resting() const { return resting_; }
    bool Ticking() const { return tick_.isActive(); }
    bool ClockPending() const { return clock_.isActive(); }
    // One tick, as the timer runs it.
    void RunTick();

private:
    void ScheduleClock();

    Hooks hooks_;
    QTimer tick_;
    QTimer clock_;
    int quietTicks_ = 0;
    bool enabled_ = false;
    bool resting_ = false;
};

} // namespace quaderon
