// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The hand-over from a second copy. The first byte picks the check:
//  - even: the rest is a command line that a second copy hands over; the running copy must receive exactly
//    those bytes, once, and answer (a text too long for a frame must be refused, and nothing delivered);
//  - odd: the rest goes raw onto the socket, as anybody of this user could send it; the running copy must
//    act exactly as the frame reader says: a whole frame delivered and answered, anything else not.
// Delivered names are also opened as passed files, as the game does with them.
#include "core/game.h"
#include "core/null_frontend.h"
#include "fuzz_input.h"
#include "levels/builtin_levels.h"
#include "levels/clipboard_input.h"
#include "ui/platform/single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using quaderon::SingleInstance;

struct Receiver {
    Receiver()
    {
        static int argc = 1;
        static char name[] = "fuzz_hand_over";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
        // A full path: the second copy checks the socket file's owner before it connects.
        const QString server =
            QDir::tempPath() + QString("/quaderon-fuzz-%1.socket").arg(QCoreApplication::applicationPid());
        instance = std::make_unique<SingleInstance>(server);
        if (!instance->Listen())
            __builtin_trap();
        instance->StartDelivering();
        QObject::connect(instance.get(), &SingleInstance::CommandLineReceived,
                         [this](const QByteArray& text) {
                             texts.append(text);
                             quaderon::OpenPassedFile(*game, text.toStdString());
                         });
        QObject::connect(instance.get(), &SingleInstance::ActivationRequested, [this] { ++activations; });
        serverName = server;
    }

    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<SingleInstance> instance;
    quaderon::NullFrontend ui;
    std::unique_ptr<quaderon::Game> game;
    QString serverName;
    QList<QByteArray> texts;
    int activations = 0;
};

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

template <typename Done> void Spin(Done done, int ms = 3000)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void RoundTrip(Receiver& receiver, const QByteArray& text)
{
    // The frame itself.
    const QByteArray frame = SingleInstance::EncodeFrame(text);
    QByteArray decoded;
    if (text.size() > SingleInstance::MaxFrameBytes) {
        Check(frame.isEmpty());
    } else {
        Check(SingleInstance::DecodeFrame(frame, decoded) == SingleInstance::FrameState::Complete);
        Check(decoded == text);
        Check(SingleInstance::DecodeFrame(frame.left(frame.size() - 1), decoded) ==
              SingleInstance::FrameState::Incomplete);
    }
    // The second copy blocks while it waits for the answer, so it runs on a thread of its own.
    std::atomic<bool> finished = false;
    SingleInstance::HandOver result = SingleInstance::HandOver::NoCopy;
    std::thread second([&] {
        SingleInstance copy(receiver.serverName);
        result = copy.HandOverToRunningCopy(text, 1000, 3000);
        finished = true;
    });
    Spin([&] { return finished.load(); }, 10000);
    second.join();
    Spin([&] { return receiver.activations > 0; }, 200);
    if (text.size() > SingleInstance::MaxFrameBytes) {
        Check(result == SingleInstance::HandOver::NotTaken);
        Check(receiver.texts.isEmpty() && receiver.activations == 0);
        return;
    }
    Check(result == SingleInstance::HandOver::Taken);
    Check(receiver.activations == 1);
    Check(receiver.texts.size() == (text.isEmpty() ? 0 : 1));
    if (!text.isEmpty())
        Check(receiver.texts.first() == text);
}

void Raw(Receiver& receiver, const QByteArray& bytes)
{
    QByteArray expected;
    const SingleInstance::FrameState state = SingleInstance::DecodeFrame(bytes, expected);
    QLocalSocket socket;
    socket.connectToServer(receiver.serverName);
    if (!socket.waitForConnected(1000))
        return;
    socket.write(bytes);
    socket.flush();
    QByteArray answer;
    // A whole or a broken frame ends the connection from the other side; a partial one waits for us.
    Spin([&] {
        answer += socket.readAll();
        return socket.state() == QLocalSocket::UnconnectedState ||
               (state == SingleInstance::FrameState::Incomplete && receiver.activations == 0 &&
                answer.isEmpty());
    });
    answer += socket.readAll();
    socket.abort();
    Spin([&] { return state != SingleInstance::FrameState::Complete || receiver.activations > 0; }, 200);
    if (state == SingleInstance::FrameState::Complete) {
        Check(answer == QByteArray(1, SingleInstance::Acknowledge));
        Check(receiver.activations == 1);
        Check(receiver.texts.size() == (expected.isEmpty() ? 0 : 1));
        if (!expected.isEmpty())
            Check(receiver.texts.first() == expected);
    } else {
        Check(answer.isEmpty());
        Check(receiver.texts.isEmpty() && receiver.activations == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Receiver receiver;
    if (size == 0)
        return 0;
    // Connections of the last input that are still open would count against this one's.
    Spin([] { return receiver.instance->OpenConnections() == 0; });
    receiver.game = std::make_unique<quaderon::Game>(receiver.ui);
    quaderon::StartBuiltInLevel(*receiver.game, 1);
    receiver.texts.clear();
    receiver.activations = 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    if (data[0] % 2 == 0)
        RoundTrip(receiver, rest);
    else
        Raw(receiver, rest);
    return 0;
}
