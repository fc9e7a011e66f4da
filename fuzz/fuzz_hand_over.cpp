// The hand-over from a second copy: bytes sent over the local socket, framed and passed on as file names.
#include "core/game.h"
#include "core/null_frontend.h"
#include "fuzz_input.h"
#include "levels/builtin_levels.h"
#include "levels/clipboard_input.h"
#include "ui/platform/single_instance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>

#include <memory>

namespace {

struct Receiver {
    Receiver()
    {
        static int argc = 1;
        static char name[] = "fuzz_hand_over";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
        const QString server = QString("quaderon-fuzz-%1").arg(QCoreApplication::applicationPid());
        instance = std::make_unique<quaderon::SingleInstance>(server);
        if (!instance->Listen())
            __builtin_trap();
        QObject::connect(
            instance.get(), &quaderon::SingleInstance::CommandLineReceived,
            [this](const QByteArray& text) { quaderon::OpenPassedFile(*game, text.toStdString()); });
        QObject::connect(instance.get(), &quaderon::SingleInstance::ActivationRequested,
                         [this] { done = true; });
        serverName = server;
    }

    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<quaderon::SingleInstance> instance;
    quaderon::NullFrontend ui;
    std::unique_ptr<quaderon::Game> game;
    QString serverName;
    bool done = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Receiver receiver;
    receiver.game = std::make_unique<quaderon::Game>(receiver.ui);
    quaderon::StartBuiltInLevel(*receiver.game, 1);
    receiver.done = false;

    QLocalSocket socket;
    socket.connectToServer(receiver.serverName);
    if (!socket.waitForConnected(1000))
        return 0;
    socket.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    socket.flush();
    socket.disconnectFromServer();
    QElapsedTimer waited;
    waited.start();
    while (!receiver.done && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return 0;
}
