#include "ui/platform/single_instance.h"
#include "ui/window/splash.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quaderon::testing {
namespace {

QApplication& App()
{
    return quaderon::testing::TestApplication();
}

// A private runtime folder per test, as the session gives it.
class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        ASSERT_TRUE(runtime.isValid());
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(levels.isValid());
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        path = SingleInstance::DefaultServerName();
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", savedRuntime); }

    // The real program, as a second start from the given folder.
    std::unique_ptr<QProcess> StartCopy(const QStringList& arguments, const QString& folder)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("QUADERON_HOME", home.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QUADERON_NO_MIDI", "1");
        environment.insert("QUADERON_NO_SOUND", "1");
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(folder);
        process->start(QUADERON_EXECUTABLE, arguments);
        return process;
    }
    static bool Ends(QProcess& process, int ms)
    {
        return QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, ms);
    }
    static void Stop(QProcess& process)
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    // Bytes on a raw connection, as anybody on this machine could send them.
    std::unique_ptr<QLocalSocket> Raw(const QByteArray& bytes)
    {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(path);
        EXPECT_TRUE(socket->waitForConnected(1000));
        if (!bytes.isEmpty()) {
            socket->write(bytes);
            socket->flush();
        }
        return socket;
    }

    QTemporaryDir runtime;
    QTemporaryDir home;
    QTemporaryDir levels;
    QByteArray savedRuntime;
    QString path;
};

TEST_F(HandOverTest, SocketLivesInThePrivateRuntimeFolderOrInOneOfOurOwn)
{
    EXPECT_EQ(path, runtime.path() + "/quaderon.socket");
    // A runtime folder others may enter is not used; nor is a missing one.
    for (const QByteArray& bad : {QByteArray("/tmp"), QByteArray("relative/folder"), QByteArray()}) {
        qputenv("XDG_RUNTIME_DIR", bad);
        const QString own = SingleInstance::DefaultServerName();
        EXPECT_EQ(own, QDir::tempPath() + QString("/quaderon-%1/quaderon.socket").arg(getuid()))
            << bad.data();
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(QFileInfo(own).path()).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(info.st_uid, getuid());
    }
}

TEST_F(HandOverTest, SecondCopyHandsOverItsCommandLineAndAsksForTheFront)
{
    SingleInstance first(path);
    ASSERT_TRUE(first.Listen());
    first.StartDelivering();
    QSignalSpy texts(&first, &SingleInstance::CommandLineReceived);
    QSignalSpy activations(&first, &SingleInstance::ActivationRequested);

    SingleInstance second(path);
    ASSERT_TRUE(
        second.HandOverToRunningCopy(SingleInstance::CommandLineText({"my", "level.xsb"}, "/levels")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activations.count() == 1; }, 5000));
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.at(0).at(0).toByteArray(), QByteArray("/levels/my level.xsb "));

    // Without parameters nothing is sent, but the running copy still comes to the front.
    SingleInstance third(path);
    ASSERT_TRUE(third.HandOverToRunningCopy(QByteArray()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activations.count() == 2; }, 5000));
    EXPECT_EQ(texts.count(), 1);

    // A byte 255 inside the text starts the text again.
    SingleInstance fourth(path);
    ASSERT_TRUE(fourth.HandOverToRunningCopy(QByteArray("old\xffnew ")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activations.count() == 3; }, 5000));
    ASSERT_EQ(texts.count(), 2);
    EXPECT_EQ(texts.at(1).at(0).toByteArray(), QByteArray("new "));
}

TEST_F(HandOverTest, NobodyListeningMeansThisIsTheFirstCopy)
{
    // A socket left behind by a copy that died: a socket file nobody listens on.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(stale);

    SingleInstance lonely(path);
    EXPECT_FALSE(lonely.HandOverToRunningCopy("level.xsb ", 200));
    EXPECT_EQ(lonely.Start("level.xsb "), SingleInstance::StartResult::Listening);
    SingleInstance second(path);
    EXPECT_EQ(second.Start(QByteArray()), SingleInstance::StartResult::HandedOver);
}

