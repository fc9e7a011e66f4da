// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/platform/single_instance.h"

#include "ui/texts/file_name_text.h"

#include "core/game.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

#include <cctype>
#include <cerrno>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <utility>

namespace quaderon {

namespace {

constexpr int MaxPendingConnections = 4;
constexpr const char* SocketFileName = "quaderon.socket";

// A folder nobody else can enter or change: a real directory (no link), ours, no rights for others.
bool IsPrivateFolder(const QByteArray& path)
{
    struct stat info {};
    return !path.isEmpty() && ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// A folder of the player's own that others cannot write to: ours or the system's, no write right for
// anybody else. A link to such a folder will do (a cache folder moved to another disk).
bool IsOwnParentFolder(const QByteArray& path)
{
    struct stat info {};
    return !path.isEmpty() && ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           (info.st_uid == ::getuid() || info.st_uid == 0) && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Our own folder `name` inside `parent`, made for us alone. A folder of ours whose mode was widened is
// narrowed again; one of anybody else, or a link, is never used.
QByteArray PrivateFolderIn(const QByteArray& parent, const QByteArray& name)
{
    if (!IsOwnParentFolder(parent))
        return {};
    const QByteArray folder = parent + '/' + name;
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat info {};
    if (::lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return {};
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(folder.constData(), 0700) != 0)
        return {};
    return IsPrivateFolder(folder) ? folder : QByteArray();
}

// The player's cache folder ($XDG_CACHE_HOME, else ~/.cache), made when missing.
QByteArray CacheFolder()
{
    QByteArray cache = qgetenv("XDG_CACHE_HOME");
    if (!cache.startsWith('/')) {
        QByteArray home = qgetenv("HOME");
        if (!home.startsWith('/')) {
            if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
                home = entry->pw_dir;
        }
        if (!home.startsWith('/') || !IsOwnParentFolder(home))
            return {};
        cache = home + "/.cache";
    }
    if (::mkdir(cache.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return cache;
}

// A home folder may be shared between machines; a socket belongs to one of them.
QByteArray HostTag()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return "local";
    QByteArray tag;
    for (const char* c = name; *c && tag.size() < 40; ++c)
        tag += std::isalnum(static_cast<unsigned char>(*c)) || *c == '-' || *c == '.' ? *c : '_';
    return tag.isEmpty() ? QByteArray("local") : tag;
}

} // namespace

SingleInstance::SingleInstance(QString socketPath, uid_t owner, QObject* parent)
    : QObject(parent), path_(std::move(socketPath)), owner_(owner)
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.setMaxPendingConnections(MaxPendingConnections);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection())
            Accept(socket);
    });
}

SingleInstance::~SingleInstance()
{
    for (auto it = connections_.begin(); it != connections_.end(); ++it)
        it.key()->disconnect(this);
}

QString SingleInstance::DefaultServerName()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && IsPrivateFolder(runtime))
        return QFile::decodeName(runtime) + '/' + SocketFileName;
    // No usable runtime folder: a private folder of our own in the player's cache folder, never in a
    // folder that others may write to, where anybody could take the name first.
    const QByteArray own = PrivateFolderIn(CacheFolder(), "quaderon-runtime");
    if (own.isEmpty())
        return {};
    return QFile::decodeName(own + "/quaderon-" + HostTag() + ".socket");
}

