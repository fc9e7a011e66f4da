// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/platform/single_instance.h"

#include "ui/texts/file_name_text.h"

#include "core/game.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace quaderon {

namespace {

// Connections the system holds until the running copy takes them; each is taken at once and refused
// beyond the connections served.
constexpr int ListenBacklog = 32;
constexpr const char* SocketFileName = "quaderon.socket";

// The address of a socket file; false when the path is too long for one.
bool SocketAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray name = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || name.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    return true;
}

// Closes a descriptor at the end of a scope.
struct Descriptor {
    int Fd = -1;
    explicit Descriptor(int fd) : Fd(fd) {}
    ~Descriptor()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// Waits up to `ms` for `events` on `fd`; false on timeout or error.
bool WaitFor(int fd, short events, qint64 ms)
{
    if (ms <= 0)
        return false;
    pollfd entry{fd, events, 0};
    int ready = 0;
    do
        ready = ::poll(&entry, 1, static_cast<int>(std::min<qint64>(ms, 1 << 30)));
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}

// A connection to the socket at `path`, not blocking; -1 when nobody listens there. A listener whose
// queue is full is tried again until the time is up.
int ConnectTo(const QString& path, int timeoutMs)
{
    sockaddr_un address{};
    if (!SocketAddress(path, address))
        return -1;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return fd;
        const int error = errno;
        ::close(fd);
        if (error != EAGAIN || waited.elapsed() >= timeoutMs)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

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
}

SingleInstance::~SingleInstance()
{
    while (!connections_.empty())
        Drop(connections_.begin()->first);
    if (listening_ < 0)
        return;
    incoming_->setEnabled(false);
    ::close(listening_);
    const QByteArray name = QFile::encodeName(path_);
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0 && info.st_dev == socketDevice_ && info.st_ino == socketInode_)
        ::unlink(name.constData());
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

bool SingleInstance::PeerIsOwner(int descriptor) const
{
    struct ucred peer {};
    socklen_t length = sizeof peer;
    return descriptor >= 0 && ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           length == sizeof peer && peer.uid == owner_;
}

SingleInstance::HandOver SingleInstance::HandOverToRunningCopy(const QByteArray& commandLineText,
                                                               int timeoutMs, int acknowledgeTimeoutMs)
{
    bool exists = false;
    if (path_.isEmpty() || !SocketFileIsOurs(exists))
        return HandOver::NoCopy;
    const Descriptor socket(ConnectTo(path_, timeoutMs));
    if (socket.Fd < 0)
        return HandOver::NoCopy;
    // Whoever answers must be this user's copy; nothing is said to anybody else.
    if (!PeerIsOwner(socket.Fd))
        return HandOver::NoCopy;
    const QByteArray frame = EncodeFrame(commandLineText);
    if (frame.isEmpty())
        return HandOver::NotTaken;
    // The answer comes once the running copy has the text; a copy that is stuck or swamped gives none.
    QElapsedTimer waited;
    waited.start();
    for (qsizetype sent = 0; sent < frame.size();) {
        const ssize_t n = ::send(socket.Fd, frame.constData() + sent,
                                 static_cast<std::size_t>(frame.size() - sent), MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) ||
                 !WaitFor(socket.Fd, POLLOUT, acknowledgeTimeoutMs - waited.elapsed()))
            return HandOver::NotTaken;
    }
    for (;;) {
        char answer[64];
        const ssize_t n = ::recv(socket.Fd, answer, sizeof answer, 0);
        if (n > 0 && std::memchr(answer, Acknowledge, static_cast<std::size_t>(n)) != nullptr)
            return HandOver::Taken;
        if (n > 0 || (n < 0 && errno == EINTR))
            continue;
        // Closed without an answer, or nothing in time.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) ||
            !WaitFor(socket.Fd, POLLIN, acknowledgeTimeoutMs - waited.elapsed()))
            return HandOver::NotTaken;
    }
}

