// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/window/splash.h"

#include "support/qt_app.h"

#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace quaderon::testing {
namespace {

TEST(Splash, VersionCaptionAndWebHost)
{
    EXPECT_EQ(TfrmSplash::VersionCaption("3.4.0.300"), "Version 3.4");
    QTemporaryDir folder;
    EXPECT_EQ(TfrmSplash::WebHost(folder.path()), TfrmSplash::DefaultWebHost());
    std::ofstream(folder.filePath("quaderon.url").toStdString())
        << "[InternetShortcut]\r\nURL=HTTP://Www.Levels.Example/\r\n";
    EXPECT_EQ(TfrmSplash::WebHost(folder.path()), "www.levels.example");
}

TEST(Splash, KeysCloseItOnlyAfterStartUp)
{
    TestApplication();
    SplashState::StartupInProgress = true;
    QPointer<TfrmSplash> splash = new TfrmSplash("www.quaderon.example");
    splash->show();
    EXPECT_TRUE(SplashState::SplashVisible);
    EXPECT_EQ(splash->Label("Label3")->text(), "Visit www.quaderon.example ...");
    QTest::keyClick(splash.data(), Qt::Key_A);
    EXPECT_TRUE(splash && splash->isVisible());
    SplashState::StartupInProgress = false;
    QTest::keyClick(splash.data(), Qt::Key_A);
    EXPECT_FALSE(SplashState::SplashVisible);
    (void)QTest::qWaitFor([&] { return splash.isNull(); }, 2000);
    EXPECT_TRUE(splash.isNull());
}

TEST(Splash, CloseAllClosesEveryAboutWindow)
{
    TestApplication();
    QPointer<TfrmSplash> one = new TfrmSplash("a.example");
    QPointer<TfrmSplash> two = new TfrmSplash("b.example");
    one->show();
    two->show();
    TfrmSplash::CloseAll();
    (void)QTest::qWaitFor([&] { return one.isNull() && two.isNull(); }, 2000);
    EXPECT_TRUE(one.isNull());
    EXPECT_TRUE(two.isNull());
}

} // namespace
} // namespace quaderon::testing
