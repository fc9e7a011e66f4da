// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/game.h"
#include "core/move_engine.h"
#include "support/board_fixture.h"
#include "support/game_fixture.h"
#include "ui/audio/midi_music.h"
#include "ui/audio/midi_out.h"
#include "ui/audio/sound.h"
#include "ui/audio/wave_output.h"
#include "ui/settings/shared_library.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

void QuaderonInitResources();

namespace quaderon::testing {
namespace {

struct Message {
    int Status, Data1, Data2;
    bool operator==(const Message&) const = default;
};

// Records what reaches the device; refuses to open when told there is none.
class RecordingMidiOut : public MidiOut {
public:
    bool HasDevice = true;
    bool Opened = false;
    int Opens = 0;
    int Closes = 0;
    std::vector<Message> Sent;

    bool Open() override
    {
        ++Opens;
        Opened = HasDevice;
        return Opened;
    }
    bool IsOpen() const override { return Opened; }
    void ShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        // A closed device takes nothing; the music must not even try.
        EXPECT_TRUE(Opened) << "message to a closed device";
        Sent.push_back({status, data1, data2});
    }
    void Close() override
    {
        if (Opened)
            ++Closes;
        Opened = false;
    }
    bool Ringing = false;
    int Suspends = 0;
    bool Sounding() const override { return Ringing; }
    void Suspend() override { ++Suspends; }
    std::vector<Message> NoteOns() const
    {
        std::vector<Message> notes;
        for (const Message& m : Sent)
            if (m.Status == 0x90)
                notes.push_back(m);
        return notes;
    }
};

int ScaleIndex(int note)
{
    const auto& scale = MidiMusic::NoteScale;
    auto at = std::find(scale.begin(), scale.end(), note);
    return at == scale.end() ? -1 : static_cast<int>(at - scale.begin());
}

// The silencing of the off command and of the close: all notes off, every note ended, pedal up.
std::vector<Message> SilenceMessages()
{
    std::vector<Message> expected{{0xB0, 123, 0}};
    for (int note = 0; note < 128; ++note)
        expected.push_back({0x90, note, 0});
    expected.push_back({0xB0, 64, 0});
    return expected;
}

class MidiMusicTest : public ::testing::Test {
protected:
    RecordingMidiOut out;
    std::mt19937 random{20240611};
    MidiMusic music{out, random};

