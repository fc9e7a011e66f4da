// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QSocketNotifier;

namespace quaderon {

// Turns SIGTERM and SIGHUP (a session that logs out, a system that shuts down) into a Qt signal on the
// main thread: the handler only writes the signal number into a pipe that the event loop watches.
// One object per process; the signals keep their default handling until it is created and after it is gone.
// A signal that comes before Listen() waits in the pipe.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Starts reporting, once someone is connected to Received.
    void Listen();

    // False when the pipe or the handlers could not be set up; the signals then end the program at once.
    bool Active() const { return notifier_ != nullptr; }

signals:
    void Received(int signalNumber);

private:
    void Drain();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace quaderon
