// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/audio/wave_output.h"

#include "ui/settings/shared_library.h"

#include <alsa/asoundlib.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace quaderon {

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// Audio goes to the device in pieces this long, so a new sound is noticed within about this time.
constexpr int ChunkMs = 20;
// What the device may hold ahead of what is heard.
constexpr unsigned BufferUs = 100000;
// A full device is waited for in steps this long; one that takes nothing for longer has stopped.
constexpr int WaitMs = 50;
constexpr int StalledMs = 1000;

// A missing card is reported line by line on stderr; whether there is sound is only our question.
void QuietAlsaLog(const char*, int, const char*, int, const char*, ...) {}

struct PulseApi {
    decltype(&pa_simple_new) New = nullptr;
    decltype(&pa_simple_free) Free = nullptr;
    decltype(&pa_simple_write) Write = nullptr;
    decltype(&pa_simple_drain) Drain = nullptr;
    decltype(&pa_simple_flush) Flush = nullptr;
    decltype(&pa_simple_get_latency) Latency = nullptr;
    bool Complete = true;

    explicit PulseApi(const SharedLibrary& library)
    {
        Complete = library.Loaded();
        library.Find(New, "pa_simple_new", Complete);
        library.Find(Free, "pa_simple_free", Complete);
        library.Find(Write, "pa_simple_write", Complete);
        library.Find(Drain, "pa_simple_drain", Complete);
        library.Find(Flush, "pa_simple_flush", Complete);
        library.Find(Latency, "pa_simple_get_latency", Complete);
    }
};

struct AlsaApi {
    decltype(&snd_pcm_open) Open = nullptr;
    decltype(&snd_pcm_nonblock) NonBlock = nullptr;
    decltype(&snd_pcm_set_params) SetParams = nullptr;
    decltype(&snd_pcm_writei) WriteI = nullptr;
    decltype(&snd_pcm_recover) Recover = nullptr;
    decltype(&snd_pcm_wait) Wait = nullptr;
    decltype(&snd_pcm_state) State = nullptr;
    decltype(&snd_pcm_start) Start = nullptr;
    decltype(&snd_pcm_delay) Delay = nullptr;
    decltype(&snd_pcm_drop) Drop = nullptr;
    decltype(&snd_pcm_prepare) Prepare = nullptr;
    decltype(&snd_pcm_drain) Drain = nullptr;
    decltype(&snd_pcm_close) Close = nullptr;
    bool Complete = true;

    explicit AlsaApi(const SharedLibrary& library)
    {
        Complete = library.Loaded();
        library.Find(Open, "snd_pcm_open", Complete);
        library.Find(NonBlock, "snd_pcm_nonblock", Complete);
        library.Find(SetParams, "snd_pcm_set_params", Complete);
        library.Find(WriteI, "snd_pcm_writei", Complete);
        library.Find(Recover, "snd_pcm_recover", Complete);
        library.Find(Wait, "snd_pcm_wait", Complete);
        library.Find(State, "snd_pcm_state", Complete);
        library.Find(Start, "snd_pcm_start", Complete);
        library.Find(Delay, "snd_pcm_delay", Complete);
        library.Find(Drop, "snd_pcm_drop", Complete);
        library.Find(Prepare, "snd_pcm_prepare", Complete);
        library.Find(Drain, "snd_pcm_drain", Complete);
        library.Find(Close, "snd_pcm_close", Complete);
        decltype(&snd_lib_error_set_handler) setHandler = nullptr;
        bool found = library.Loaded();
        library.Find(setHandler, "snd_lib_error_set_handler", found);
        if (found)
            setHandler(QuietAlsaLog);
    }
};

int FrameBytes(const PcmSound& sound)
{
    return sound.Channels * sound.BitsPerSample / 8;
}

class PulseDevice final : public WaveDevice {
public:
    PulseDevice(const PulseApi& api, pa_simple* stream, const PcmSound& sound)
        : WaveDevice(sound), api_(api), stream_(stream)
    {
    }
    ~PulseDevice() override { api_.Free(stream_); }

    static std::unique_ptr<WaveDevice> Open(const PulseApi& api, const std::string& server,
                                            const PcmSound& sound)
    {
        pa_sample_spec sampleFormat{};
        sampleFormat.format = sound.BitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
        sampleFormat.rate = static_cast<std::uint32_t>(sound.SampleRate);
        sampleFormat.channels = static_cast<std::uint8_t>(sound.Channels);
        const auto bytesPerMs = static_cast<std::uint32_t>(sound.SampleRate / 1000 * FrameBytes(sound));
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.tlength = bytesPerMs * (BufferUs / 1000);
        attr.prebuf = bytesPerMs * ChunkMs; // the first piece starts the sound
        attr.minreq = static_cast<std::uint32_t>(-1);
        attr.fragsize = static_cast<std::uint32_t>(-1);
        int error = 0;
        pa_simple* stream = api.New(server.empty() ? nullptr : server.c_str(), "Quaderon", PA_STREAM_PLAYBACK,
                                    nullptr, "Sound", &sampleFormat, nullptr, &attr, &error);
        if (!stream)
            return nullptr;
        return std::make_unique<PulseDevice>(api, stream, sound);
    }

