// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/audio/midi_out.h"

#include "ui/settings/shared_library.h"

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

// The synthesizer's functions, from its library opened when the music first plays.
struct FluidSynthApi {
    decltype(&fluid_set_log_function) SetLogFunction = nullptr;
    decltype(&new_fluid_settings) NewSettings = nullptr;
    decltype(&delete_fluid_settings) DeleteSettings = nullptr;
    decltype(&fluid_settings_setint) SettingsSetInt = nullptr;
    decltype(&fluid_settings_setnum) SettingsSetNum = nullptr;
    decltype(&fluid_settings_setstr) SettingsSetStr = nullptr;
    decltype(&new_fluid_synth) NewSynth = nullptr;
    decltype(&delete_fluid_synth) DeleteSynth = nullptr;
    decltype(&new_fluid_audio_driver) NewAudioDriver = nullptr;
    decltype(&delete_fluid_audio_driver) DeleteAudioDriver = nullptr;
    decltype(&fluid_synth_sfload) SoundFontLoad = nullptr;
    decltype(&fluid_synth_get_active_voice_count) ActiveVoiceCount = nullptr;
    decltype(&fluid_synth_all_sounds_off) AllSoundsOff = nullptr;
    decltype(&fluid_synth_noteon) NoteOn = nullptr;
    decltype(&fluid_synth_noteoff) NoteOff = nullptr;
    decltype(&fluid_synth_cc) ControlChange = nullptr;
    decltype(&fluid_synth_program_change) ProgramChange = nullptr;
    decltype(&fluid_synth_pitch_bend) PitchBend = nullptr;
    bool Complete = true;
};

// Null when the library or one of its functions is missing: then there is no MIDI device.
const FluidSynthApi* FluidSynth()
{
    static const FluidSynthApi api = [] {
        static const SharedLibrary library({"libfluidsynth.so.3", "libfluidsynth.so"});
        FluidSynthApi a;
        a.Complete = library.Loaded();
        library.Find(a.SetLogFunction, "fluid_set_log_function", a.Complete);
        library.Find(a.NewSettings, "new_fluid_settings", a.Complete);
        library.Find(a.DeleteSettings, "delete_fluid_settings", a.Complete);
        library.Find(a.SettingsSetInt, "fluid_settings_setint", a.Complete);
        library.Find(a.SettingsSetNum, "fluid_settings_setnum", a.Complete);
        library.Find(a.SettingsSetStr, "fluid_settings_setstr", a.Complete);
        library.Find(a.NewSynth, "new_fluid_synth", a.Complete);
        library.Find(a.DeleteSynth, "delete_fluid_synth", a.Complete);
        library.Find(a.NewAudioDriver, "new_fluid_audio_driver", a.Complete);
        library.Find(a.DeleteAudioDriver, "delete_fluid_audio_driver", a.Complete);
        library.Find(a.SoundFontLoad, "fluid_synth_sfload", a.Complete);
        library.Find(a.ActiveVoiceCount, "fluid_synth_get_active_voice_count", a.Complete);
        library.Find(a.AllSoundsOff, "fluid_synth_all_sounds_off", a.Complete);
        library.Find(a.NoteOn, "fluid_synth_noteon", a.Complete);
        library.Find(a.NoteOff, "fluid_synth_noteoff", a.Complete);
        library.Find(a.ControlChange, "fluid_synth_cc", a.Complete);
        library.Find(a.ProgramChange, "fluid_synth_program_change", a.Complete);
        library.Find(a.PitchBend, "fluid_synth_pitch_bend", a.Complete);
        return a;
    }();
    return api.Complete ? &api : nullptr;
}

void SilenceFluidSynthLog(const FluidSynthApi& api)
{
    static const bool done = [&api] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            api.SetLogFunction(level, QuietLog, nullptr);
        // The synthesizer brought the sound library along; it is only asked, never loaded for this.
        static const SharedLibrary alsa({"libasound.so.2"});
        bool found = alsa.Loaded();
        decltype(&snd_lib_error_set_handler) setHandler = nullptr;
        alsa.Find(setHandler, "snd_lib_error_set_handler", found);
        if (found)
            setHandler(QuietAlsaLog);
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
    const FluidSynthApi* Api = nullptr; // set by the first Open that finds the library
    fluid_settings_t* Settings = nullptr;
    fluid_synth_t* Synth = nullptr;
    fluid_audio_driver_t* Driver = nullptr;
    bool SoundFontLoaded = false;
    bool Open = false; // the device as the music sees it; the audio output (Driver) comes and goes

    ~Impl()
    {
        if (Driver)
            Api->DeleteAudioDriver(Driver);
        if (Synth)
            Api->DeleteSynth(Synth);
        if (Settings)
            Api->DeleteSettings(Settings);
    }

    bool CreateSynth()
    {
        if (Synth)
            return true;
        Settings = Api->NewSettings();
        if (!Settings)
            return false;
        // Samples are read when an instrument is chosen, not the whole SoundFont at start.
        Api->SettingsSetInt(Settings, "synth.dynamic-sample-loading", 1);
        // The default gain leaves the soft start of the melody barely audible.
        Api->SettingsSetNum(Settings, "synth.gain", 0.6);
        if (!Options.FileName.empty())
            Api->SettingsSetStr(Settings, "audio.file.name", Options.FileName.c_str());
        Synth = Api->NewSynth(Settings);
        return Synth != nullptr;
    }

    void ReleaseDriver()
    {
        if (!Driver)
            return;
        Api->DeleteAudioDriver(Driver);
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
            if (Api->SettingsSetStr(Settings, "audio.driver", name.c_str()) != FLUID_OK)
                continue;
            Driver = Api->NewAudioDriver(Settings, Synth);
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
    if (!d.Api)
        d.Api = FluidSynth();
    if (!d.Api)
        return false;
    SilenceFluidSynthLog(*d.Api);
    const std::string soundFont =
        d.Options.SoundFont.empty() ? FindGeneralMidiSoundFont() : d.Options.SoundFont;
    if (soundFont.empty() && !d.SoundFontLoaded)
        return false;
    if (!d.CreateSynth() || !d.CreateDriver())
        return false;
    if (!d.SoundFontLoaded) {
        if (d.Api->SoundFontLoad(d.Synth, soundFont.c_str(), 1) == FLUID_FAILED) {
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
    return impl_->Open && impl_->Synth && impl_->Api->ActiveVoiceCount(impl_->Synth) > 0;
}

void FluidSynthOut::Suspend()
{
    Impl& d = *impl_;
    if (!d.Driver || d.KeepsDriver())
        return;
    d.ReleaseDriver();
    // A voice cut off now must not sound again with the next note.
    d.Api->AllSoundsOff(d.Synth, -1);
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
    case 0x80: d.Api->NoteOff(synth, channel, key); break;
    case 0x90: // velocity 0 ends the note
        d.Api->NoteOn(synth, channel, key, value);
        break;
    case 0xB0: d.Api->ControlChange(synth, channel, key, value); break;
    case 0xC0: d.Api->ProgramChange(synth, channel, key); break;
    case 0xE0: d.Api->PitchBend(synth, channel, key | (value << 7)); break;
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
    d.Api->AllSoundsOff(d.Synth, -1);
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
