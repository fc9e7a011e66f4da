// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/audio/wave_output.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>

namespace quaderon {

// The wave sounds compiled into the program. One sound plays at a time: a new one cuts off the one
// still playing, and the same one starts again from its beginning.
class WavePlayer {
public:
    WavePlayer();
    ~WavePlayer();
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    // "SPUSH", "JUBEL": returns at once. An unknown name or a failing player gives silence.
    void PlayWaveResource(const std::string& name);
    // Leaving the solved display ends the record sound.
    void StopRecordSound();

    // The resource file of a sound name, or an empty string when there is none.
    static QString ResourcePath(const std::string& name);
    // What the last call asked for, played or not (for the tests).
    const std::string& LastRequested() const { return lastRequested_; }

    // A PCM wave file split into its format and its samples; false when it is not one we can play.
    using Wave = PcmSound;
    static bool DecodeWave(const QByteArray& file, Wave& wave);

private:
    // Made with the first sound: a game played in silence never loads a sound library.
    std::unique_ptr<WaveOutput> output_;
    std::string playingName_;
    std::string lastRequested_;
    bool muted_ = false;
};

} // namespace quaderon
