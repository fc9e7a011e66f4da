#include "app/main_window.h"
#include "app/program_folder.h"
#include "app/single_instance.h"
#include "app/splash.h"
#include "levels/solve_command.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

int main(int argc, char* argv[])
{
    // --solve works without a display.
    if (const auto status = quaderon::SolveFromCommandLine(argc, argv))
        return *status;
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quaderon");
    QApplication::setApplicationVersion(QUADERON_VERSION);

    // One copy per user: a second one hands over its command line and ends.
    const QByteArray commandLine = quaderon::SingleInstance::CommandLineText(app.arguments().mid(1));
    quaderon::SingleInstance instance(quaderon::SingleInstance::DefaultServerName());
    if (instance.HandOverToRunningCopy(commandLine))
        return 0;
    instance.Listen();

    const QString programFolder = QString::fromStdString(quaderon::ProgramFolder().string());
    auto* splash = new quaderon::TfrmSplash(quaderon::TfrmSplash::WebHost(programFolder));
    splash->show();
    QApplication::processEvents();

    const QScreen* screen = QGuiApplication::primaryScreen();
    const auto screenClass =
        screen && screen->size().height() < 600 ? quaderon::ScreenClass::Small : quaderon::ScreenClass::Large;
    quaderon::MainWindow window(screenClass, QString::fromLocal8Bit(commandLine));
    QObject::connect(splash, &quaderon::TfrmSplash::WebLabelClicked, &window,
                     [&window] { window.RunCommand("mnuDownloadLevels"); });
    QObject::connect(
        &instance, &quaderon::SingleInstance::CommandLineReceived, &window,
        [&window](const QByteArray& text) { window.OpenPassedFile(QString::fromLocal8Bit(text)); });
    QObject::connect(&instance, &quaderon::SingleInstance::ActivationRequested, &window,
                     [&window] { window.ActivateFirstInstance(); });
    window.ShowAtStart();
    quaderon::SplashState::StartupInProgress = false;

    // The splash closes three seconds after the main window is ready, or at the first key or click.
    QTimer timer2;
    timer2.setSingleShot(true);
    QObject::connect(&timer2, &QTimer::timeout, [] { quaderon::TfrmSplash::CloseAll(); });
    if (quaderon::SplashState::SplashVisible) {
        timer2.start(3000);
        if (splash)
            splash->raise();
    }
    return QApplication::exec();
}
