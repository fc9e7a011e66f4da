// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/window/animation_pacer.h"

#include <utility>

namespace quaderon {

AnimationPacer::AnimationPacer(Hooks hooks) : hooks_(std::move(hooks))
{
    tick_.setInterval(IntervalMs);
    tick_.setObjectName("tmrAnim");
    QObject::connect(&tick_, &QTimer::timeout, [this] { RunTick(); });
    clock_.setSingleShot(true);
    // A coarse timer may fire a little early and show the old second for a second longer.
    clock_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&clock_, &QTimer::timeout, [this] {
        hooks_.ShowClock();
        ScheduleClock();
    });
}

void AnimationPacer::Start()
{
    enabled_ = true;
    Wake();
    if (!tick_.isActive())
        tick_.start();
}

void AnimationPacer::Stop()
{
    enabled_ = false;
    resting_ = false;
    tick_.stop();
    clock_.stop();
}

void AnimationPacer::Wake()
{
    quietTicks_ = 0;
    if (!enabled_ || !resting_)
        return;
    resting_ = false;
    clock_.stop();
    tick_.start();
}

void AnimationPacer::RunTick()
{
    hooks_.Tick();
    if (hooks_.Active()) {
        quietTicks_ = 0;
        return;
    }
    if (++quietTicks_ < RestAfterTicks || !enabled_)
        return;
    tick_.stop();
    resting_ = true;
    hooks_.Rest();
    ScheduleClock();
}

void AnimationPacer::ScheduleClock()
{
    const int ms = hooks_.MsToNextClockSecond();
    if (ms >= 0)
        clock_.start(ms);
}

} // namespace quaderon