// A socket or a listener of another user is never talked to, never removed; the start goes on alone.
TEST_F(HandOverTest, ForeignSocketOrPeerIsNeverTrusted)
{
    const uid_t stranger = getuid() + 4321;
    {
        // The socket file belongs to somebody else (seen from a copy that expects another owner).
        SingleInstance planted(path);
        ASSERT_TRUE(planted.Listen());
        planted.StartDelivering();
        QSignalSpy texts(&planted, &SingleInstance::CommandLineReceived);
        SingleInstance start(path, stranger);
        EXPECT_EQ(start.Start("/home/me/secret/level.xsb "), SingleInstance::StartResult::Alone);
        QTest::qWait(100);
        EXPECT_EQ(texts.count(), 0);
        EXPECT_TRUE(QFileInfo::exists(path)) << "the foreign socket stays";
    }
    // Not a socket at all, say a file planted under the name: left alone as well.
    QFile::remove(path);
    QFile planted(path);
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.close();
    SingleInstance start(path);
    EXPECT_EQ(start.Start("x "), SingleInstance::StartResult::Alone);
    EXPECT_TRUE(QFileInfo(path).isFile());
}

TEST_F(HandOverTest, ListenerDropsPeersOfOtherUsers)
{
    // The listener expects another user, so our own connection is a stranger's to it.
    SingleInstance first(path, getuid() + 4321);
    ASSERT_TRUE(first.Listen());
    first.StartDelivering();
    QSignalSpy texts(&first, &SingleInstance::CommandLineReceived);
    QSignalSpy activations(&first, &SingleInstance::ActivationRequested);
    auto socket = Raw(QByteArray("\xff/x.xsb ") + '\0');
    (void)QTest::qWaitFor([&] { return socket->state() == QLocalSocket::UnconnectedState; }, 2000);
    EXPECT_EQ(socket->state(), QLocalSocket::UnconnectedState);
    EXPECT_EQ(texts.count(), 0);
    EXPECT_EQ(activations.count(), 0);
}

// Floods and junk on the socket: each connection has its own bytes, long frames are dropped, idle
// connections end, and a real hand-over still gets through.
TEST_F(HandOverTest, FloodsNeitherMixNorStallHandOvers)
{
    SingleInstance first(path);
    ASSERT_TRUE(first.Listen());
    first.StartDelivering();
    QSignalSpy texts(&first, &SingleInstance::CommandLineReceived);
    auto received = [&](int count) { return QTest::qWaitFor([&] { return texts.count() == count; }, 3000); };

    // A half-sent frame on one connection does not leak into another's.
    auto slow = Raw("\xff/half");
    QTest::qWait(50);
    SingleInstance second(path);
    ASSERT_TRUE(second.HandOverToRunningCopy("/b.xsb "));
    ASSERT_TRUE(received(1));
    EXPECT_EQ(texts.at(0).at(0).toByteArray(), "/b.xsb ");
    slow->write(QByteArray("way ") + '\0');
    slow->flush();
    ASSERT_TRUE(received(2));
    EXPECT_EQ(texts.at(1).at(0).toByteArray(), "/halfway ");

    // A frame above the limit is dropped whole; the next frame on the same connection counts.
    auto big = Raw('\xff' + QByteArray(SingleInstance::MaxFrameBytes + 100, 'x') + '\0' + "\xff/ok " + '\0' +
                   "junk outside a frame");
    ASSERT_TRUE(received(3));
    EXPECT_EQ(texts.at(2).at(0).toByteArray(), "/ok ");

    // Many idle connections: the extra ones are refused at once, all end within the time limit.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < SingleInstance::MaxConnections + 6; ++i)
        idle.push_back(Raw(QByteArray("\xff/never")));
    const auto allClosed = [&] {
        for (const auto& socket : idle)
            if (socket->state() != QLocalSocket::UnconnectedState)
                return false;
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(allClosed, SingleInstance::ConnectionTimeoutMs + 3000));
    SingleInstance third(path);
    ASSERT_TRUE(third.HandOverToRunningCopy("/c.xsb "));
    ASSERT_TRUE(received(4));
    EXPECT_EQ(texts.at(3).at(0).toByteArray(), "/c.xsb ");
    EXPECT_EQ(texts.count(), 4);
}

