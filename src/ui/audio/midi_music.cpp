// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/audio/midi_music.h"

#include "core/game.h"

#include <cstdlib>

namespace quaderon {

namespace {

// Everything goes to channel 1.
constexpr std::uint8_t NoteOn = 0x90;
constexpr std::uint8_t ControlChange = 0xB0;
constexpr std::uint8_t ProgramChange = 0xC0;
constexpr std::uint8_t Sustain = 64;
constexpr std::uint8_t Pan = 10;
constexpr std::uint8_t AllNotesOff = 123;

constexpr int TicksPerLevel = 35;
constexpr std::int32_t IdleStart = 70;
constexpr std::int32_t IdleWrapAbove = 27999;
constexpr std::int32_t IdleWrapTo = 300;

} // namespace

MidiMusic::MidiMusic(MidiOut& out, std::mt19937& random) : out_(out), random_(random) {}

int MidiMusic::Random(int n)
{
    return std::uniform_int_distribution<int>(0, n - 1)(random_);
}

void MidiMusic::SendMidi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    if (midiOpen_)
        out_.ShortMessage(status, data1, data2);
}

void MidiMusic::OpenDevice(bool sendProgram)
{
    midiOpen_ = out_.Open();
    midiAvailable_ = midiOpen_;
    if (!midiOpen_)
        return;
    if (sendProgram)
        SendMidi(ProgramChange, static_cast<std::uint8_t>(soundNr_), 0);
    SendMidi(ControlChange, Sustain, 127);
}

void MidiMusic::OpenAtStart()
{
    OpenDevice(false);
}

void MidiMusic::SetProgram(int soundNr)
{
    soundNr_ = soundNr & 0x7F;
    SendMidi(ProgramChange, static_cast<std::uint8_t>(soundNr_), 0);
    SendMidi(ControlChange, Sustain, 127);
}

void MidiMusic::Select(MidiMode mode)
{
    // A command chosen by the player ends whatever a pause had put aside.
    inPause_ = false;
    chosen_ = mode;
    switch (mode) {
    case MidiMode::On: SelectOn(); break;
    case MidiMode::Idle: SelectIdle(); break;
    case MidiMode::Off: SelectOff(); break;
    }
}

void MidiMusic::SelectOn()
{
    mode_ = MidiMode::On;
    musicActive_ = true;
    if (!midiOpen_)
        OpenDevice(true);
}

void MidiMusic::SelectIdle()
{
    mode_ = MidiMode::Idle;
    idleTicks_ = 0;
    musicActive_ = false;
    if (!midiOpen_)
        OpenDevice(true);
}

void MidiMusic::Silence()
{
    SendMidi(ControlChange, AllNotesOff, 0);
    for (int note = 0; note < 128; ++note)
        SendMidi(NoteOn, static_cast<std::uint8_t>(note), 0);
    SendMidi(ControlChange, Sustain, 0);
    out_.Close();
    midiOpen_ = false;
}

void MidiMusic::SelectOff()
{
    mode_ = MidiMode::Off;
    Silence();
    idleTicks_ = 0;
    musicActive_ = false;
    // midiAvailable_ stays, so the music can be switched on again.
}

void MidiMusic::RestartIdleTime()
{
    if (mode_ != MidiMode::Idle)
        return;
    idleTicks_ = 0;
    musicActive_ = false;
}

void MidiMusic::FollowActivity(std::int64_t stamp)
{
    if (stamp == activityStamp_)
        return;
    activityStamp_ = stamp;
    RestartIdleTime();
}

void MidiMusic::CountIdleTick(bool replayMode)
{
    if (mode_ == MidiMode::Off)
        return;
    if (replayMode)
        idleTicks_ = 0;
    if (idleTicks_ <= IdleWrapAbove)
        ++idleTicks_;
    else
        idleTicks_ = IdleWrapTo;
    if (idleTicks_ > IdleStart)
        musicActive_ = true;
}

void MidiMusic::Timer1Timer()
{
    if (!midiOpen_ || mode_ == MidiMode::Off)
        return;
    if (notePending_) {
        interval_ = 30;
        SendMidi(NoteOn, NoteScale[currentNote_], 0);
        notePending_ = false;
        return;
    }
    if (!musicActive_)
        return;

    int level = idleTicks_ / TicksPerLevel;
    if (level > 8) {
        // Long idle periods wander between levels 4 and 8.
        level = 4 + Random(4);
        idleTicks_ = level * TicksPerLevel;
    }
    if (level <= 1)
        interval_ = 90 + Random(1800);
    else if (level <= 5)
        interval_ = 30 + Random(1000);
    else
        interval_ = 30 + Random(300);

    // The same note twice is rare: draw again, and a differing second draw gets a long note.
    const int previous = currentNote_;
    currentNote_ = Random(12);
    if (currentNote_ == previous) {
        currentNote_ = Random(12);
        if (currentNote_ == previous)
            currentNote_ = Random(12);
        else
            interval_ = 800 + Random(600);
    }
    // No leap wider than a fifth: go three scale steps instead.
    if (std::abs(NoteScale[currentNote_] - NoteScale[previous]) > 7)
        currentNote_ = previous < currentNote_ ? previous + 3 : previous - 3;

    const int pan = currentNote_ * 11;
    SendMidi(ControlChange, Pan, static_cast<std::uint8_t>(reversed_ ? 127 - pan : pan));

    int velocity = 0;
    if (level <= 1)
        velocity = 24 + Random(40);
    else if (level <= 4)
        velocity = 50 + Random(38);
    else
        velocity = 80 + Random(48);
    SendMidi(NoteOn, NoteScale[currentNote_], static_cast<std::uint8_t>(velocity));
    notePending_ = true;
}

