#include "app/single_instance.h"

#include "app/file_name_text.h"

#include "core/game.h"

#include <QLocalSocket>

#include <unistd.h>

namespace quaderon {

namespace {
constexpr char StartFrame = static_cast<char>(255);
constexpr char EndFrame = 0;
} // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), name_(std::move(serverName))
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Receive(socket); });
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
                Receive(socket);
                socket->deleteLater();
                emit ActivationRequested();
            });
        }
    });
}

QString SingleInstance::DefaultServerName()
{
    return QString("%1-%2").arg(QString::fromLatin1(AppTitle).replace(' ', '-')).arg(getuid());
}

QByteArray SingleInstance::CommandLineText(const QStringList& arguments)
{
    QByteArray text;
    for (const QString& argument : arguments)
        text += QByteArray::fromStdString(QStringToFileName(argument)) + ' ';
    return text;
}

bool SingleInstance::HandOverToRunningCopy(const QByteArray& commandLineText, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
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
    if (server_.listen(name_))
        return true;
    // A copy that ended without cleaning up leaves its socket behind; nobody answered on it.
    QLocalServer::removeServer(name_);
    return server_.listen(name_);
}

void SingleInstance::Receive(QLocalSocket* socket)
{
    const QByteArray bytes = socket->readAll();
    for (char byte : bytes) {
        if (byte == StartFrame) {
            buffer_.clear();
        } else if (byte == EndFrame) {
            const QByteArray text = buffer_;
            buffer_.clear();
            emit CommandLineReceived(text);
        } else {
            buffer_ += byte;
        }
    }
}

} // namespace quaderon
