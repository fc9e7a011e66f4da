// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/audio/midi_out.h"
#include "ui/settings/shared_library.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace quaderon::testing {
namespace {

TEST(SharedLibrary, OpensTheFirstNameThatExistsAndFindsItsFunctions)
{
    const SharedLibrary math({"libquaderon-no-such.so.1", "libm.so.6"});
    ASSERT_TRUE(math.Loaded());
    bool complete = true;
    double (*cosine)(double) = nullptr;
    math.Find(cosine, "cos", complete);
    ASSERT_TRUE(complete);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    int (*missing)() = nullptr;
    math.Find(missing, "quaderon_no_such_function", complete);
    EXPECT_FALSE(complete);
    EXPECT_EQ(missing, nullptr);

    const SharedLibrary none({"libquaderon-no-such.so.1"});
    EXPECT_FALSE(none.Loaded());
    bool found = true;
    none.Find(cosine, "cos", found);
    EXPECT_FALSE(found);
    EXPECT_EQ(cosine, nullptr);
}

// The synthesizer's library, opened at the first Open, renders notes: into a file here, without a card.
TEST(FluidSynthOutput, TheSynthesizerOpenedOnFirstUseRendersNotes)
{
    const std::string soundFont = FindGeneralMidiSoundFont();
    if (soundFont.empty())
        GTEST_SKIP() << "no General MIDI SoundFont (scripts/setup.sh installs one)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path rendered = std::filesystem::path(dir.path().toStdString()) / "music.wav";
    FluidSynthOptions options;
    options.Drivers = "file";
    options.FileName = rendered.string();
    options.SoundFont = soundFont;
    {
        FluidSynthOut out(options);
        ASSERT_TRUE(out.Open());
        out.ShortMessage(0xC0, 0, 0);
        out.ShortMessage(0x90, 60, 100);
        EXPECT_TRUE(out.Sounding());
        out.ShortMessage(0x80, 60, 0);
        out.Close();
    }
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::is_regular_file(rendered, ec));
}

} // namespace
} // namespace quaderon::testing
