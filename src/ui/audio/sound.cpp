// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/audio/sound.h"

#include <QFile>

#include <cstdlib>
#include <cstring>

namespace quaderon {

namespace {
constexpr const char* RecordSound = "JUBEL";

quint32 Read32(const QByteArray& data, int at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<quint32>(p[3]) << 24);
}

quint16 Read16(const QByteArray& data, int at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData() + at);
    return static_cast<quint16>(p[0] | (p[1] << 8));
}
} // namespace

WavePlayer::WavePlayer() : muted_(std::getenv("QUADERON_NO_SOUND") != nullptr) {}

WavePlayer::~WavePlayer() = default;

QString WavePlayer::ResourcePath(const std::string& name)
{
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos)
        return {};
    const QString path = QStringLiteral(":/sounds/") + QString::fromStdString(name).toLower() + ".wav";
    return QFile::exists(path) ? path : QString();
}

bool WavePlayer::DecodeWave(const QByteArray& file, Wave& wave)
{
    if (file.size() < 12 || std::memcmp(file.constData(), "RIFF", 4) != 0 ||
        std::memcmp(file.constData() + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    // Walk the chunks; each is a four-letter id, a 32-bit size and its bytes (padded to even length).
    for (int at = 12; at + 8 <= file.size();) {
        const QByteArray id = file.mid(at, 4);
        const quint32 size = Read32(file, at + 4);
        const int body = at + 8;
        if (size > static_cast<quint32>(file.size() - body))
            return false;
        if (id == "fmt " && size >= 16) {
            if (Read16(file, body) != 1) // PCM only
                return false;
            wave.Channels = Read16(file, body + 2);
            wave.SampleRate = static_cast<int>(Read32(file, body + 4));
            wave.BitsPerSample = Read16(file, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            wave.Samples = file.mid(body, static_cast<int>(size));
            return haveFormat && wave.Channels > 0 && wave.SampleRate > 0 &&
                   (wave.BitsPerSample == 8 || wave.BitsPerSample == 16);
        }
        at = body + static_cast<int>(size) + static_cast<int>(size & 1);
    }
    return false;
}

void WavePlayer::PlayWaveResource(const std::string& name)
{
    lastRequested_ = name;
    if (muted_)
        return;
    QFile file(ResourcePath(name));
    Wave wave;
    if (!file.open(QIODevice::ReadOnly) || !DecodeWave(file.readAll(), wave))
        return;
    if (!output_)
        output_ = std::make_unique<WaveOutput>();
    output_->Play(std::move(wave));
    playingName_ = name;
}

void WavePlayer::StopRecordSound()
{
    if (playingName_ == RecordSound && output_)
        output_->Stop();
    playingName_.clear();
}

} // namespace quaderon
