#include "ui/platform/single_instance.h"

#include "ui/texts/file_name_text.h"

#include "core/game.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <utility>

namespace quaderon {

namespace {

constexpr char StartFrame = static_cast<char>(255);
constexpr char EndFrame = 0;
constexpr int MaxPendingConnections = 4;
constexpr const char* SocketFileName = "quaderon.socket";

// A folder nobody else can enter or change: a real directory (no link), ours, no rights for others.
bool IsPrivateFolder(const QByteArray& path)
{
    struct stat info {};
    return !path.isEmpty() && ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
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
    // No usable runtime folder: a private folder of our own, made only by us and only for us.
    const QByteArray own =
        QFile::encodeName(QDir::tempPath()) + "/quaderon-" + QByteArray::number(::getuid());
    if (::mkdir(own.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    if (!IsPrivateFolder(own))
        return {};
    return QFile::decodeName(own) + '/' + SocketFileName;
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

SingleInstance::StartResult SingleInstance::Start(const QByteArray& commandLineText, int timeoutMs)
{
    if (path_.isEmpty())
        return StartResult::Alone;
    // Starts take turns: the one that finds nobody listening sets up the socket before the next one looks.
    // A lock that cannot be had in time does not stop the start.
    QLockFile lock(path_ + ".lock");
    lock.tryLock(3 * timeoutMs);
    if (HandOverToRunningCopy(commandLineText, timeoutMs))
        return StartResult::HandedOver;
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

bool SingleInstance::HandOverToRunningCopy(const QByteArray& commandLineText, int timeoutMs)
{
    bool exists = false;
    if (path_.isEmpty() || !SocketFileIsOurs(exists))
        return false;
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // Whoever answers must be this user's copy; nothing is said to anybody else.
    if (!PeerIsOwner(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    if (!commandLineText.isEmpty()) {
        QByteArray frames;
        frames += StartFrame;
        frames += commandLineText;
        frames += EndFrame;
        socket.write(frames);
        socket.waitForBytesWritten(timeoutMs);
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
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
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        if (!connections_.contains(socket))
            return;
        Receive(socket);
        connections_.remove(socket);
        socket->deleteLater();
        emit ActivationRequested();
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
    const QByteArray bytes = socket->readAll();
    for (char byte : bytes) {
        if (byte == StartFrame) {
            connection.frame.clear();
            connection.inFrame = true;
            connection.overlong = false;
        } else if (!connection.inFrame) {
            // bytes outside a frame mean nothing
        } else if (byte == EndFrame) {
            connection.inFrame = false;
            if (!connection.overlong)
                Deliver(std::exchange(connection.frame, {}));
            connection.frame.clear();
        } else if (connection.frame.size() >= MaxFrameBytes) {
            connection.overlong = true;
            connection.frame.clear();
        } else if (!connection.overlong) {
            connection.frame += byte;
        }
    }
}

} // namespace quaderon