void MidiMusic::EnterPause()
{
    if (inPause_)
        return;
    inPause_ = true;
    pausedMode_ = mode_;
    if (mode_ != MidiMode::Off)
        SelectOff();
}

void MidiMusic::LeavePause()
{
    if (!inPause_)
        return;
    inPause_ = false;
    if (pausedMode_ == MidiMode::On)
        SelectOn();
    else if (pausedMode_ == MidiMode::Idle)
        SelectIdle();
}

void MidiMusic::Shutdown()
{
    // Closing an unopened device does nothing; the messages are skipped then.
    Silence();
    musicActive_ = false;
}

void SelectMidiMode(Game& game, MidiMusic& music, MidiMode mode)
{
    game.Commands.CheckRadio({Control::mnuMidiOn, Control::mnuMidiIdle, Control::mnuMidiOff},
                             mode == MidiMode::On     ? Control::mnuMidiOn
                             : mode == MidiMode::Idle ? Control::mnuMidiIdle
                                                      : Control::mnuMidiOff);
    music.Select(mode);
    game.Ui().CommandsChanged();
}

MidiMode CheckedMidiMode(const Game& game)
{
    if (game.Commands.Checked(Control::mnuMidiOn))
        return MidiMode::On;
    if (game.Commands.Checked(Control::mnuMidiIdle))
        return MidiMode::Idle;
    return MidiMode::Off;
}

void RefreshMidiCommands(Game& game, MidiMusic& music)
{
    const bool available = music.MidiAvailable();
    game.Commands.SetEnabled(Control::mnuMidiOn, available);
    game.Commands.SetEnabled(Control::mnuMidiIdle, available);
    if (!available && CheckedMidiMode(game) != MidiMode::Off)
        SelectMidiMode(game, music, MidiMode::Off);
    else
        game.Ui().CommandsChanged();
}

MusicPlayer::MusicPlayer(Game& game, std::unique_ptr<MidiOut> out)
    : game_(game), out_(out ? std::move(out) : std::make_unique<NullMidiOut>()), music_(*out_, game.Random)
{
    music_.FollowActivity(activitySince_);
    timer1_.setInterval(MidiMusic::StartInterval);
    QObject::connect(&timer1_, &QTimer::timeout, [this] { Timer1Tick(); });
    releaseTimer_.setSingleShot(true);
    releaseTimer_.setInterval(ReleaseDelay);
    QObject::connect(&releaseTimer_, &QTimer::timeout, [this] { ReleaseOutput(); });
}

MusicPlayer::~MusicPlayer()
{
    timer1_.stop();
    releaseTimer_.stop();
}

void MusicPlayer::Start(MidiMode mode)
{
    music_.OpenAtStart();
    Select(mode);
    static bool told = false;
    if (!music_.MidiAvailable() && !told) {
        told = true;
        qInfo("Quaderon: no MIDI synthesizer or audio output could be opened; the music is off.");
    }
}

void MusicPlayer::Select(MidiMode mode)
{
    SelectMidiMode(game_, music_, mode);
    UpdateTimers();
}

void MusicPlayer::FollowGame()
{
    music_.FollowPause(game_.Paused != 0);
    music_.FollowActivity(activitySince_);
}

void MusicPlayer::AnimationTick()
{
    FollowGame();
    music_.CountIdleTick(game_.ReplayMode != 0);
    UpdateTimers();
}

void MusicPlayer::Timer1Tick()
{
    FollowGame();
    music_.Timer1Timer();
    if (timer1_.interval() != music_.Interval())
        timer1_.setInterval(music_.Interval());
    UpdateTimers();
}

void MusicPlayer::UpdateTimers()
{
    const bool notesDue =
        music_.MidiOpen() && music_.Mode() != MidiMode::Off && (music_.MusicActive() || music_.NotePending());
    if (notesDue) {
        releaseTimer_.stop();
        releaseTries_ = 0;
        if (!timer1_.isActive())
            timer1_.start();
    } else if (timer1_.isActive()) {
        timer1_.stop();
        if (music_.MidiOpen())
            releaseTimer_.start();
    }
}

void MusicPlayer::ReleaseOutput()
{
    releaseTimer_.stop();
    // Notes held by the sustain pedal may still ring; they get a few more chances to die away.
    if (out_->Sounding() && ++releaseTries_ < ReleaseTries) {
        releaseTimer_.start();
        return;
    }
    releaseTries_ = 0;
    out_->Suspend();
}

void MusicPlayer::Shutdown()
{
    timer1_.stop();
    releaseTimer_.stop();
    music_.Shutdown();
}

} // namespace quaderon
