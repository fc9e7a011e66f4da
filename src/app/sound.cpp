#include "app/sound.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

#include <cstdlib>

namespace quaderon {

namespace {

constexpr const char* RecordSound = "JUBEL";

} // namespace

WavePlayer::WavePlayer() : muted_(std::getenv("QUADERON_NO_SOUND") != nullptr)
{
    // Loaded ahead, so the first blocked push is heard without delay.
    if (!muted_) {
        Effect(ResourcePath("SPUSH"));
        Effect(ResourcePath(RecordSound));
    }
}

WavePlayer::~WavePlayer()
{
    for (auto& [path, effect] : effects_) {
        effect->stop();
        delete effect;
    }
}

QString WavePlayer::ResourcePath(const std::string& name)
{
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos)
        return {};
    const QString path = QStringLiteral(":/sounds/") + QString::fromStdString(name).toLower() + ".wav";
    return QFile::exists(path) ? path : QString();
}

QSoundEffect* WavePlayer::Effect(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    auto found = effects_.find(path);
    if (found != effects_.end())
        return found->second;
    auto* effect = new QSoundEffect;
    effect->setSource(QUrl(QStringLiteral("qrc") + path));
    effects_.emplace(path, effect);
    return effect;
}

void WavePlayer::PlayWaveResource(const std::string& name)
{
    lastRequested_ = name;
    if (muted_)
        return;
    QSoundEffect* effect = Effect(ResourcePath(name));
    if (!effect)
        return;
    if (playing_)
        playing_->stop();
    effect->stop();
    effect->play();
    playing_ = effect;
}

void WavePlayer::StopRecordSound()
{
    auto found = effects_.find(ResourcePath(RecordSound));
    if (found != effects_.end())
        found->second->stop();
}

} // namespace quaderon
