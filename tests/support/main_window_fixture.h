#pragma once

#include "app/main_window.h"

#include <QApplication>
#include <QTimer>

#include <memory>

namespace quaderon::testing {

// The real main window, offscreen, with the program folder `home`. A fresh program folder is a first start:
// the player dialog comes up and is closed unanswered. The caller waits for the window to be exposed.
inline std::unique_ptr<MainWindow> ShowMainWindow(const QString& home)
{
    qputenv("QUADERON_HOME", home.toUtf8());
    auto window = std::make_unique<MainWindow>(ScreenClass::Large);
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    window->show();
    return window;
}

} // namespace quaderon::testing