    void StartWith(MidiMode mode, int soundNr = 107)
    {
        music.OpenAtStart();
        music.Select(mode);
        music.SetProgram(soundNr);
        out.Sent.clear();
    }
    // Note timer ticks until `count` notes have started; returns the ticks' intervals after each start.
    std::vector<int> PlayNotes(int count)
    {
        std::vector<int> intervals;
        for (int guard = 0; guard < count * 4 && static_cast<int>(intervals.size()) < count; ++guard) {
            const bool wasPending = music.NotePending();
            music.Timer1Timer();
            if (!wasPending && music.NotePending())
                intervals.push_back(music.Interval());
        }
        return intervals;
    }
};

TEST_F(MidiMusicTest, StartOpensOnceAndSendsPedalThenInstrument)
{
    music.OpenAtStart();
    music.Select(MidiMode::On);
    music.SetProgram(107);
    EXPECT_EQ(out.Opens, 1); // the device was open already when "on" ran
    EXPECT_EQ(out.Sent, (std::vector<Message>{{0xB0, 64, 127}, {0xC0, 107, 0}, {0xB0, 64, 127}}));
    EXPECT_TRUE(music.MidiOpen());
    EXPECT_TRUE(music.MidiAvailable());
    EXPECT_TRUE(music.MusicActive());
}

TEST_F(MidiMusicTest, WithoutADeviceNothingIsSentAndNothingPlays)
{
    out.HasDevice = false;
    for (MidiMode mode : {MidiMode::On, MidiMode::Idle, MidiMode::Off}) {
        StartWith(mode);
        EXPECT_FALSE(music.MidiOpen());
        EXPECT_FALSE(music.MidiAvailable());
        for (int i = 0; i < 100; ++i) {
            music.CountIdleTick(false);
            music.Timer1Timer();
        }
        music.Shutdown();
        EXPECT_TRUE(out.Sent.empty());
        EXPECT_EQ(music.Interval(), MidiMusic::StartInterval);
    }
}

TEST_F(MidiMusicTest, NotesComeFromTheScaleAndEndOnTheNextTick)
{
    StartWith(MidiMode::On);
    for (int i = 0; i < 400; ++i) {
        const std::size_t before = out.Sent.size();
        const bool pending = music.NotePending();
        music.Timer1Timer();
        const std::vector<Message> tick(out.Sent.begin() + static_cast<long>(before), out.Sent.end());
        if (pending) {
            // Ends exactly the note that sounds; the next one follows 30 ms later.
            ASSERT_EQ(tick, (std::vector<Message>{{0x90, MidiMusic::NoteScale[music.CurrentNote()], 0}}));
            EXPECT_EQ(music.Interval(), 30);
            EXPECT_FALSE(music.NotePending());
        } else {
            ASSERT_EQ(tick.size(), 2u);
            const int index = ScaleIndex(tick[1].Data1);
            ASSERT_GE(index, 0) << tick[1].Data1;
            EXPECT_EQ(tick[0], (Message{0xB0, 10, index * 11})); // low notes to the left
            EXPECT_EQ(tick[1].Status, 0x90);
            EXPECT_GT(tick[1].Data2, 0);
            EXPECT_TRUE(music.NotePending());
        }
    }
}

TEST_F(MidiMusicTest, MelodyMovesAtMostThreeScaleStepsAcrossAFifth)
{
    StartWith(MidiMode::On);
    int previous = music.CurrentNote();
    std::set<int> heard;
    int repeats = 0;
    for (int note = 0; note < 2000; ++note) {
        PlayNotes(1);
        const int now = music.CurrentNote();
        heard.insert(now);
        repeats += now == previous;
        const int leap = std::abs(MidiMusic::NoteScale[now] - MidiMusic::NoteScale[previous]);
        // Wider than a fifth only when three scale steps are, from A or E up to D or A.
        EXPECT_TRUE(leap <= 7 || (leap == 8 && std::abs(now - previous) == 3)) << previous << " -> " << now;
        previous = now;
        music.Timer1Timer(); // end the note
    }
    EXPECT_EQ(heard.size(), 12u); // the melody wanders over the whole scale
    // A repeated note needs three equal draws in a row, so it is rare.
    EXPECT_LT(repeats, 2000 / 50);
}

TEST_F(MidiMusicTest, TempoAndLoudnessGrowWithTheIdleLevel)
{
    // Level by level, the bounds of the note length and the velocity.
    struct Level {
        int level;
        int shortest, longest;
        int softest, loudest;
    };
    const Level levels[] = {
        {0, 90, 1889, 24, 63},  {1, 90, 1889, 24, 63}, {2, 30, 1029, 50, 87}, {4, 30, 1029, 50, 87},
        {5, 30, 1029, 80, 127}, {6, 30, 329, 80, 127}, {8, 30, 329, 80, 127},
    };
    double previousMeanInterval = 1e9;
    double previousMeanVelocity = 0;
    for (const Level& c : levels) {
        SCOPED_TRACE(c.level);
        StartWith(MidiMode::On);
        double intervalSum = 0, velocitySum = 0;
        int intervalCount = 0, velocityCount = 0;
        for (int i = 0; i < 300; ++i) {
            music.SetIdleTicks(c.level * 35 + 34);
            const int previous = music.CurrentNote();
            const std::size_t before = out.Sent.size();
            music.Timer1Timer();
            const Message note = out.Sent.back();
            ASSERT_EQ(out.Sent.size(), before + 2);
            EXPECT_GE(note.Data2, c.softest);
            EXPECT_LE(note.Data2, c.loudest);
            velocitySum += note.Data2;
            ++velocityCount;
            const int interval = music.Interval();
            if (interval >= 800 && interval < 1400 && music.CurrentNote() != previous) {
                // Possibly the long note after a redrawn repeat; it lies in its own range.
            } else {
                EXPECT_GE(interval, c.shortest);
                EXPECT_LE(interval, c.longest);
            }
            intervalSum += interval;
            ++intervalCount;
            music.Timer1Timer();                             // end the note
            EXPECT_EQ(music.IdleTicks(), c.level * 35 + 34); // the notes do not count idle time
        }
        const double meanInterval = intervalSum / intervalCount;
        const double meanVelocity = velocitySum / velocityCount;
        EXPECT_LE(meanInterval, previousMeanInterval * 1.1);
        EXPECT_GE(meanVelocity, previousMeanVelocity * 0.9);
        previousMeanInterval = meanInterval;
        previousMeanVelocity = meanVelocity;
    }
}

TEST_F(MidiMusicTest, LongIdleTimeWandersBetweenTheMiddleLevels)
{
    StartWith(MidiMode::On);
    std::set<std::int32_t> seen;
    for (int i = 0; i < 200; ++i) {
        music.SetIdleTicks(315); // level 9
        music.Timer1Timer();
        seen.insert(music.IdleTicks());
        EXPECT_GE(out.Sent.back().Data2, 50);
        music.Timer1Timer();
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{140, 175, 210, 245}));
}

TEST_F(MidiMusicTest, IdleCountWrapsAndStaysLowDuringAReplay)
{
    StartWith(MidiMode::On);
    music.SetIdleTicks(27998);
    music.CountIdleTick(false);
    EXPECT_EQ(music.IdleTicks(), 27999);
    music.CountIdleTick(false);
    EXPECT_EQ(music.IdleTicks(), 28000);
    music.CountIdleTick(false);
    EXPECT_EQ(music.IdleTicks(), 300);

    for (int i = 0; i < 100; ++i)
        music.CountIdleTick(true);
    EXPECT_EQ(music.IdleTicks(), 1);
}

