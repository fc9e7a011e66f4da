// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/audio/midi_out.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace quaderon {

namespace {

// The synthesizer's own messages would go to stderr; a missing sound card is normal here, not an error.
void QuietLog(int, const char*, void*) {}

// ALSA's library reports a missing card line by line on stderr; whether there is sound is our question.
void QuietAlsaLog(const char*, int, const char*, int, const char*, ...) {}

void SilenceFluidSynthLog()
{
    static const bool done = [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, QuietLog, nullptr);
        snd_lib_error_set_handler(QuietAlsaLog);
        return true;
    }();
    (void)done;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::vector<std::filesystem::path> SystemSoundFontFolders()
{
    return {"/usr/share/sounds/sf2", "/usr/share/sounds/sf3", "/usr/share/soundfonts"};
}

std::string FindGeneralMidiSoundFont(const std::vector<std::filesystem::path>& folders)
{
    // The system's chosen General MIDI font first (Debian's alternative, Fedora's link), then the big Fluid
    // one when it is there; the small one that the set-up installs sounds thinner but is enough.
    for (const auto& folder : folders) {
        for (const char* name : {"default-GM.sf2", "default-GM.sf3", "default.sf2", "FluidR3_GM.sf2",
                                 "FluidR3_GM.sf3", "TimGM6mb.sf2"}) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(folder / name, ec))
                return (folder / name).string();
        }
    }
    return {};
}

struct FluidSynthOut::Impl {
    FluidSynthOptions Options;
    fluid_settings_t* Settings = nullptr;
    fluid_synth_t* Synth = nullptr;
    fluid_audio_driver_t* Driver = nullptr;
    bool SoundFontLoaded = false;
    bool Open = false; // the device as the music sees it; the audio output (Driver) comes and goes

    ~Impl()
    {
        if (Driver)
            delete_fluid_audio_driver(Driver);
        if (Synth)
            delete_fluid_synth(Synth);
        if (Settings)
            delete_fluid_settings(Settings);
    }

    bool CreateSynth()
    {
        if (Synth)
            return true;
        Settings = new_fluid_settings();
        if (!Settings)
            return false;
        // Samples are read when an instrument is chosen, not the whole SoundFont at start.
        fluid_settings_setint(Settings, "synth.dynamic-sample-loading", 1);
        // The default gain leaves the soft start of the melody barely audible.
        fluid_settings_setnum(Settings, "synth.gain", 0.6);
        if (!Options.FileName.empty())
            fluid_settings_setstr(Settings, "audio.file.name", Options.FileName.c_str());
        Synth = new_fluid_synth(Settings);
        return Synth != nullptr;
    }

    void ReleaseDriver()
    {
        if (!Driver)
            return;
        delete_fluid_audio_driver(Driver);
        Driver = nullptr;
    }

    // The rendered file of the "file" driver would start again with every new output: keep that one.
    bool KeepsDriver() const { return !Options.FileName.empty(); }

    bool CreateDriver()
    {
        std::istringstream list(Options.Drivers);
        std::string name;
        while (std::getline(list, name, ',')) {
            if (name.empty())
                continue;
            if (fluid_settings_setstr(Settings, "audio.driver", name.c_str()) != FLUID_OK)
                continue;
            Driver = new_fluid_audio_driver(Settings, Synth);
            if (Driver)
                return true;
        }
        return false;
    }
};

FluidSynthOut::FluidSynthOut(FluidSynthOptions options) : impl_(std::make_unique<Impl>())
{
    impl_->Options = std::move(options);
}

FluidSynthOut::~FluidSynthOut() = default;

bool FluidSynthOut::Open()
{
    Impl& d = *impl_;
    if (d.Open)
        return true;
    SilenceFluidSynthLog();
    const std::string soundFont =
        d.Options.SoundFont.empty() ? FindGeneralMidiSoundFont() : d.Options.SoundFont;
    if (soundFont.empty() && !d.SoundFontLoaded)
        return false;
    if (!d.CreateSynth() || !d.CreateDriver())
        return false;
    if (!d.SoundFontLoaded) {
        if (fluid_synth_sfload(d.Synth, soundFont.c_str(), 1) == FLUID_FAILED) {
            d.ReleaseDriver();
            return false;
        }
        d.SoundFontLoaded = true;
    }
    d.Open = true;
    // The output was only a test: the first note takes it again.
    if (!d.KeepsDriver())
        d.ReleaseDriver();
    return true;
}

bool FluidSynthOut::IsOpen() const
{
    return impl_->Open;
}

bool FluidSynthOut::HoldsAudioOutput() const
{
    return impl_->Driver != nullptr;
}

bool FluidSynthOut::Sounding() const
{
    return impl_->Open && impl_->Synth && fluid_synth_get_active_voice_count(impl_->Synth) > 0;
}

void FluidSynthOut::Suspend()
{
    Impl& d = *impl_;
    if (!d.Driver || d.KeepsDriver())
        return;
    d.ReleaseDriver();
    // A voice cut off now must not sound again with the next note.
    fluid_synth_all_sounds_off(d.Synth, -1);
}

void FluidSynthOut::ShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    Impl& d = *impl_;
    fluid_synth_t* synth = d.Synth;
    if (!d.Open || !synth)
        return;
    // A note to be heard needs the audio output; controls only set the synthesizer's state.
    if ((status & 0xF0) == 0x90 && (data2 & 0x7F) != 0 && !d.Driver && !d.CreateDriver())
        return;
    const int channel = status & 0x0F;
    const int key = data1 & 0x7F;
    const int value = data2 & 0x7F;
    switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth, channel, key); break;
    case 0x90: // velocity 0 ends the note
        fluid_synth_noteon(synth, channel, key, value);
        break;
    case 0xB0: fluid_synth_cc(synth, channel, key, value); break;
    case 0xC0: fluid_synth_program_change(synth, channel, key); break;
    case 0xE0: fluid_synth_pitch_bend(synth, channel, key | (value << 7)); break;
    default: break;
    }
}

void FluidSynthOut::Close()
{
    Impl& d = *impl_;
    if (!d.Open)
        return;
    d.Open = false;
    d.ReleaseDriver();
    // Voices would otherwise hang on and sound again when the device is reopened.
    fluid_synth_all_sounds_off(d.Synth, -1);
}

FluidSynthOptions FluidSynthOut::OptionsFromEnvironment()
{
    FluidSynthOptions options;
    if (std::string drivers = Environment("QUADERON_MIDI_DRIVER"); !drivers.empty())
        options.Drivers = drivers;
    options.FileName = Environment("QUADERON_MIDI_FILE");
    return options;
}

bool FluidSynthOut::DisabledByEnvironment()
{
    return std::getenv("QUADERON_NO_MIDI") != nullptr;
}

std::unique_ptr<MidiOut> MakeSystemMidiOut()
{
    if (FluidSynthOut::DisabledByEnvironment())
        return std::make_unique<NullMidiOut>();
    return std::make_unique<FluidSynthOut>(FluidSynthOut::OptionsFromEnvironment());
}

} // namespace quaderon
