// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/audio/midi_out.h"

#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>
#include <random>

namespace quaderon {

class Game;

// The three MIDI menu items, as stored in the settings: 2 on, 1 only when idle, 0 off.
enum class MidiMode { Off = 0, Idle = 1, On = 2 };

// The background music: an endless random melody on a pentatonic scale that grows faster and louder the
// longer the player stays idle. Driven by explicit ticks so that it runs, and is tested, without a clock.
class MidiMusic {
public:
    // F, G, A, C, D from note 53 up to note 79.
    static constexpr std::array<std::uint8_t, 12> NoteScale{53, 55, 57, 60, 62, 65, 67, 69, 72, 74, 77, 79};
    static constexpr int StartInterval = 1000; // Timer1 before the first note

    MidiMusic(MidiOut& out, std::mt19937& random);

    // Start-up: opens the device and holds the sustain pedal; the instrument follows with SetProgram.
    void OpenAtStart();
    // The three menu commands. "On" and "only when idle" open the device when it is closed.
    void Select(MidiMode mode);
    MidiMode Mode() const { return mode_; }
    // The mode the player chose; a pause leaves it.
    MidiMode Chosen() const { return chosen_; }
    // Instrument (program number) sent now when the device is open and on every later open.
    void SetProgram(int soundNr);
    // Mirrors the stereo placement: low notes right.
    void SetReversed(bool reversed) { reversed_ = reversed; }

    // A user action: in the idle mode the music stops and the idle time starts again.
    void RestartIdleTime();
    // The game's activity stamp; a new value is a user action.
    void FollowActivity(std::int64_t stamp);
    // The 150 ms animation tick.
    void CountIdleTick(bool replayMode);
    // One tick of the note timer; afterwards Interval() is when the next tick is due.
    void Timer1Timer();
    int Interval() const { return interval_; }

    // The pause silences the music and closes the device; its end brings back the mode it interrupted.
    // The menu keeps showing that mode meanwhile, since any menu opened ends the pause anyway.
    void EnterPause();
    void LeavePause();
    void FollowPause(bool paused) { paused ? EnterPause() : LeavePause(); }
    bool InPause() const { return inPause_; }

    // Close: silence everything and close the device.
    void Shutdown();

    void SendMidi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);

    bool MidiOpen() const { return midiOpen_; }
    bool MidiAvailable() const { return midiAvailable_; }
    bool MusicActive() const { return musicActive_; }
    std::int32_t IdleTicks() const { return idleTicks_; }
    void SetIdleTicks(std::int32_t ticks) { idleTicks_ = ticks; }
    bool NotePending() const { return notePending_; }
    int CurrentNote() const { return currentNote_; }

private:
    void OpenDevice(bool sendProgram);
    void SelectOn();
    void SelectIdle();
    void SelectOff();
    void Silence();
    int Random(int n);

    MidiOut& out_;
    std::mt19937& random_;
    MidiMode mode_ = MidiMode::Off;
    MidiMode chosen_ = MidiMode::Off;
    bool midiOpen_ = false;
    bool midiAvailable_ = false;
    bool musicActive_ = false;
    std::int32_t idleTicks_ = 0;
    bool notePending_ = false;
    int currentNote_ = 0;
    int soundNr_ = 107;
    bool reversed_ = false;
    int interval_ = StartInterval;
    std::int64_t activityStamp_ = 0;
    bool inPause_ = false;
    MidiMode pausedMode_ = MidiMode::Off;
};

// The MIDI menu items: checks the one of `mode`, keeps the game's idle flag in step and runs the command.
void SelectMidiMode(Game& game, MidiMusic& music, MidiMode mode);
// The mode whose menu item is checked.
MidiMode CheckedMidiMode(const Game& game);
// When the Setup menu opens: "on" and "on if idle" only with a device; without one "off" is checked.
void RefreshMidiCommands(Game& game, MidiMusic& music);

// What the main window owns: the device, the music and its note timer Timer1. Timer1 only runs while notes
// are due; once the music falls silent the audio output is released, so an idle game costs nothing.
class MusicPlayer {
public:
    // `out` defaults to the system's synthesizer (none when QUADERON_NO_MIDI is set).
    explicit MusicPlayer(Game& game, std::unique_ptr<MidiOut> out = MakeSystemMidiOut());
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // After the [Hidden] keys are read.
    void SetReversed(bool reversed) { music_.SetReversed(reversed); }
    // From the settings reader: opens the device, then runs the command of the stored mode.
    void Start(MidiMode mode);
    void SetProgram(int soundNr) { music_.SetProgram(soundNr); }
    void Select(MidiMode mode);
    // Every 150 ms from the animation timer.
    void AnimationTick();
    void Shutdown();

    MidiMusic& Music() { return music_; }
    // Only the idle mode asks when the player last did something.
    bool FollowsActivity() const { return music_.Chosen() == MidiMode::Idle; }
    // A user action at this time; in the idle mode the music waits again from it.
    void NoteActivity(std::int64_t nowMs)
    {
        if (FollowsActivity())
            activitySince_ = nowMs;
    }
    std::int64_t ActivitySince() const { return activitySince_; }
    QTimer& Timer1() { return timer1_; }
    // While running, it gives the audio output back once the last note has died away.
    QTimer& ReleaseTimer() { return releaseTimer_; }
    // How long a silent output is kept, and how often a still-ringing one is asked again.
    static constexpr int ReleaseDelay = 2000;
    static constexpr int ReleaseTries = 5;

    // What Timer1 and the release timer run.
    void Timer1Tick();
    void ReleaseOutput();

private:
    void FollowGame();
    // Starts Timer1 when notes are due and stops it when none are; a stop schedules the release.
    void UpdateTimers();

    Game& game_;
    std::unique_ptr<MidiOut> out_;
    MidiMusic music_;
    QTimer timer1_;
    QTimer releaseTimer_;
    int releaseTries_ = 0;
    std::int64_t activitySince_ = 0;
};

} // namespace quaderon