TEST_F(MidiMusicTest, IdleModePlaysFromThe71stTickAndStopsAtOnceOnActivity)
{
    StartWith(MidiMode::Idle);
    for (int tick = 1; tick <= 70; ++tick) {
        music.CountIdleTick(false);
        music.Timer1Timer();
    }
    EXPECT_FALSE(music.MusicActive());
    EXPECT_TRUE(out.NoteOns().empty());

    music.CountIdleTick(false); // the 71st
    EXPECT_TRUE(music.MusicActive());
    music.Timer1Timer();
    ASSERT_EQ(out.NoteOns().size(), 1u);
    EXPECT_GE(out.NoteOns()[0].Data2, 50); // level 2: louder than the continuous music's start

    // A key press in the middle of the melody: the sounding note still ends, no further note starts.
    music.FollowActivity(5000);
    EXPECT_EQ(music.IdleTicks(), 0);
    for (int i = 0; i < 10; ++i)
        music.Timer1Timer();
    const auto notes = out.NoteOns();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1].Data2, 0);
    EXPECT_EQ(notes[1].Data1, notes[0].Data1);

    // The same stamp again is no new action.
    for (int tick = 1; tick <= 71; ++tick)
        music.CountIdleTick(false);
    music.FollowActivity(5000);
    EXPECT_TRUE(music.MusicActive());
}

TEST_F(MidiMusicTest, UserActionsDoNotStopTheContinuousMusic)
{
    StartWith(MidiMode::On);
    music.SetIdleTicks(200);
    music.FollowActivity(777);
    music.RestartIdleTime();
    EXPECT_EQ(music.IdleTicks(), 200);
    EXPECT_TRUE(music.MusicActive());
}

TEST_F(MidiMusicTest, OffSilencesClosesAndStaysSilent)
{
    StartWith(MidiMode::On);
    PlayNotes(3);
    out.Sent.clear();
    music.Select(MidiMode::Off);
    EXPECT_EQ(out.Sent, SilenceMessages());
    EXPECT_FALSE(out.Opened);
    EXPECT_FALSE(music.MidiOpen());
    EXPECT_TRUE(music.MidiAvailable()); // can be switched on again
    EXPECT_FALSE(music.MusicActive());

    out.Sent.clear();
    for (int i = 0; i < 200; ++i) {
        music.CountIdleTick(false);
        music.Timer1Timer();
    }
    EXPECT_TRUE(out.Sent.empty());
    EXPECT_EQ(music.IdleTicks(), 0);

    // "On" reopens and sends the instrument and the pedal again.
    music.SetProgram(12); // remembered while closed, sent on the next open
    EXPECT_TRUE(out.Sent.empty());
    music.Select(MidiMode::On);
    EXPECT_TRUE(out.Opened);
    EXPECT_EQ(out.Sent, (std::vector<Message>{{0xC0, 12, 0}, {0xB0, 64, 127}}));
}

TEST_F(MidiMusicTest, MirroredPlacementPutsLowNotesRight)
{
    music.SetReversed(true);
    StartWith(MidiMode::On);
    std::set<std::pair<int, int>> placements;
    for (int i = 0; i < 600; ++i) {
        const std::size_t before = out.Sent.size();
        music.Timer1Timer();
        if (out.Sent.size() == before + 2)
            placements.insert({out.Sent[before + 1].Data1, out.Sent[before].Data2});
    }
    for (auto [note, pan] : placements)
        EXPECT_EQ(pan, 127 - ScaleIndex(note) * 11) << note;
    EXPECT_TRUE(placements.count({53, 127}));
    EXPECT_TRUE(placements.count({79, 6}));
}

