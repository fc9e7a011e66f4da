#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>

namespace quaderon {

// One running copy per user. A second copy hands its command line to the first over a local socket that
// only this user can open, in the frames start (255), one byte per character, end (0); closing the
// connection asks the first copy to come to the front.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString serverName, QObject* parent = nullptr);

    // The name for this user: the application title and the user id.
    static QString DefaultServerName();
    // Every parameter followed by one blank.
    static QByteArray CommandLineText(const QStringList& arguments);

    // True when a copy is running: the command line (when not empty) went to it.
    bool HandOverToRunningCopy(const QByteArray& commandLineText, int timeoutMs = 1000);
    // Becomes the running copy. False when the socket cannot be set up (the program runs on alone).
    bool Listen();

signals:
    void CommandLineReceived(const QByteArray& text);
    void ActivationRequested();

private:
    void Receive(class QLocalSocket* socket);

    QString name_;
    QLocalServer server_;
    QByteArray buffer_; // the characters received so far
};

} // namespace quaderon
