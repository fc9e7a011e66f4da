// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "support/file_util.h"
#include "ui/window/main_window.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>

namespace quaderon::testing {

// The real main window, offscreen, with `home` as its program folder holding the settings file `ini` (none
// when empty), started with `commandLine`; null when it never shows.
inline std::unique_ptr<MainWindow> OpenTestWindow(const QString& home, const std::string& ini = {},
                                                  const QString& commandLine = {})
{
    qputenv("QUADERON_HOME", home.toUtf8());
    if (!ini.empty())
        WriteAll(std::filesystem::path(home.toStdString()) / "QUADERON.INI", ini);
    auto window = std::make_unique<MainWindow>(ScreenClass::Large, commandLine);
    // A first start asks for the player's name; nobody answers it here.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

// Ends the step pacing now, as its timer would; false when it was not running.
inline bool FireStepPacing(MainWindow& window)
{
    QTimer& timer = window.StepPacingTimer();
    if (!timer.isActive())
        return false;
    timer.stop();
    window.StepPacingEnded();
    return true;
}

// Ends the step pacing until no walk or import goes on (at most `most` times); returns how often it ended.
inline int FireStepPacingToTheEnd(MainWindow& window, int most = 100000)
{
    int ends = 0;
    while (ends < most && FireStepPacing(window))
        ++ends;
    return ends;
}

} // namespace quaderon::testing
