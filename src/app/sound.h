#pragma once

#include <QString>

#include <map>
#include <string>

class QSoundEffect;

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

private:
    QSoundEffect* Effect(const QString& path);

    std::map<QString, QSoundEffect*> effects_;
    QSoundEffect* playing_ = nullptr;
    std::string lastRequested_;
    bool muted_ = false;
};

} // namespace quaderon