TEST_F(MidiMusicTest, PauseSilencesAndBringsBackTheModeItInterrupted)
{
    struct Case {
        MidiMode mode;
        bool playsAfter;
    };
    for (Case c : {Case{MidiMode::On, true}, Case{MidiMode::Idle, true}, Case{MidiMode::Off, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        StartWith(c.mode);
        music.EnterPause();
        music.EnterPause(); // twice is once
        EXPECT_FALSE(music.MidiOpen());
        EXPECT_EQ(music.Mode(), MidiMode::Off);
        out.Sent.clear();
        for (int i = 0; i < 100; ++i) {
            music.CountIdleTick(false);
            music.Timer1Timer();
        }
        EXPECT_TRUE(out.Sent.empty());

        music.LeavePause();
        EXPECT_EQ(music.Mode(), c.mode);
        EXPECT_EQ(music.MidiOpen(), c.playsAfter);
        if (c.playsAfter) {
            EXPECT_EQ(out.Sent, (std::vector<Message>{{0xC0, 107, 0}, {0xB0, 64, 127}}));
        }
        music.Select(MidiMode::Off);
    }
    // A pause with the music off after one with it on: still off afterwards.
    StartWith(MidiMode::On);
    music.EnterPause();
    music.LeavePause();
    music.Select(MidiMode::Off);
    music.EnterPause();
    music.LeavePause();
    EXPECT_EQ(music.Mode(), MidiMode::Off);
    EXPECT_FALSE(music.MidiOpen());
}

TEST_F(MidiMusicTest, ShutdownSilencesAnOpenDeviceOnly)
{
    StartWith(MidiMode::On);
    PlayNotes(1);
    out.Sent.clear();
    music.Shutdown();
    EXPECT_EQ(out.Sent, SilenceMessages());
    EXPECT_EQ(out.Closes, 1);
    out.Sent.clear();
    music.Shutdown();
    EXPECT_TRUE(out.Sent.empty());
}

// The player the main window owns, wired to the game as the window wires it.
class MusicPlayerTest : public ::testing::Test {
protected:
    // The window passes on what the game reports as the player's activity.
    struct WindowFrontend : FakeFrontend {
        MusicPlayer* Player = nullptr;
        void NoteActivity() override
        {
            if (Player)
                Player->NoteActivity(NowMs());
        }
    };

    void SetUp() override { TestApplication(); }
    WindowFrontend ui;
    Game game{ui};
    RecordingMidiOut* out = nullptr;
    std::unique_ptr<MusicPlayer> player;

    void Make(bool hasDevice = true)
    {
        auto device = std::make_unique<RecordingMidiOut>();
        device->HasDevice = hasDevice;
        out = device.get();
        player = std::make_unique<MusicPlayer>(game, std::move(device));
        ui.Player = player.get();
    }
};

TEST_F(MusicPlayerTest, MenuCommandsCheckTheirItemAndSetTheIdleFlag)
{
    Make();
    player->Start(MidiMode::Idle);
    EXPECT_TRUE(game.Commands.Checked(Control::mnuMidiIdle));
    EXPECT_EQ(player->Music().Chosen(), MidiMode::Idle);
    player->Select(MidiMode::On);
    EXPECT_TRUE(game.Commands.Checked(Control::mnuMidiOn));
    EXPECT_FALSE(game.Commands.Checked(Control::mnuMidiIdle));
    EXPECT_EQ(player->Music().Chosen(), MidiMode::On);
    EXPECT_EQ(CheckedMidiMode(game), MidiMode::On);
    EXPECT_TRUE(player->Timer1().isActive()); // notes are due
    EXPECT_EQ(player->Timer1().interval(), MidiMusic::StartInterval);
    player->Select(MidiMode::Off);
    EXPECT_EQ(CheckedMidiMode(game), MidiMode::Off);
    EXPECT_FALSE(player->Timer1().isActive());
}

TEST_F(MusicPlayerTest, IdleMeansNoNoteTimerAndTheOutputGivenBack)
{
    SetBoard(game, {"#####", "#@  #", "#####"});
    Make();
    player->Start(MidiMode::Idle);
    // The player is busy: nothing is due, nothing ticks.
    for (int i = 0; i < 70; ++i)
        player->AnimationTick();
    EXPECT_FALSE(player->Timer1().isActive());
    player->AnimationTick(); // the 71st tick: the music starts
    ASSERT_TRUE(player->Music().MusicActive());
    EXPECT_TRUE(player->Timer1().isActive());
    player->Timer1Tick();
    ASSERT_TRUE(player->Music().NotePending());

    // A step ends the music; the sounding note still ends on the next tick, then the timer rests.
    ui.Now += 1000;
    Step(game, 'r');
    player->AnimationTick();
    EXPECT_TRUE(player->Timer1().isActive());
    player->Timer1Tick();
    EXPECT_FALSE(player->Music().NotePending());
    EXPECT_FALSE(player->Timer1().isActive());
    EXPECT_EQ(out->NoteOns().back().Data2, 0);

    // The output goes back once the notes have rung out; the device stays open for the next melody.
    ASSERT_TRUE(player->ReleaseTimer().isActive());
    out->Ringing = true;
    player->ReleaseOutput();
    EXPECT_EQ(out->Suspends, 0);
    EXPECT_TRUE(player->ReleaseTimer().isActive());
    out->Ringing = false;
    player->ReleaseOutput();
    EXPECT_EQ(out->Suspends, 1);
    EXPECT_TRUE(player->Music().MidiOpen());
    EXPECT_FALSE(player->ReleaseTimer().isActive());
}

TEST_F(MusicPlayerTest, WithoutADeviceTheMusicCommandsAreDisabled)
{
    Make(false);
    player->Start(MidiMode::On);
    RefreshMidiCommands(game, player->Music());
    EXPECT_FALSE(game.Commands.Enabled(Control::mnuMidiOn));
    EXPECT_FALSE(game.Commands.Enabled(Control::mnuMidiIdle));
    EXPECT_TRUE(game.Commands.Checked(Control::mnuMidiOff));

    Make(true);
    player->Start(MidiMode::Off);
    RefreshMidiCommands(game, player->Music());
    EXPECT_TRUE(game.Commands.Enabled(Control::mnuMidiOn));
    EXPECT_TRUE(game.Commands.Enabled(Control::mnuMidiIdle));
}

TEST_F(MusicPlayerTest, PlayerActivityRestartsTheIdleTime)
{
    SetBoard(game, {"#####", "#@  #", "#####"});
    Make();
    player->Start(MidiMode::Idle);
    for (int i = 0; i < 80; ++i)
        player->AnimationTick();
    EXPECT_TRUE(player->Music().MusicActive());

    ui.Now += 12000;
    Step(game, 'r');
    player->AnimationTick();
    EXPECT_EQ(player->Music().IdleTicks(), 1);
    EXPECT_FALSE(player->Music().MusicActive());

    // During a replay the count stays at one.
    game.ReplayMode = 1;
    for (int i = 0; i < 100; ++i)
        player->AnimationTick();
    EXPECT_EQ(player->Music().IdleTicks(), 1);
    EXPECT_FALSE(player->Music().MusicActive());
}

TEST_F(MusicPlayerTest, GamePauseSilencesTheMusicAndItsEndRestoresIt)
{
    Make();
    player->Start(MidiMode::On);
    EnterPause(game);
    player->AnimationTick();
    EXPECT_FALSE(player->Music().MidiOpen());
    EXPECT_TRUE(game.Commands.Checked(Control::mnuMidiOn)); // the menu still shows the chosen mode
    const std::size_t sent = out->Sent.size();
    player->AnimationTick();
    EXPECT_EQ(out->Sent.size(), sent);

    NoteUserActivity(game); // any command ends the pause
    player->AnimationTick();
    EXPECT_TRUE(player->Music().MidiOpen());
    EXPECT_EQ(player->Music().Mode(), MidiMode::On);
    EXPECT_TRUE(player->Music().MusicActive());
}

TEST(FluidSynthOutput, NoDeviceFailsCleanlyAndMessagesAreIgnored)
{
    FluidSynthOptions options;
    options.Drivers = "no-such-driver";
    FluidSynthOut out(options);
    EXPECT_FALSE(out.Open());
    EXPECT_FALSE(out.IsOpen());
    out.ShortMessage(0x90, 60, 100);
    out.Close();

    qputenv("QUADERON_NO_MIDI", "1");
    auto none = MakeSystemMidiOut();
    qunsetenv("QUADERON_NO_MIDI");
    EXPECT_FALSE(none->Open());
}

TEST(FluidSynthOutput, TheBiggerSoundFontWinsWhenItIsThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path folder = dir.path().toStdString();
    auto add = [&folder](const char* name) { std::ofstream(folder / name) << "RIFF"; };
    EXPECT_EQ(FindGeneralMidiSoundFont({folder}), "");
    // The system's choice was taken away: its link leads nowhere.
    std::filesystem::create_symlink(folder / "gone.sf2", folder / "default-GM.sf2");
    EXPECT_EQ(FindGeneralMidiSoundFont({folder}), "");
    add("TimGM6mb.sf2");
    EXPECT_EQ(FindGeneralMidiSoundFont({folder}), (folder / "TimGM6mb.sf2").string());
    add("FluidR3_GM.sf2");
    EXPECT_EQ(FindGeneralMidiSoundFont({folder}), (folder / "FluidR3_GM.sf2").string());
    add("gone.sf2");
    EXPECT_EQ(FindGeneralMidiSoundFont({folder}), (folder / "default-GM.sf2").string());
}

// Debian's folder first, then the one Fedora and Arch use, where the system's choice is "default.sf2".
TEST(FluidSynthOutput, TheSoundFontIsFoundInEachDistributionsFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path debian = std::filesystem::path(dir.path().toStdString()) / "sounds/sf2";
    const std::filesystem::path other = std::filesystem::path(dir.path().toStdString()) / "soundfonts";
    std::filesystem::create_directories(other);
    std::ofstream(other / "FluidR3_GM.sf2") << "RIFF";
    EXPECT_EQ(FindGeneralMidiSoundFont({debian, other}), (other / "FluidR3_GM.sf2").string());
    std::ofstream(other / "default.sf2") << "RIFF";
    EXPECT_EQ(FindGeneralMidiSoundFont({debian, other}), (other / "default.sf2").string());
    std::filesystem::create_directories(debian);
    std::ofstream(debian / "TimGM6mb.sf2") << "RIFF";
    EXPECT_EQ(FindGeneralMidiSoundFont({debian, other}), (debian / "TimGM6mb.sf2").string());
    const auto system = SystemSoundFontFolders();
    for (const char* expected : {"/usr/share/sounds/sf2", "/usr/share/soundfonts"})
        EXPECT_NE(std::find(system.begin(), system.end(), expected), system.end()) << expected;
}

TEST(FluidSynthOutput, RendersTheMelodyToAFile)
{
    if (FindGeneralMidiSoundFont().empty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FluidSynthOptions options;
    options.Drivers = "file";
    options.FileName = dir.filePath("music.wav").toStdString();
    FluidSynthOut out(options);
    std::mt19937 random(3);
    MidiMusic music(out, random);
    music.OpenAtStart();
    ASSERT_TRUE(music.MidiAvailable());
    music.Select(MidiMode::On);
    music.SetProgram(107);
    // The file driver renders as the clock goes; a few notes are enough to be heard.
    for (int i = 0; i < 6; ++i) {
        music.Timer1Timer();
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(music.Interval(), 150)));
    }
    music.Shutdown();
    EXPECT_FALSE(out.IsOpen());

    QFile file(dir.filePath("music.wav"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GT(bytes.size(), 44 + 4410 * 4) << "not even 0.1 s rendered";
    ASSERT_EQ(bytes.mid(36, 4), "data"); // 16-bit stereo samples from byte 44 on
    int peak = 0;
    for (qsizetype i = 44; i + 1 < bytes.size(); i += 2)
        peak = std::max(
            peak, std::abs(static_cast<int>(static_cast<std::int16_t>(
                      static_cast<std::uint8_t>(bytes[i]) | static_cast<std::uint8_t>(bytes[i + 1]) << 8))));
    EXPECT_GT(peak, 100); // not silence
}

// The wave files compiled into the program.
struct WaveInfo {
    int Format = 0, Channels = 0, Bits = 0, Rate = 0, Samples = 0, Peak = 0;
    std::string Problem;
};

WaveInfo ReadWave(const QString& path)
{
    WaveInfo info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        info.Problem = "missing";
        return info;
    }
    const QByteArray b = file.readAll();
    auto u16 = [&](int at) {
        return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8;
    };
    auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
    if (b.size() < 44 || b.mid(0, 4) != "RIFF" || b.mid(8, 4) != "WAVE" || b.mid(12, 4) != "fmt " ||
        b.mid(36, 4) != "data") {
        info.Problem = "no plain RIFF WAVE header";
        return info;
    }
    if (u32(4) != b.size() - 8 || 44 + u32(40) > b.size()) {
        info.Problem = "chunk sizes do not match the file";
        return info;
    }
    info.Format = u16(20);
    info.Channels = u16(22);
    info.Rate = u32(24);
    info.Bits = u16(34);
    info.Samples = u32(40);
    for (int i = 0; i < info.Samples; ++i)
        info.Peak = std::max(info.Peak, std::abs(static_cast<std::uint8_t>(b[44 + i]) - 128));
    return info;
}

TEST(WaveSounds, ResourcesAre8BitMonoPcmOfTheirLength)
{
    TestApplication();
    QuaderonInitResources();
    struct Case {
        const char* name;
        int rate;
        double minSeconds, maxSeconds;
    };
    for (Case c : {Case{"SPUSH", 11025, 0.02, 0.05}, Case{"JUBEL", 8000, 2.0, 3.0}}) {
        SCOPED_TRACE(c.name);
        const QString path = WavePlayer::ResourcePath(c.name);
        ASSERT_FALSE(path.isEmpty());
        const WaveInfo info = ReadWave(path);
        ASSERT_EQ(info.Problem, "");
        EXPECT_EQ(info.Format, 1);
        EXPECT_EQ(info.Channels, 1);
        EXPECT_EQ(info.Bits, 8);
        EXPECT_EQ(info.Rate, c.rate);
        EXPECT_GE(info.Samples, c.minSeconds * c.rate);
        EXPECT_LE(info.Samples, c.maxSeconds * c.rate);
        EXPECT_GT(info.Peak, 40); // audible, not silence
        EXPECT_LT(info.Peak, 128);
    }
}

TEST(WaveSounds, UnknownOrPathLikeNamesPlayNothing)
{
    TestApplication();
    QuaderonInitResources();
    for (const char* name : {"", "NOSUCH", "../sounds/spush", "sounds/spush", "spush.wav"})
        EXPECT_TRUE(WavePlayer::ResourcePath(name).isEmpty()) << name;
    EXPECT_FALSE(WavePlayer::ResourcePath("spush").isEmpty()); // names are not case-sensitive

    WavePlayer player;
    player.PlayWaveResource("NOSUCH"); // silence, no failure
    player.PlayWaveResource("SPUSH");
    player.PlayWaveResource("SPUSH"); // the second restarts the first
    player.PlayWaveResource("JUBEL");
    player.StopRecordSound();
    EXPECT_EQ(player.LastRequested(), "JUBEL");
}

// Which sounds the options let through, for a blocked push and then a solve with a new record.
TEST_F(GameTest, SoundOptionsGateTheBlockedAndTheRecordSound)
{
    struct Case {
        bool sounds, highscore;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {true, true, {"Sound SPUSH", "Sound JUBEL"}},
        {true, false, {"Sound SPUSH"}},
        {false, true, {"Sound JUBEL"}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sounds) + std::to_string(c.highscore));
        game.Prefs.UnreachableBeep = c.sounds;
        game.Prefs.HighscoreSound = c.highscore;
        game.SolvedState = 0;
        SetBoard(game, {"######", "#@$$.#", "######"});
        ui.ClearCalls();
        Play("r"); // two boxes in a row: blocked
        EXPECT_EQ(game.MoveCount, 0);
        SetBoard(game, {"#####", "#@$.#", "#####"});
        Play("r"); // solved with a new record
        ASSERT_EQ(game.SolvedState, 1);
        std::vector<std::string> heard;
        for (const auto& call : ui.Calls)
            if (call.rfind("Sound", 0) == 0)
                heard.push_back(call);
        EXPECT_EQ(heard, c.heard);
    }
}

} // namespace
} // namespace quaderon::testing

