// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <optional>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quaderon::testing {

// A real SMTP server on a free local port (tests/support/smtp_sink.py); every mail it takes is kept as the
// mail parser of Python reads it.
class SmtpSink {
public:
    explicit SmtpSink(const QStringList& options = {})
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QUADERON_TEST_PYTHON, QStringList{QUADERON_SMTP_SINK, folder_.path()} + options);
        if (process_.waitForReadyRead(20000))
            port_ = process_.readLine().trimmed().toInt();
    }
    ~SmtpSink()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    int Port() const { return port_; }
    std::string Server() const { return "127.0.0.1:" + std::to_string(port_); }

    // Mail number n (from 1) once it has been stored.
    std::optional<QJsonObject> Mail(int n, std::chrono::milliseconds wait = std::chrono::seconds(10)) const
    {
        const QString path = folder_.filePath(QString("mail-%1.json").arg(n));
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(path) && clock.elapsed() < wait.count())
            QThread::msleep(20);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    int MailCount() const { return static_cast<int>(QDir(folder_.path()).entryList({"mail-*.json"}).size()); }

private:
    QTemporaryDir folder_;
    QProcess process_;
    int port_ = 0;
};

// A local port that takes connections (the kernel completes them) but never says a word.
class SilentServer {
public:
    SilentServer()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 && ::listen(fd_, 4) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    std::string Server() const { return "127.0.0.1:" + std::to_string(port_); }
    // Closes the socket: connections to the port are refused from now on.
    std::string Close()
    {
        ::close(fd_);
        fd_ = -1;
        return Server();
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace quaderon::testing