    bool Write(const char* data, qsizetype bytes) override
    {
        int error = 0;
        return api_.Write(stream_, data, static_cast<std::size_t>(bytes), &error) == 0;
    }
    microseconds Pending() override
    {
        int error = 0;
        const pa_usec_t latency = api_.Latency(stream_, &error);
        return latency == static_cast<pa_usec_t>(-1) ? microseconds(0)
                                                     : microseconds(static_cast<std::int64_t>(latency));
    }
    void Drop() override
    {
        int error = 0;
        api_.Flush(stream_, &error);
    }
    void Drain() override
    {
        int error = 0;
        api_.Drain(stream_, &error);
    }

private:
    const PulseApi& api_;
    pa_simple* stream_;
};

class AlsaDevice final : public WaveDevice {
public:
    AlsaDevice(const AlsaApi& api, snd_pcm_t* pcm, const PcmSound& sound)
        : WaveDevice(sound), api_(api), pcm_(pcm), frameBytes_(FrameBytes(sound))
    {
    }
    ~AlsaDevice() override { api_.Close(pcm_); }

    static std::unique_ptr<WaveDevice> Open(const AlsaApi& api, const std::string& name,
                                            const PcmSound& sound)
    {
        snd_pcm_t* pcm = nullptr;
        // Never blocking: a card that another program holds, or one that stops taking samples, must not
        // hold up the sounds or the end of the program.
        if (api.Open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
            return nullptr;
        auto device = std::make_unique<AlsaDevice>(api, pcm, sound);
        if (api.SetParams(pcm, sound.BitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE,
                          SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(sound.Channels),
                          static_cast<unsigned>(sound.SampleRate), 1, BufferUs) < 0)
            return nullptr;
        return device;
    }

    bool Write(const char* data, qsizetype bytes) override
    {
        auto frames = static_cast<snd_pcm_uframes_t>(bytes / frameBytes_);
        for (int recoveries = 0, waits = 0; frames > 0;) {
            const snd_pcm_sframes_t written = api_.WriteI(pcm_, data, frames);
            if (written >= 0) {
                data += written * frameBytes_;
                frames -= static_cast<snd_pcm_uframes_t>(written);
                waits = 0;
            } else if (written == -EAGAIN) {
                // Full: wait for room, but not for a device that has stopped.
                if (api_.Wait(pcm_, WaitMs) <= 0 && ++waits * WaitMs > StalledMs)
                    return false;
            } else if (++recoveries > 2 || api_.Recover(pcm_, static_cast<int>(written), 1) < 0) {
                return false;
            }
        }
        return true;
    }
    void Start() override
    {
        if (api_.State(pcm_) == SND_PCM_STATE_PREPARED)
            api_.Start(pcm_);
    }
    microseconds Pending() override
    {
        snd_pcm_sframes_t delay = 0;
        if (api_.Delay(pcm_, &delay) < 0 || delay < 0)
            return microseconds(0);
        return microseconds(static_cast<std::int64_t>(delay) * 1000000 / rate_);
    }
    void Drop() override
    {
        api_.Drop(pcm_);
        api_.Prepare(pcm_);
    }
    void Drain() override
    {
        // Only the last few samples are left by now; afterwards the device takes a following sound.
        api_.NonBlock(pcm_, 0);
        api_.Drain(pcm_);
        api_.NonBlock(pcm_, 1);
        api_.Prepare(pcm_);
    }

private:
    const AlsaApi& api_;
    snd_pcm_t* pcm_;
    int frameBytes_;
};

// The two sound libraries, opened by the playing thread with the first sound.
struct Backends {
    SharedLibrary PulseLibrary;
    SharedLibrary AlsaLibrary;
    PulseApi Pulse{PulseLibrary};
    AlsaApi Alsa{AlsaLibrary};

    explicit Backends(const WaveOutputOptions& options)
        : PulseLibrary(options.PulseLibraries), AlsaLibrary(options.AlsaLibraries)
    {
    }

    std::unique_ptr<WaveDevice> Open(const WaveOutputOptions& options, const PcmSound& sound,
                                     WaveOutput::Outcome& failure) const
    {
        failure =
            Pulse.Complete || Alsa.Complete ? WaveOutput::Outcome::NoDevice : WaveOutput::Outcome::NoLibrary;
        std::unique_ptr<WaveDevice> device;
        if (Pulse.Complete)
            device = PulseDevice::Open(Pulse, options.PulseServer, sound);
        if (!device && Alsa.Complete)
            device = AlsaDevice::Open(Alsa, options.AlsaDevice, sound);
        return device;
    }
};

} // namespace

