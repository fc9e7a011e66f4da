// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quaderon {

// A MIDI output that takes short messages; the music generator talks to nothing else.
class MidiOut {
public:
    virtual ~MidiOut() = default;
    // Opens the device; false when there is none or it cannot be opened. Opening an open device succeeds.
    virtual bool Open() = 0;
    virtual bool IsOpen() const = 0;
    // One short message: status byte (message kind and channel) and two data bytes.
    virtual void ShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) = 0;
    virtual void Close() = 0;
    // Whether notes still sound (ringing under the pedal counts).
    virtual bool Sounding() const { return false; }
    // Gives the audio output back while the device stays open; the next note takes it again.
    virtual void Suspend() {}
};

// Where the synthesizer's sound goes and which SoundFont it plays.
struct FluidSynthOptions {
    // Audio drivers tried in turn. Jack is left out on purpose: its client may try to start a server.
    std::string Drivers = "pulseaudio,alsa";
    std::string FileName;  // for the "file" driver: the rendered audio
    std::string SoundFont; // empty: the General MIDI SoundFont of the system
};

// A software synthesizer with a General MIDI SoundFont, played through the system's audio output.
// The SoundFont is loaded on the first successful open and kept, so closing and reopening stays cheap.
// Opening checks that an audio output can be had and gives it back at once: the output is taken only
// while notes play, so an open but silent device costs no processor time.
class FluidSynthOut : public MidiOut {
public:
    explicit FluidSynthOut(FluidSynthOptions options = {});
    ~FluidSynthOut() override;
    FluidSynthOut(const FluidSynthOut&) = delete;
    FluidSynthOut& operator=(const FluidSynthOut&) = delete;

    bool Open() override;
    bool IsOpen() const override;
    void ShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override;
    void Close() override;
    bool Sounding() const override;
    void Suspend() override;
    // Whether the audio output is held now (the device may be open without it).
    bool HoldsAudioOutput() const;

    // Options from the environment: QUADERON_NO_MIDI set means no device at all; QUADERON_MIDI_DRIVER picks
    // the audio drivers, QUADERON_MIDI_FILE the output of the "file" driver.
    static FluidSynthOptions OptionsFromEnvironment();
    static bool DisabledByEnvironment();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// No device: every open fails, so the music stays silent and its menu commands stay disabled.
class NullMidiOut : public MidiOut {
public:
    bool Open() override { return false; }
    bool IsOpen() const override { return false; }
    void ShortMessage(std::uint8_t, std::uint8_t, std::uint8_t) override {}
    void Close() override {}
};

// The device the game uses: FluidSynth, or none when the environment switches MIDI off.
std::unique_ptr<MidiOut> MakeSystemMidiOut();

// Where distributions keep General MIDI SoundFonts: Debian and Ubuntu (sf2, then sf3), Fedora and Arch.
std::vector<std::filesystem::path> SystemSoundFontFolders();

// The General MIDI SoundFont to play with, from the first of the folders that has one; empty when none has.
std::string
FindGeneralMidiSoundFont(const std::vector<std::filesystem::path>& folders = SystemSoundFontFolders());

} // namespace quaderon
