// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/window/animation_pacer.h"

#include "support/qt_app.h"

#include <gtest/gtest.h>

namespace quaderon::testing {
namespace {

// A pacer whose hooks are plain values the cases set and count.
struct PacerFixture : ::testing::Test {
    void SetUp() override { TestApplication(); }

    bool active = false;
    int clockMs = -1;
    int ticks = 0;
    int rests = 0;
    AnimationPacer pacer{AnimationPacer::Hooks{[this] { ++ticks; }, [this] { return active; },
                                               [this] { ++rests; }, [this] { return clockMs; }, [] {}}};

    void Quiet(int count)
    {
        for (int i = 0; i < count; ++i)
            pacer.RunTick();
    }
};

TEST_F(PacerFixture, RestsAfterAQuietSpellAndInputWakesIt)
{
    pacer.Start();
    Quiet(AnimationPacer::RestAfterTicks - 1);
    EXPECT_TRUE(pacer.Ticking());
    EXPECT_FALSE(pacer.Resting());
    Quiet(1);
    EXPECT_FALSE(pacer.Ticking());
    EXPECT_TRUE(pacer.Resting());
    EXPECT_EQ(rests, 1);
    EXPECT_EQ(ticks, AnimationPacer::RestAfterTicks);

    pacer.Wake();
    EXPECT_TRUE(pacer.Ticking());
    EXPECT_FALSE(pacer.Resting());
    // The quiet spell starts again from nothing.
    Quiet(AnimationPacer::RestAfterTicks - 1);
    EXPECT_TRUE(pacer.Ticking());
}

TEST_F(PacerFixture, ActivityBetweenTicksKeepsTheAnimationGoing)
{
    pacer.Start();
    Quiet(AnimationPacer::RestAfterTicks - 1);
    active = true; // a step, an undo or a running replay
    Quiet(1);
    active = false;
    Quiet(AnimationPacer::RestAfterTicks - 1);
    EXPECT_TRUE(pacer.Ticking());
    EXPECT_EQ(rests, 0);
}

TEST_F(PacerFixture, TheRestingClockWakesOnlyWhileAClockIsShown)
{
    struct Case {
        int ClockMs;
        bool Pending;
    };
    for (const Case c : {Case{-1, false}, Case{250, true}}) {
        SCOPED_TRACE(c.ClockMs);
        clockMs = c.ClockMs;
        pacer.Start();
        Quiet(AnimationPacer::RestAfterTicks);
        ASSERT_TRUE(pacer.Resting());
        EXPECT_EQ(pacer.ClockPending(), c.Pending);
        pacer.Wake();
        EXPECT_FALSE(pacer.ClockPending());
    }
}

TEST_F(PacerFixture, AStoppedAnimationStaysStoppedOnInput)
{
    pacer.Start();
    Quiet(AnimationPacer::RestAfterTicks);
    pacer.Stop();
    pacer.Wake();
    EXPECT_FALSE(pacer.Ticking());
    EXPECT_FALSE(pacer.Resting());
}

} // namespace
} // namespace quaderon::testing
