// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quaderon {

// PCM samples and their format: 8-bit unsigned or 16-bit signed little-endian, interleaved.
struct PcmSound {
    int SampleRate = 0;
    int Channels = 0;
    int BitsPerSample = 0;
    QByteArray Samples;
};

// One open audio output for sounds of one format; only the playing thread uses it.
class WaveDevice {
public:
    virtual ~WaveDevice() = default;
    bool Fits(const PcmSound& sound) const
    {
        return sound.SampleRate == rate_ && sound.Channels == channels_ && sound.BitsPerSample == bits_;
    }
    // Blocks while the device is full, so about as long as the bytes take to be heard.
    virtual bool Write(const char* data, qsizetype bytes) = 0;
    // After the last piece: plays even a sound shorter than the device's start level.
    virtual void Start() {}
    // What has been written and not yet heard.
    virtual std::chrono::microseconds Pending() = 0;
    // Cuts off what is still to be heard; the device takes the next sound at once.
    virtual void Drop() = 0;
    // Waits for the end of what is written.
    virtual void Drain() = 0;

protected:
    explicit WaveDevice(const PcmSound& sound)
        : rate_(sound.SampleRate), channels_(sound.Channels), bits_(sound.BitsPerSample)
    {
    }
    int rate_, channels_, bits_;
};

// Where the sounds go: the sound server's simple interface first (PulseAudio's, which PipeWire speaks as
// well), else an ALSA device. The libraries are tried in turn and opened with the first sound.
struct WaveOutputOptions {
    std::vector<std::string> PulseLibraries{"libpulse-simple.so.0"};
    std::vector<std::string> AlsaLibraries{"libasound.so.2"};
    std::string PulseServer; // empty: the session's server
    std::string AlsaDevice = "default";
    // Instead of the libraries, when set (for the tests); null when there is no device.
    std::function<std::unique_ptr<WaveDevice>(const PcmSound&)> OpenDevice;
};

// Plays one sound at a time on a thread of its own, so the game never waits for the sound card. The
// thread starts with the first sound and sleeps while there is nothing to play; the audio output is
// taken for each sound and given back when it has played. Every failure gives silence.
class WaveOutput {
public:
    // How the last sound went, for the tests.
    enum class Outcome { None, Played, CutOff, NoLibrary, NoDevice };
    // How long the end waits for a sound library that does not come back (a sound server that hangs).
    static constexpr int ExitWaitMs = 1000;

    explicit WaveOutput(WaveOutputOptions options = {});
    // Cuts off what still plays and ends the thread; a thread stuck in a library is left to end alone.
    ~WaveOutput();
    WaveOutput(const WaveOutput&) = delete;
    WaveOutput& operator=(const WaveOutput&) = delete;

    // Returns at once; cuts off the sound still playing.
    void Play(PcmSound sound);
    // Cuts off the sound still playing, if any.
    void Stop();
    // Waits until every sound asked for has played or been cut off; the outcome of the last one.
    Outcome WaitUntilIdle();

    // What the game and the playing thread share; it lives as long as either of them.
    struct State;

private:
    std::shared_ptr<State> state_;
    std::thread thread_;
};

} // namespace quaderon
