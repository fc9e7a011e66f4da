#include "app/file_name_text.h"
#include "app/main_window.h"
#include "app/program_folder.h"
#include "app/single_instance.h"
#include "app/splash.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quaderon");
    QApplication::setApplicationVersion(QUADERON_VERSION);

    // One copy per user: a second one hands over its command line and ends.
    // From argv itself: names that are not valid UTF-8 must arrive as they are.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << quaderon::FileNameToQString(argv[i]);
    const QByteArray commandLine = quaderon::SingleInstance::CommandLineText(arguments);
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
    quaderon::MainWindow window(screenClass, quaderon::FileNameToQString(commandLine.toStdString()));
    QObject::connect(splash, &quaderon::TfrmSplash::WebLabelClicked, &window,
                     [&window] { window.RunCommand("mnuDownloadLevels"); });
    QObject::connect(&instance, &quaderon::SingleInstance::CommandLineReceived, &window,
                     [&window](const QByteArray& text) {
                         window.OpenPassedFile(quaderon::FileNameToQString(text.toStdString()));
                     });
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
