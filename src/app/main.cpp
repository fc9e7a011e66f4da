#include "app/main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quaderon");
    QApplication::setApplicationVersion(QUADERON_VERSION);
    quaderon::MainWindow window;
    window.show();
    return QApplication::exec();
}
