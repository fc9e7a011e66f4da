// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/game.h"
#include "levels/solve_command.h"
#include "ui/platform/command_line.h"
#include "ui/platform/single_instance.h"
#include "ui/platform/termination_signals.h"
#include "ui/settings/program_folder.h"
#include "ui/texts/file_name_text.h"
#include "ui/window/main_window.h"
#include "ui/window/splash.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <string>

namespace {

// From argv itself: names that are not valid UTF-8 must arrive as they are.
QStringList RawArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << quaderon::FileNameToQString(argv[i]);
    return arguments;
}

void Print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char* argv[])
{
    // --solve works without a display.
    if (const auto status = quaderon::SolveFromCommandLine(argc, argv))
        return *status;
    QCoreApplication::setApplicationName("Quaderon");
    QCoreApplication::setApplicationVersion(QUADERON_VERSION);
    // --help, --version and a mistaken line are answered before any window system is needed, so they work
    // without a display. The toolkit's own options (-platform, -style, ...) are left to it.
    const QStringList rawArguments = RawArguments(argc, argv);
    const quaderon::CommandLineRequest request =
        quaderon::ParseCommandLine(quaderon::WithoutToolkitOptions(rawArguments), QDir::currentPath());
    if (request.Help || request.Version) {
        const QString program = argc > 0 ? QFileInfo(rawArguments.first()).fileName() : QString("quaderon");
        Print(stdout,
              request.Help ? quaderon::CommandLineHelpText(program) : quaderon::CommandLineVersionText());
        return 0;
    }
    if (!request.Error.isEmpty()) {
        Print(stderr, "quaderon: " + request.Error + " Try 'quaderon --help'.\n");
        return 1;
    }
    // Without a display the toolkit would abort with lines of its own. In a Wayland session its client
    // finds the compositor under the usual name unasked.
    const QString wayland = qEnvironmentVariable(
        "WAYLAND_DISPLAY", qEnvironmentVariable("XDG_SESSION_TYPE") == "wayland" ? "wayland-0" : QString());
    if (const QString missing = quaderon::MissingDisplayText(
            rawArguments, qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"), wayland);
        !missing.isEmpty()) {
        Print(stderr, "quaderon: " + missing + "\n");
        return 1;
    }

    QApplication app(argc, argv);
    // Names the menu entry, so a desktop shows the window under its icon.
    QGuiApplication::setDesktopFileName("example.quaderon.Quaderon");
    // From here on a session that ends waits for the game to close properly.
    quaderon::TerminationSignals terminationSignals;
    // A file that cannot be opened is named with the reason, and the game starts as it would without it.
    QString levelFile = request.LevelFile;
    QString levelFileProblem;
    if (!levelFile.isEmpty()) {
        const std::string problem = quaderon::LevelFileProblem(quaderon::QStringToFileName(levelFile));
        if (!problem.empty()) {
            levelFileProblem = QString::fromStdString(problem);
            Print(stderr, "quaderon: " + levelFileProblem + "\n");
            levelFile.clear();
        }
    }
    const QByteArray commandLine =
        levelFile.isEmpty() ? QByteArray() : quaderon::SingleInstance::CommandLineText({levelFile});

    // One copy per user: a second one hands over its command line and ends.
    quaderon::SingleInstance instance(quaderon::SingleInstance::DefaultServerName());
    const auto started = instance.Start(commandLine);
    if (started == quaderon::SingleInstance::StartResult::NotTaken) {
        // The running copy is there but did not take the file: this copy opens it in a window of its own.
        Print(stderr, levelFile.isEmpty()
                          ? QString("quaderon: the running game does not answer; starting another one\n")
                          : "quaderon: the running game does not answer; " + levelFile +
                                " opens in a window of its own\n");
    }
    if (started == quaderon::SingleInstance::StartResult::HandedOver) {
        if (!levelFileProblem.isEmpty()) {
            QObject::connect(&terminationSignals, &quaderon::TerminationSignals::Received, &app,
                             &QApplication::quit);
            terminationSignals.Listen();
            QMessageBox::critical(nullptr, quaderon::AppTitle, levelFileProblem);
        }
        return 0;
    }

    const QString programFolder = QString::fromStdString(quaderon::ProgramFolder().string());
    auto* splash = new quaderon::TfrmSplash(quaderon::TfrmSplash::WebHost(programFolder));
    splash->show();
    QApplication::processEvents();

    // A session that ends while the window is still being made (a message of the start is up, say) cancels
    // what is open and keeps cancelling until the window is there; the window then closes as usual.
    bool endedWhileStarting = false;
    QTimer startCanceller;
    startCanceller.setInterval(50);
    QObject::connect(&startCanceller, &QTimer::timeout, [] {
        for (int guard = 0; guard < 16; ++guard) {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                break;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
    const auto earlyEnd = QObject::connect(&terminationSignals, &quaderon::TerminationSignals::Received, &app,
                                           [&endedWhileStarting, &startCanceller] {
                                               endedWhileStarting = true;
                                               startCanceller.start();
                                           });
    terminationSignals.Listen();

    const QScreen* screen = QGuiApplication::primaryScreen();
    const auto screenClass =
        screen && screen->size().height() < 600 ? quaderon::ScreenClass::Small : quaderon::ScreenClass::Large;
    quaderon::MainWindow window(screenClass, quaderon::FileNameToQString(commandLine.toStdString()));
    QObject::connect(splash, &quaderon::TfrmSplash::WebLabelClicked, &window,
                     [&window] { window.RunCommand(quaderon::Command::mnuDownloadLevels); });
    QObject::connect(&instance, &quaderon::SingleInstance::CommandLineReceived, &window,
                     [&window](const QByteArray& text) {
                         window.OpenPassedFile(quaderon::FileNameToQString(text.toStdString()));
                     });
    QObject::connect(&instance, &quaderon::SingleInstance::ActivationRequested, &window,
                     [&window] { window.ActivateFirstInstance(); });
    // A session that ends closes the game as a Yes to the close question would: nothing is lost or asked.
    QObject::disconnect(earlyEnd);
    startCanceller.stop();
    QObject::connect(&terminationSignals, &quaderon::TerminationSignals::Received, &window,
                     [&window] { window.CloseWithoutAsking(); });
    // What a second start handed over while the window was still being made is opened now.
    instance.StartDelivering();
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
    if (!levelFileProblem.isEmpty()) {
        // The splash would hide the message.
        QTimer::singleShot(0, &window, [&window, levelFileProblem] {
            quaderon::TfrmSplash::CloseAll();
            window.ShowErrorBox(levelFileProblem.toStdString());
        });
    }
    if (endedWhileStarting)
        QTimer::singleShot(0, &window, [&window] { window.CloseWithoutAsking(); });
    return QApplication::exec();
}
