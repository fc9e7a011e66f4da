// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QObject>
#include <QString>

#include <map>

#include <sys/types.h>
#include <unistd.h>

class QSocketNotifier;
class QTimer;

namespace quaderon {

// One running copy per user. A second copy hands its command line to the first over a local socket in a
// folder only this user can enter: one frame of four bytes of length (most significant first) and the
// text, so a name may hold any byte. The first copy answers with one byte (Acknowledge) once it has
// taken the text, then comes to the front. Both sides check that the other end belongs to the same user;
// whenever something looks wrong the second copy starts on its own, and when the running copy does not
// answer in time the second copy opens the file itself.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // A path-like frame never needs more than this; longer frames are refused.
    static constexpr int MaxFrameBytes = 16 * 1024;
    static constexpr int FrameHeaderBytes = 4;
    static constexpr char Acknowledge = 6;
    // Connections served at once, and how long one may stay open.
    static constexpr int MaxConnections = 8;
    static constexpr int ConnectionTimeoutMs = 3000;
    // How long a second copy waits for the running copy to take its text.
    static constexpr int AcknowledgeTimeoutMs = 5000;

    enum class StartResult {
        HandedOver, // the running copy took the command line
        Listening,  // this is the running copy now
        Alone,      // no single-instance service: runs on its own
        NotTaken,   // a running copy is there but did not take the command line: runs on its own
    };
    enum class HandOver { NoCopy, Taken, NotTaken };

    // The frame that carries `text`; empty when the text is too long for one.
    static QByteArray EncodeFrame(const QByteArray& text);
    enum class FrameState { Incomplete, Complete, Invalid };
    // Reads a frame from the bytes received so far; `text` is set when it is complete. Bytes after the
    // frame are not looked at.
    static FrameState DecodeFrame(const QByteArray& received, QByteArray& text);

    // socketPath: the full path of the socket (empty: no single-instance service); owner: the user that
    // the socket file and every peer must belong to.
    explicit SingleInstance(QString socketPath, uid_t owner = ::getuid(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket of this user: in $XDG_RUNTIME_DIR when that is a private folder of ours, else in a
    // private 0700 folder of our own under the temporary folder. Empty when neither can be trusted.
    static QString DefaultServerName();
    // Every parameter followed by one blank; a relative name is made absolute against currentFolder, so
    // the running copy opens the file this start meant.
    static QByteArray CommandLineText(const QStringList& arguments,
                                      const QString& currentFolder = QDir::currentPath());

    // Hands the command line over to a running copy, else becomes the running copy. Starts that happen at
    // the same moment take turns, so exactly one of them ends up listening.
    StartResult Start(const QByteArray& commandLineText, int timeoutMs = 1000,
                      int acknowledgeTimeoutMs = AcknowledgeTimeoutMs);
    // Taken when a copy of ours is running and took the command line (empty: a request to come to the
    // front); NotTaken when it is there but gave no answer in time. Blocks: the running copy must be
    // another process or thread.
    HandOver HandOverToRunningCopy(const QByteArray& commandLineText, int timeoutMs = 1000,
                                   int acknowledgeTimeoutMs = AcknowledgeTimeoutMs);
    // Becomes the running copy. False when the socket cannot be set up safely (the program runs on alone).
    bool Listen();
    // Command lines received before this call wait for it (the window may still be starting, or showing
    // a start-up message); afterwards they are passed on as they come.
    void StartDelivering();

    const QString& SocketPath() const { return path_; }
    // Connections from second copies that are still being served.
    int OpenConnections() const { return static_cast<int>(connections_.size()); }

signals:
    void CommandLineReceived(const QByteArray& text);
    void ActivationRequested();

private:
    // A second copy's connection, by its descriptor.
    struct Connection {
        QByteArray received;
        QSocketNotifier* readable = nullptr;
        QTimer* deadline = nullptr;
    };
    void AcceptPending();
    void Accept(int descriptor);
    void Receive(int descriptor);
    void Drop(int descriptor);
    void Deliver(const QByteArray& text);
    bool PeerIsOwner(int descriptor) const;
    bool SocketFileIsOurs(bool& exists) const;

    QString path_;
    uid_t owner_;
    int listening_ = -1;
    QSocketNotifier* incoming_ = nullptr;
    // The socket file this copy made: removed at the end unless another has taken its place.
    dev_t socketDevice_ = 0;
    ino_t socketInode_ = 0;
    std::map<int, Connection> connections_;
    QList<QByteArray> waiting_;
    bool delivering_ = false;
};

} // namespace quaderon