namespace quaderon::testing {
namespace {

TEST(WaveSounds, DecodedForTheAudioOutput)
{
    TestApplication();
    QuaderonInitResources();
    struct Case {
        const char* name;
        int rate;
    };
    for (const Case& c : {Case{"SPUSH", 11025}, Case{"JUBEL", 8000}}) {
        QFile file(WavePlayer::ResourcePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
        WavePlayer::Wave wave;
        ASSERT_TRUE(WavePlayer::DecodeWave(file.readAll(), wave)) << c.name;
        EXPECT_EQ(wave.SampleRate, c.rate);
        EXPECT_EQ(wave.Channels, 1);
        EXPECT_EQ(wave.BitsPerSample, 8);
        EXPECT_GT(wave.Samples.size(), 100);
    }
    WavePlayer::Wave wave;
    EXPECT_FALSE(WavePlayer::DecodeWave(QByteArray("RIFF\x10\0\0\0WAVEjunk", 16), wave));
    EXPECT_FALSE(WavePlayer::DecodeWave(QByteArray("not a wave file at all"), wave));
    QByteArray truncated("RIFF\0\0\0\0WAVEdata\xff\xff\0\0", 20);
    EXPECT_FALSE(WavePlayer::DecodeWave(truncated, wave));
}

} // namespace
} // namespace quaderon::testing

namespace quaderon::testing {
namespace {

// 8-bit mono samples 0, 1, 2, ... so that what reaches the device shows which part of which sound it is.
PcmSound CountingSound(int rate, int samples, int first = 0)
{
    PcmSound sound;
    sound.SampleRate = rate;
    sound.Channels = 1;
    sound.BitsPerSample = 8;
    for (int i = 0; i < samples; ++i)
        sound.Samples.append(static_cast<char>((first + i) & 0x7F));
    return sound;
}

// What the fake devices saw, shared with the test; each piece waits until the test lets it through.
struct DeviceLog {
    std::mutex Mutex;
    std::condition_variable Changed;
    int PiecesAllowed = 0; // std::numeric_limits<int>::max() lets everything through
    int WriteAttempts = 0;
    bool FailWrites = false;
    int Opens = 0, Closes = 0, Drops = 0, Drains = 0;
    QByteArray Heard;

