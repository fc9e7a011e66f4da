#include "app/main_window.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quaderon");
    QApplication::setApplicationVersion(QUADERON_VERSION);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const auto screenClass =
        screen && screen->size().height() < 600 ? quaderon::ScreenClass::Small : quaderon::ScreenClass::Large;
    quaderon::MainWindow window(screenClass);
    window.ShowAtStart();
    return QApplication::exec();
}
