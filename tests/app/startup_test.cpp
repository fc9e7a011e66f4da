#include "app/single_instance.h"
#include "app/splash.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quaderon::testing {
namespace {

QApplication& App()
{
    return quaderon::testing::TestApplication();
}

QString UniqueName()
{
    static int counter = 0;
    return QString("quaderon-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

TEST(SingleInstance, SecondCopyHandsOverItsCommandLineAndAsksForTheFront)
{
    App();
    const QString name = UniqueName();
    SingleInstance first(name);
    ASSERT_TRUE(first.Listen());
    QSignalSpy texts(&first, &SingleInstance::CommandLineReceived);
    QSignalSpy activations(&first, &SingleInstance::ActivationRequested);

    SingleInstance second(name);
    ASSERT_TRUE(second.HandOverToRunningCopy(SingleInstance::CommandLineText({"my", "level.xsb"})));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activations.count() == 1; }, 5000));
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.at(0).at(0).toByteArray(), QByteArray("my level.xsb "));

    // Without parameters nothing is sent, but the running copy still comes to the front.
    SingleInstance third(name);
    ASSERT_TRUE(third.HandOverToRunningCopy(QByteArray()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activations.count() == 2; }, 5000));
    EXPECT_EQ(texts.count(), 1);

    // A byte 255 inside the text starts the text again.
    SingleInstance fourth(name);
    ASSERT_TRUE(fourth.HandOverToRunningCopy(QByteArray("old\xffnew ")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activations.count() == 3; }, 5000));
    ASSERT_EQ(texts.count(), 2);
    EXPECT_EQ(texts.at(1).at(0).toByteArray(), QByteArray("new "));
}

TEST(SingleInstance, NobodyListeningMeansThisIsTheFirstCopy)
{
    App();
    SingleInstance lonely(UniqueName());
    EXPECT_FALSE(lonely.HandOverToRunningCopy("level.xsb ", 200));
    EXPECT_TRUE(lonely.Listen());
}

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
    App();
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
    QTest::qWaitFor([&] { return splash.isNull(); }, 2000);
    EXPECT_TRUE(splash.isNull());
}

TEST(Splash, CloseAllClosesEveryAboutWindow)
{
    App();
    QPointer<TfrmSplash> one = new TfrmSplash("a.example");
    QPointer<TfrmSplash> two = new TfrmSplash("b.example");
    one->show();
    two->show();
    TfrmSplash::CloseAll();
    QTest::qWaitFor([&] { return one.isNull() && two.isNull(); }, 2000);
    EXPECT_TRUE(one.isNull());
    EXPECT_TRUE(two.isNull());
}

} // namespace
} // namespace quaderon::testing