struct WaveOutput::State {
    WaveOutputOptions Options;
    std::mutex Mutex;
    std::condition_variable Wake;     // the thread waits here for work
    std::condition_variable Finished; // and tells here that it has none, or has ended
    PcmSound Next;
    bool HavePending = false;
    bool Busy = false;
    bool Quit = false;
    bool Ended = false;
    std::uint64_t Requests = 0; // counts Play and Stop: a change cuts off the sound in progress
    Outcome LastOutcome = Outcome::None;

    void Run();
    Outcome PlayOne(WaveDevice& device, const PcmSound& sound, std::uint64_t request);
    bool Interrupted(std::uint64_t request)
    {
        std::lock_guard lock(Mutex);
        return Quit || Requests != request;
    }
};

WaveOutput::WaveOutput(WaveOutputOptions options) : state_(std::make_shared<State>())
{
    state_->Options = std::move(options);
}

WaveOutput::~WaveOutput()
{
    std::unique_lock lock(state_->Mutex);
    state_->Quit = true;
    ++state_->Requests;
    state_->Wake.notify_all();
    if (!thread_.joinable())
        return;
    if (state_->Finished.wait_for(lock, milliseconds(ExitWaitMs), [this] { return state_->Ended; })) {
        lock.unlock();
        thread_.join();
    } else {
        thread_.detach(); // it holds the shared state and ends when the library lets it
    }
}

void WaveOutput::Play(PcmSound sound)
{
    {
        std::lock_guard lock(state_->Mutex);
        state_->Next = std::move(sound);
        state_->HavePending = true;
        state_->Busy = true;
        ++state_->Requests;
        if (!thread_.joinable())
            thread_ = std::thread([state = state_] { state->Run(); });
    }
    state_->Wake.notify_all();
}

void WaveOutput::Stop()
{
    {
        std::lock_guard lock(state_->Mutex);
        state_->Next = {};
        state_->HavePending = false;
        ++state_->Requests;
    }
    state_->Wake.notify_all();
}

WaveOutput::Outcome WaveOutput::WaitUntilIdle()
{
    std::unique_lock lock(state_->Mutex);
    state_->Finished.wait(lock, [this] { return !state_->Busy; });
    return state_->LastOutcome;
}

void WaveOutput::State::Run()
{
    std::unique_ptr<Backends> backends;
    std::unique_ptr<WaveDevice> device;
    for (;;) {
        PcmSound sound;
        std::uint64_t request = 0;
        {
            std::unique_lock lock(Mutex);
            if (!HavePending) {
                Busy = false;
                Finished.notify_all();
            }
            Wake.wait(lock, [this] { return Quit || HavePending; });
            if (Quit)
                break;
            sound = std::move(Next);
            Next = {};
            HavePending = false;
            request = Requests;
        }
        if (device && !device->Fits(sound))
            device.reset();
        Outcome outcome = Outcome::NoDevice;
        if (!device && Options.OpenDevice) {
            device = Options.OpenDevice(sound);
        } else if (!device) {
            if (!backends)
                backends = std::make_unique<Backends>(Options);
            device = backends->Open(Options, sound, outcome);
        }
        if (device)
            outcome = PlayOne(*device, sound, request);
        std::unique_lock lock(Mutex);
        LastOutcome = outcome;
        // The output is kept only for a sound that follows at once.
        if (!HavePending || outcome == Outcome::NoDevice) {
            lock.unlock();
            device.reset();
        }
    }
    device.reset();
    backends.reset();
    std::lock_guard lock(Mutex);
    Busy = false;
    Ended = true;
    Finished.notify_all();
}

WaveOutput::Outcome WaveOutput::State::PlayOne(WaveDevice& device, const PcmSound& sound,
                                               std::uint64_t request)
{
    const int frameBytes = FrameBytes(sound);
    const qsizetype size = sound.Samples.size() / frameBytes * frameBytes;
    const qsizetype chunk = std::max(1, sound.SampleRate * ChunkMs / 1000) * frameBytes;
    for (qsizetype at = 0; at < size; at += chunk) {
        if (Interrupted(request)) {
            device.Drop();
            return Outcome::CutOff;
        }
        if (!device.Write(sound.Samples.constData() + at, std::min(chunk, size - at))) {
            device.Drop();
            return Outcome::NoDevice;
        }
    }
    device.Start();
    // The end is waited for here rather than in the library, so that a new sound still cuts it off.
    {
        std::unique_lock lock(Mutex);
        if (Wake.wait_for(lock, device.Pending() + milliseconds(5),
                          [this, request] { return Quit || Requests != request; })) {
            lock.unlock();
            device.Drop();
            return Outcome::CutOff;
        }
    }
    device.Drain();
    return Outcome::Played;
}

} // namespace quaderon
