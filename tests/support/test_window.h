// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "support/file_util.h"
#include "support/qt_app.h"
#include "ui/window/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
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

// The real main window in a program folder of its own. A fixture that puts files into the folder first
// does so in its own SetUp and then opens the window.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenWindow()); }
    void TearDown() override { window.reset(); }

    // Opens the window as OpenTestWindow does, on `home`.
    void OpenWindow(const std::string& ini = {}, const QString& commandLine = {})
    {
        TestApplication();
        ASSERT_TRUE(home.isValid());
        window = OpenTestWindow(home.path(), ini, commandLine);
        ASSERT_TRUE(window);
    }

    Game& game() { return window->GameState(); }

    QTemporaryDir home;
    std::unique_ptr<MainWindow> window;
};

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