bool SingleInstance::Listen()
{
    if (path_.isEmpty() || listening_ >= 0)
        return false;
    bool exists = false;
    if (SocketFileIsOurs(exists)) {
        // A copy that ended without cleaning up leaves its socket behind; nobody answered on it.
        ::unlink(QFile::encodeName(path_).constData());
    } else if (exists) {
        return false; // not ours: leave it alone and run without the service
    }
    sockaddr_un address{};
    if (!SocketAddress(path_, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // The folder is ours alone already; the socket file takes no rights for others either.
    struct stat info {};
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    if (::chmod(address.sun_path, 0600) != 0 || ::lstat(address.sun_path, &info) != 0 ||
        ::listen(fd, ListenBacklog) != 0) {
        ::close(fd);
        ::unlink(address.sun_path);
        return false;
    }
    listening_ = fd;
    socketDevice_ = info.st_dev;
    socketInode_ = info.st_ino;
    incoming_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(incoming_, &QSocketNotifier::activated, this, &SingleInstance::AcceptPending);
    return true;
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

void SingleInstance::AcceptPending()
{
    for (;;) {
        const int fd = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0)
            Accept(fd);
        else if (errno != EINTR && errno != ECONNABORTED)
            return;
    }
}

void SingleInstance::Accept(int descriptor)
{
    if (static_cast<int>(connections_.size()) >= MaxConnections || !PeerIsOwner(descriptor)) {
        ::close(descriptor);
        return;
    }
    Connection& connection = connections_[descriptor];
    connection.readable = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(connection.readable, &QSocketNotifier::activated, this,
            [this, descriptor] { Receive(descriptor); });
    connection.deadline = new QTimer(this);
    connection.deadline->setSingleShot(true);
    connect(connection.deadline, &QTimer::timeout, this, [this, descriptor] { Drop(descriptor); });
    connection.deadline->start(ConnectionTimeoutMs);
    // Bytes may have arrived with the connection.
    Receive(descriptor);
}

void SingleInstance::Drop(int descriptor)
{
    const auto it = connections_.find(descriptor);
    if (it == connections_.end())
        return;
    Connection connection = std::move(it->second);
    connections_.erase(it);
    // The notifier is asked no more before its descriptor is closed, and goes once its signal is done.
    connection.readable->setEnabled(false);
    connection.readable->deleteLater();
    connection.deadline->stop();
    connection.deadline->deleteLater();
    // Bytes left unread would make the system cut the connection before the peer reads the answer.
    char rest[4096];
    for (int i = 0; i < 16 && ::recv(descriptor, rest, sizeof rest, 0) > 0; ++i) {
    }
    ::close(descriptor);
}

void SingleInstance::Receive(int descriptor)
{
    const auto it = connections_.find(descriptor);
    if (it == connections_.end())
        return;
    Connection& connection = it->second;
    // Never more than one frame's worth is kept.
    bool ended = false;
    while (connection.received.size() < FrameHeaderBytes + MaxFrameBytes) {
        const qsizetype room = FrameHeaderBytes + MaxFrameBytes - connection.received.size();
        char buffer[4096];
        const ssize_t n =
            ::recv(descriptor, buffer, static_cast<std::size_t>(std::min<qsizetype>(room, sizeof buffer)), 0);
        if (n > 0) {
            connection.received.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A peer that leaves before its frame is complete asked for nothing.
        ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    QByteArray text;
    switch (DecodeFrame(connection.received, text)) {
    case FrameState::Incomplete:
        if (ended)
            Drop(descriptor);
        return;
    case FrameState::Invalid: Drop(descriptor); return;
    case FrameState::Complete: break;
    }
    // One frame per connection. It is answered before the text is acted on, since opening the file may
    // show a message that waits for the player.
    [[maybe_unused]] const ssize_t answered = ::send(descriptor, &Acknowledge, 1, MSG_NOSIGNAL);
    Drop(descriptor);
    if (!text.isEmpty())
        Deliver(text);
    emit ActivationRequested();
}

} // namespace quaderon