    void Allow(int pieces)
    {
        std::lock_guard lock(Mutex);
        PiecesAllowed = pieces;
        Changed.notify_all();
    }
    void AwaitAttempts(int attempts)
    {
        std::unique_lock lock(Mutex);
        Changed.wait(lock, [&] { return WriteAttempts >= attempts; });
    }
};

class GatedDevice : public WaveDevice {
public:
    GatedDevice(DeviceLog& log, const PcmSound& sound) : WaveDevice(sound), log_(log)
    {
        std::lock_guard lock(log_.Mutex);
        ++log_.Opens;
    }
    ~GatedDevice() override
    {
        std::lock_guard lock(log_.Mutex);
        ++log_.Closes;
        log_.Changed.notify_all();
    }
    bool Write(const char* data, qsizetype bytes) override
    {
        std::unique_lock lock(log_.Mutex);
        ++log_.WriteAttempts;
        log_.Changed.notify_all();
        log_.Changed.wait(lock, [this] { return log_.PiecesAllowed > 0; });
        if (log_.PiecesAllowed != std::numeric_limits<int>::max())
            --log_.PiecesAllowed;
        if (log_.FailWrites)
            return false;
        log_.Heard.append(data, bytes);
        return true;
    }
    std::chrono::microseconds Pending() override { return std::chrono::microseconds(0); }
    void Drop() override
    {
        std::lock_guard lock(log_.Mutex);
        ++log_.Drops;
    }
    void Drain() override
    {
        std::lock_guard lock(log_.Mutex);
        ++log_.Drains;
    }

private:
    DeviceLog& log_;
};

WaveOutputOptions GatedOptions(DeviceLog& log)
{
    WaveOutputOptions options;
    options.OpenDevice = [&log](const PcmSound& sound) { return std::make_unique<GatedDevice>(log, sound); };
    return options;
}

constexpr int Everything = std::numeric_limits<int>::max();

TEST(WaveOutput, ANewSoundCutsOffTheOneStillPlayingOnTheSameOutput)
{
    DeviceLog log;
    WaveOutput out(GatedOptions(log));
    const PcmSound first = CountingSound(8000, 8000); // one second, in pieces of 160 samples
    const PcmSound second = CountingSound(8000, 300, 50);
    out.Play(first); // returns while the device holds the first piece back
    log.Allow(2);
    log.AwaitAttempts(3);
    out.Play(second);
    log.Allow(Everything);
    EXPECT_EQ(out.WaitUntilIdle(), WaveOutput::Outcome::Played);

    std::lock_guard lock(log.Mutex);
    // Three pieces of the first sound, then the whole second one, on the output opened once.
    EXPECT_EQ(log.Heard, first.Samples.left(3 * 160) + second.Samples);
    EXPECT_EQ(log.Opens, 1);
    EXPECT_EQ(log.Drops, 1);
    EXPECT_EQ(log.Drains, 1);
    EXPECT_EQ(log.Closes, 1); // given back once the second had played
}

TEST(WaveOutput, ASoundOfAnotherFormatOpensTheOutputAnew)
{
    DeviceLog log;
    WaveOutput out(GatedOptions(log));
    log.Allow(Everything);
    out.Play(CountingSound(8000, 400));
    EXPECT_EQ(out.WaitUntilIdle(), WaveOutput::Outcome::Played);
    out.Play(CountingSound(11025, 400));
    EXPECT_EQ(out.WaitUntilIdle(), WaveOutput::Outcome::Played);
    std::lock_guard lock(log.Mutex);
    EXPECT_EQ(log.Opens, 2);
    EXPECT_EQ(log.Closes, 2);
    EXPECT_EQ(log.Heard.size(), 800);
}

TEST(WaveOutput, StopAndTheEndOfTheProgramCutOffTheSound)
{
    DeviceLog log;
    {
        WaveOutput out(GatedOptions(log));
        out.Play(CountingSound(8000, 8000));
        log.AwaitAttempts(1);
        out.Stop();
        log.Allow(Everything);
        EXPECT_EQ(out.WaitUntilIdle(), WaveOutput::Outcome::CutOff);
        {
            std::lock_guard lock(log.Mutex);
            EXPECT_EQ(log.Heard.size(), 160);
            EXPECT_EQ(log.Closes, 1);
            EXPECT_EQ(log.Drains, 0);
        }
        log.Allow(0);
        out.Play(CountingSound(8000, 8000));
        log.AwaitAttempts(2);
        log.Allow(Everything);
        // Leaving the scope with the sound still playing: the output ends it and its thread.
    }
    std::lock_guard lock(log.Mutex);
    EXPECT_LT(log.Heard.size(), 2 * 8000);
    EXPECT_EQ(log.Opens, 2);
    EXPECT_EQ(log.Closes, 2);
}

// A sound server that hangs in the middle of a sound: the program still ends, and the sound's thread
// ends by itself once the library comes back.
TEST(WaveOutput, AnOutputThatHangsDoesNotHoldUpTheEnd)
{
    const auto log = std::make_shared<DeviceLog>();
    {
        WaveOutput out(GatedOptions(*log));
        out.Play(CountingSound(8000, 8000));
        log->AwaitAttempts(1);
    }
    log->Allow(Everything);
    std::unique_lock lock(log->Mutex);
    log->Changed.wait(lock, [&] { return log->Closes == 1; });
    EXPECT_EQ(log->Heard.size(), 160); // the piece the library held; nothing after it
}

// Every way of having no sound ends in silence, and the next sound is tried again.
TEST(WaveOutput, WithoutALibraryOrADeviceTheSoundsAreSilent)
{
    const bool haveAlsa = SharedLibrary({"libasound.so.2"}).Loaded();
    const bool havePulse = SharedLibrary({"libpulse-simple.so.0"}).Loaded();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DeviceLog failing;
    failing.FailWrites = true;
    failing.Allow(Everything);

    struct Case {
        const char* name;
        bool possible;
        WaveOutputOptions options;
        WaveOutput::Outcome expected;
    };
    WaveOutputOptions noLibrary;
    noLibrary.PulseLibraries = {"libquaderon-no-such-sound.so.0"};
    noLibrary.AlsaLibraries = {"libquaderon-no-such-sound.so.2"};
    WaveOutputOptions noDevice;
    noDevice.PulseServer = "unix:" + dir.filePath("no-server").toStdString();
    noDevice.AlsaDevice = "quaderon_no_such_device";
    WaveOutputOptions alsaOnly = noDevice;
    alsaOnly.PulseLibraries = {};
    WaveOutputOptions pulseOnly = noDevice;
    pulseOnly.AlsaLibraries = {};
    const Case cases[] = {
        {"no sound library", true, noLibrary, WaveOutput::Outcome::NoLibrary},
        {"no server and no card", haveAlsa || havePulse, noDevice, WaveOutput::Outcome::NoDevice},
        {"ALSA without a card", haveAlsa, alsaOnly, WaveOutput::Outcome::NoDevice},
        {"no sound server", havePulse, pulseOnly, WaveOutput::Outcome::NoDevice},
        {"a device that fails", true, GatedOptions(failing), WaveOutput::Outcome::NoDevice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.possible)
            continue;
        WaveOutput out(c.options);
        for (int attempt = 0; attempt < 2; ++attempt) {
            out.Play(CountingSound(11025, 330));
            EXPECT_EQ(out.WaitUntilIdle(), c.expected);
        }
    }
    std::lock_guard lock(failing.Mutex);
    EXPECT_EQ(failing.Opens, 2);
    EXPECT_EQ(failing.Closes, 2);
}

// Through the real library to ALSA's file device, which needs no card: the samples arrive as they are.
TEST(WaveOutput, TheSoundReachesAnAlsaDevice)
{
    if (!SharedLibrary({"libasound.so.2"}).Loaded())
        GTEST_SKIP() << "ALSA's library is not installed";
    TestApplication();
    QuaderonInitResources();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString heard = dir.filePath("heard.raw");
    WaveOutputOptions options;
    options.PulseLibraries = {};
    options.AlsaDevice = "file:'" + heard.toStdString() + "',raw";
    WaveOutput out(options);
    for (const char* name : {"SPUSH", "JUBEL"}) {
        SCOPED_TRACE(name);
        QFile resource(WavePlayer::ResourcePath(name));
        ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
        WavePlayer::Wave wave;
        ASSERT_TRUE(WavePlayer::DecodeWave(resource.readAll(), wave));
        out.Play(wave);
        ASSERT_EQ(out.WaitUntilIdle(), WaveOutput::Outcome::Played);
        QFile file(heard);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll() == wave.Samples);
    }
}

} // namespace
} // namespace quaderon::testing