// Texts that arrive while the window is still being made wait for it.
TEST_F(HandOverTest, TextsWaitUntilDeliveryStarts)
{
    SingleInstance first(path);
    ASSERT_TRUE(first.Listen());
    QSignalSpy texts(&first, &SingleInstance::CommandLineReceived);
    SingleInstance second(path);
    ASSERT_TRUE(second.HandOverToRunningCopy("/early.xsb "));
    QTest::qWait(200);
    EXPECT_EQ(texts.count(), 0);
    first.StartDelivering();
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.at(0).at(0).toByteArray(), "/early.xsb ");
}

// The real program as the second start: it names the file as its own folder sees it, hands it over and
// ends at once.
TEST_F(HandOverTest, SecondProcessHandsOverAbsoluteNames)
{
    SingleInstance first(path);
    ASSERT_TRUE(first.Listen());
    first.StartDelivering();
    QSignalSpy texts(&first, &SingleInstance::CommandLineReceived);
    // The program checks a named file before it hands it over, so the files exist.
    const QString folder = levels.path();
    ASSERT_TRUE(QDir(folder).mkpath("sub"));
    for (const char* name : {"a.xsb", "my level.xsb"})
        std::ofstream(QDir(folder).filePath(name).toStdString()) << "#####\r\n#@$.#\r\n#####\r\n";
    struct Case {
        QStringList Arguments;
        QString From;
        QString Expected;
    };
    // The second start sees its folder as the system names it, links resolved.
    const QString real = QFileInfo(folder).canonicalFilePath();
    const Case cases[] = {
        {{folder + "/a.xsb"}, home.path(), folder + "/a.xsb "},
        {{"a.xsb"}, folder, real + "/a.xsb "},
        {{"my", "level.xsb"}, folder, real + "/my level.xsb "},
        {{"../a.xsb"}, folder + "/sub", real + "/a.xsb "},
    };
    int count = 0;
    for (const Case& c : cases) {
        auto copy = StartCopy(c.Arguments, c.From);
        ASSERT_TRUE(Ends(*copy, 20000)) << c.Arguments.join(' ').toStdString();
        EXPECT_EQ(copy->exitCode(), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return texts.count() == count + 1; }, 3000));
        EXPECT_EQ(QString::fromLocal8Bit(texts.at(count).at(0).toByteArray()), c.Expected);
        ++count;
    }
}

// A socket of another user planted under our name: the start goes on as a copy of its own and tells that
// user nothing. (Planting one needs the rights to give a file away.)
TEST_F(HandOverTest, PlantedSocketOfAnotherUserIsIgnoredByTheProgram)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a socket to another user needs root";
    SingleInstance planted(path);
    ASSERT_TRUE(planted.Listen());
    planted.StartDelivering();
    QSignalSpy texts(&planted, &SingleInstance::CommandLineReceived);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    auto copy = StartCopy({"secret.xsb"}, levels.path());
    EXPECT_FALSE(Ends(*copy, 3000)) << "the second start should run on its own";
    Stop(*copy);
    EXPECT_EQ(texts.count(), 0);
}

// Copies started at the same moment end with one running.
TEST_F(HandOverTest, SimultaneousStartsLeaveOneRunning)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        auto one = StartCopy({}, levels.path());
        auto two = StartCopy({}, levels.path());
        // The one that hands over ends; the other stays (with its first-start dialog up).
        (void)QTest::qWaitFor(
            [&] { return one->state() == QProcess::NotRunning || two->state() == QProcess::NotRunning; },
            20000);
        QTest::qWait(1000);
        const int running = (one->state() != QProcess::NotRunning) + (two->state() != QProcess::NotRunning);
        EXPECT_EQ(running, 1);
        Stop(*one);
        Stop(*two);
    }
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
    (void)QTest::qWaitFor([&] { return splash.isNull(); }, 2000);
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
    (void)QTest::qWaitFor([&] { return one.isNull() && two.isNull(); }, 2000);
    EXPECT_TRUE(one.isNull());
    EXPECT_TRUE(two.isNull());
}

} // namespace
} // namespace quaderon::testing