QByteArray SingleInstance::EncodeFrame(const QByteArray& text)
{
    if (text.size() > MaxFrameBytes)
        return {};
    const auto size = static_cast<quint32>(text.size());
    QByteArray frame;
    frame.reserve(FrameHeaderBytes + text.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        frame += static_cast<char>((size >> shift) & 0xFF);
    return frame + text;
}

SingleInstance::FrameState SingleInstance::DecodeFrame(const QByteArray& received, QByteArray& text)
{
    if (received.size() < FrameHeaderBytes)
        return FrameState::Incomplete;
    quint32 size = 0;
    for (int i = 0; i < FrameHeaderBytes; ++i)
        size = (size << 8) | static_cast<unsigned char>(received[i]);
    if (size > static_cast<quint32>(MaxFrameBytes))
        return FrameState::Invalid;
    if (received.size() - FrameHeaderBytes < static_cast<qsizetype>(size))
        return FrameState::Incomplete;
    text = received.mid(FrameHeaderBytes, static_cast<qsizetype>(size));
    return FrameState::Complete;
}

QByteArray SingleInstance::CommandLineText(const QStringList& arguments, const QString& currentFolder)
{
    if (arguments.isEmpty())
        return {};
    const QString name = arguments.join(' ');
    const QString absolute =
        QFileInfo(name).isAbsolute() ? name : QDir::cleanPath(QDir(currentFolder).absoluteFilePath(name));
    return QByteArray::fromStdString(QStringToFileName(absolute)) + ' ';
}

SingleInstance::StartResult SingleInstance::Start(const QByteArray& commandLineText, int timeoutMs,
                                                  int acknowledgeTimeoutMs)
{
    if (path_.isEmpty())
        return StartResult::Alone;
    // Starts take turns: the one that finds nobody listening sets up the socket before the next one looks.
    // A lock that cannot be had in time does not stop the start.
    QLockFile lock(path_ + ".lock");
    lock.tryLock(2 * timeoutMs + acknowledgeTimeoutMs);
    switch (HandOverToRunningCopy(commandLineText, timeoutMs, acknowledgeTimeoutMs)) {
    case HandOver::Taken: return StartResult::HandedOver;
    case HandOver::NotTaken: return StartResult::NotTaken;
    case HandOver::NoCopy: break;
    }
    return Listen() ? StartResult::Listening : StartResult::Alone;
}

bool SingleInstance::SocketFileIsOurs(bool& exists) const
{
    struct stat info {};
    exists = ::lstat(QFile::encodeName(path_).constData(), &info) == 0;
    return exists && S_ISSOCK(info.st_mode) && info.st_uid == owner_;
}

bool SingleInstance::PeerIsOwner(qintptr descriptor) const
{
    struct ucred peer {};
    socklen_t length = sizeof peer;
    return descriptor >= 0 &&
           ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           length == sizeof peer && peer.uid == owner_;
}

SingleInstance::HandOver SingleInstance::HandOverToRunningCopy(const QByteArray& commandLineText,
                                                               int timeoutMs, int acknowledgeTimeoutMs)
{
    bool exists = false;
    if (path_.isEmpty() || !SocketFileIsOurs(exists))
        return HandOver::NoCopy;
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(timeoutMs))
        return HandOver::NoCopy;
    // Whoever answers must be this user's copy; nothing is said to anybody else.
    if (!PeerIsOwner(socket.socketDescriptor())) {
        socket.abort();
        return HandOver::NoCopy;
    }
    const QByteArray frame = EncodeFrame(commandLineText);
    if (frame.isEmpty()) {
        socket.abort();
        return HandOver::NotTaken;
    }
    socket.write(frame);
    // The answer comes once the running copy has the text; a copy that is stuck or swamped gives none.
    QElapsedTimer waited;
    waited.start();
    bool taken = false;
    while (!taken) {
        if (socket.bytesAvailable() == 0) {
            const qint64 left = acknowledgeTimeoutMs - waited.elapsed();
            if (left <= 0 || socket.state() != QLocalSocket::ConnectedState ||
                !socket.waitForReadyRead(static_cast<int>(left)))
                break;
        }
        taken = socket.readAll().contains(Acknowledge);
    }
    socket.abort();
    return taken ? HandOver::Taken : HandOver::NotTaken;
}

bool SingleInstance::Listen()
{
    if (path_.isEmpty())
        return false;
    bool exists = false;
    if (SocketFileIsOurs(exists)) {
        // A copy that ended without cleaning up leaves its socket behind; nobody answered on it.
        ::unlink(QFile::encodeName(path_).constData());
    } else if (exists) {
        return false; // not ours: leave it alone and run without the service
    }
    return server_.listen(path_);
}

void SingleInstance::StartDelivering()
{
    delivering_ = true;
    const QList<QByteArray> waiting = std::exchange(waiting_, {});
    for (const QByteArray& text : waiting)
        emit CommandLineReceived(text);
}

void SingleInstance::Deliver(const QByteArray& text)
{
    if (delivering_)
        emit CommandLineReceived(text);
    else
        waiting_.append(text);
}

void SingleInstance::Accept(QLocalSocket* socket)
{
    if (connections_.size() >= MaxConnections || !PeerIsOwner(socket->socketDescriptor())) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    Connection& connection = connections_[socket];
    connection.deadline = new QTimer(socket);
    connection.deadline->setSingleShot(true);
    connect(connection.deadline, &QTimer::timeout, this, [this, socket] { Drop(socket); });
    connection.deadline->start(ConnectionTimeoutMs);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Receive(socket); });
    // A peer that leaves before its frame is complete asked for nothing.
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        if (!connections_.contains(socket))
            return;
        Receive(socket);
        Drop(socket);
    });
    // Bytes may have arrived before the handlers were connected.
    if (socket->bytesAvailable() > 0)
        Receive(socket);
}

void SingleInstance::Drop(QLocalSocket* socket)
{
    if (!connections_.remove(socket))
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void SingleInstance::Receive(QLocalSocket* socket)
{
    auto it = connections_.find(socket);
    if (it == connections_.end())
        return;
    Connection& connection = *it;
    // Never more than one frame's worth is kept.
    connection.received += socket->read(FrameHeaderBytes + MaxFrameBytes - connection.received.size());
    QByteArray text;
    switch (DecodeFrame(connection.received, text)) {
    case FrameState::Incomplete: return;
    case FrameState::Invalid: Drop(socket); return;
    case FrameState::Complete: break;
    }
    // One frame per connection. It is answered before the text is acted on, since opening the file may
    // show a message that waits for the player.
    connections_.remove(socket);
    socket->disconnect(this);
    socket->write(&Acknowledge, 1);
    socket->flush();
    socket->disconnectFromServer();
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (socket->state() == QLocalSocket::UnconnectedState)
        socket->deleteLater();
    if (!text.isEmpty())
        Deliver(text);
    emit ActivationRequested();
}

} // namespace quaderon
