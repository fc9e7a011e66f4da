// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/platform/single_instance.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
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

#include <atomic>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quaderon::testing {
namespace {

// A private runtime folder per test, as the session gives it.
class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        ASSERT_TRUE(runtime.isValid());
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(levels.isValid());
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        path = SingleInstance::DefaultServerName();
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", savedRuntime); }

    // The real program, as a second start from the given folder.
    std::unique_ptr<QProcess> StartCopy(const QStringList& arguments, const QString& folder,
                                        const QString& program = QUADERON_EXECUTABLE)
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
        process->start(program, arguments);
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
    // A second copy on a thread of its own: it waits for the answer that this thread's event loop gives.
    template <class Result, class Call> Result SecondCopyOnAThread(Result result, const Call& call)
    {
        std::atomic<bool> done = false;
        std::thread second([&] {
            SingleInstance copy(path);
            result = call(copy);
            done = true;
        });
        (void)QTest::qWaitFor([&] { return done.load(); }, 20000);
        second.join();
        return result;
    }
    SingleInstance::HandOver HandOverFromThread(const QByteArray& text)
    {
        return SecondCopyOnAThread(SingleInstance::HandOver::NoCopy, [&text](SingleInstance& copy) {
            return copy.HandOverToRunningCopy(text, 1000, 3000);
        });
    }
    SingleInstance::StartResult StartFromThread(const QByteArray& text)
    {
        return SecondCopyOnAThread(SingleInstance::StartResult::Alone,
                                   [&text](SingleInstance& copy) { return copy.Start(text, 1000, 3000); });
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

// Without a private runtime folder the socket goes to a private folder in the player's own cache folder,
// never into the temporary folder that every user may write to.
TEST_F(HandOverTest, SocketLivesInThePrivateRuntimeFolderOrInOneOfOurOwn)
{
    EXPECT_EQ(path, runtime.path() + "/quaderon.socket");
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    QTemporaryDir tmp;
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CACHE_HOME");
    qputenv("TMPDIR", tmp.path().toUtf8());
    const QString own = home.path() + "/.cache/quaderon-runtime";
    const auto modeOf = [](const QString& folder) {
        struct stat info {};
        EXPECT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0) << folder.toStdString();
        EXPECT_EQ(info.st_uid, getuid());
        return info.st_mode & 0777;
    };
    // A runtime folder others may enter is not used; nor is a missing or relative one.
    for (const QByteArray& bad : {QByteArray("/tmp"), QByteArray("relative/folder"), QByteArray()}) {
        SCOPED_TRACE(bad.data());
        qputenv("XDG_RUNTIME_DIR", bad);
        const QString fallback = SingleInstance::DefaultServerName();
        EXPECT_EQ(QFileInfo(fallback).path(), own);
        EXPECT_TRUE(QFileInfo(fallback).fileName().startsWith("quaderon-")) << fallback.toStdString();
        EXPECT_EQ(modeOf(own), 0700u);
    }
    EXPECT_TRUE(QDir(tmp.path()).isEmpty()) << "nothing goes into the temporary folder";

    // Our folder with a widened mode is narrowed again.
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0755), 0);
    EXPECT_EQ(QFileInfo(SingleInstance::DefaultServerName()).path(), own);
    EXPECT_EQ(modeOf(own), 0700u);

    // A link in its place, or a cache folder that others may write to, is not used: no service then.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(own).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere.path(), own));
    EXPECT_EQ(SingleInstance::DefaultServerName(), QString());
    QFile::remove(own);
    QTemporaryDir shared;
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
    qputenv("XDG_CACHE_HOME", shared.path().toUtf8());
    EXPECT_EQ(SingleInstance::DefaultServerName(), QString());

    // A folder of another user under our name is refused. (Giving a folder away needs root.)
    if (::geteuid() == 0) {
        QTemporaryDir cache;
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        const QByteArray planted = QFile::encodeName(cache.path() + "/quaderon-runtime");
        ASSERT_EQ(::mkdir(planted.constData(), 0700), 0);
        ASSERT_EQ(::chown(planted.constData(), 65534, 65534), 0);
        EXPECT_EQ(SingleInstance::DefaultServerName(), QString());
    }
    qputenv("HOME", savedHome);
    qputenv("TMPDIR", savedTmp);
    if (savedCache.isNull())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", savedCache);
}

TEST_F(HandOverTest, SecondCopyHandsOverItsCommandLineAndAsksForTheFront)
{
    SingleInstance first(path);
    ASSERT_TRUE(first.Listen());
    first.StartDelivering();
    QSignalSpy texts(&first, &SingleInstance::CommandLineReceived);
    QSignalSpy activations(&first, &SingleInstance::ActivationRequested);

    EXPECT_EQ(HandOverFromThread(SingleInstance::CommandLineText({"my", "level.xsb"}, "/levels")),
              SingleInstance::HandOver::Taken);
    ASSERT_EQ(activations.count(), 1);
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.at(0).at(0).toByteArray(), QByteArray("/levels/my level.xsb "));

    // Without parameters nothing is passed on, but the running copy still comes to the front.
    EXPECT_EQ(HandOverFromThread(QByteArray()), SingleInstance::HandOver::Taken);
    EXPECT_EQ(activations.count(), 2);
    EXPECT_EQ(texts.count(), 1);
}

// A name may hold any byte but zero: each one arrives as it was sent, the frame's old start byte too.
TEST_F(HandOverTest, NamesWithEveryByteArriveWhole)
{
    SingleInstance first(path);
    ASSERT_TRUE(first.Listen());
    first.StartDelivering();
    QSignalSpy texts(&first, &SingleInstance::CommandLineReceived);
    QList<QByteArray> sent;
    for (int byte = 1; byte <= 255; ++byte)
        sent << QByteArray("/x/dir/x") + static_cast<char>(byte) + "decoy.xsb ";
    QByteArray all;
    for (int byte = 1; byte <= 255; ++byte)
        all += static_cast<char>(byte);
    sent << all << QByteArray(SingleInstance::MaxFrameBytes, '\xff');
    for (const QByteArray& text : sent)
        ASSERT_EQ(HandOverFromThread(text), SingleInstance::HandOver::Taken) << text.toHex().left(40).data();
    ASSERT_EQ(texts.count(), sent.size());
    for (int i = 0; i < sent.size(); ++i)
        EXPECT_EQ(texts.at(i).at(0).toByteArray(), sent[i]) << i;
    // One byte more than a frame holds is not sent at all: the second copy keeps it.
    EXPECT_EQ(HandOverFromThread(QByteArray(SingleInstance::MaxFrameBytes + 1, 'x')),
              SingleInstance::HandOver::NotTaken);
    EXPECT_EQ(texts.count(), sent.size());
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
    EXPECT_EQ(lonely.HandOverToRunningCopy("level.xsb ", 200), SingleInstance::HandOver::NoCopy);
    EXPECT_EQ(lonely.Start("level.xsb "), SingleInstance::StartResult::Listening);
    lonely.StartDelivering();
    EXPECT_EQ(StartFromThread(QByteArray()), SingleInstance::StartResult::HandedOver);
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
    auto socket = Raw(SingleInstance::EncodeFrame("/x.xsb "));
    (void)QTest::qWaitFor([&] { return socket->state() == QLocalSocket::UnconnectedState; }, 2000);
    EXPECT_EQ(socket->state(), QLocalSocket::UnconnectedState);
    EXPECT_TRUE(socket->readAll().isEmpty());
    EXPECT_EQ(texts.count(), 0);
    EXPECT_EQ(activations.count(), 0);
}

// Floods and junk on the socket: each connection has its own bytes, broken frames are dropped, idle
// connections end, a second copy that finds every place taken hears so at once, and a real hand-over gets
// through again afterwards.
TEST_F(HandOverTest, FloodsNeitherMixNorSwallowHandOvers)
{
    SingleInstance first(path);
    ASSERT_TRUE(first.Listen());
    first.StartDelivering();
    QSignalSpy texts(&first, &SingleInstance::CommandLineReceived);
    auto received = [&](int count) { return QTest::qWaitFor([&] { return texts.count() == count; }, 3000); };

    // A half-sent frame on one connection does not leak into another's.
    const QByteArray halfway = SingleInstance::EncodeFrame("/halfway ");
    auto slow = Raw(halfway.left(7));
    QTest::qWait(50);
    ASSERT_EQ(HandOverFromThread("/b.xsb "), SingleInstance::HandOver::Taken);
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.at(0).at(0).toByteArray(), "/b.xsb ");
    slow->write(halfway.mid(7) + "junk after the frame");
    slow->flush();
    ASSERT_TRUE(received(2));
    EXPECT_EQ(texts.at(1).at(0).toByteArray(), "/halfway ");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return slow->bytesAvailable() > 0 || slow->waitForReadyRead(10); }, 2000));
    EXPECT_EQ(slow->readAll(), QByteArray(1, SingleInstance::Acknowledge));

    // A length above the limit: the connection ends unanswered, before any text is read.
    QByteArray tooLong = SingleInstance::EncodeFrame(QByteArray(SingleInstance::MaxFrameBytes, 'x'));
    tooLong[2] = static_cast<char>(tooLong[2] + 1);
    auto big = Raw(tooLong);
    ASSERT_TRUE(QTest::qWaitFor([&] { return big->state() == QLocalSocket::UnconnectedState; }, 3000));
    EXPECT_TRUE(big->readAll().isEmpty());
    EXPECT_EQ(texts.count(), 2);

    // Every place taken by idle connections: a second copy is told at once that its text was not taken.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < SingleInstance::MaxConnections; ++i)
        idle.push_back(Raw(QByteArray("\0\0", 2)));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return first.OpenConnections() == SingleInstance::MaxConnections; }, 3000));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(HandOverFromThread("/lost.xsb "), SingleInstance::HandOver::NotTaken);
    EXPECT_LT(clock.elapsed(), SingleInstance::AcknowledgeTimeoutMs);
    EXPECT_EQ(texts.count(), 2);
    // The idle ones all end within the time limit; then hand-overs work again.
    const auto allClosed = [&] {
        for (const auto& socket : idle)
            if (socket->state() != QLocalSocket::UnconnectedState)
                return false;
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(allClosed, SingleInstance::ConnectionTimeoutMs + 3000));
    ASSERT_EQ(HandOverFromThread("/c.xsb "), SingleInstance::HandOver::Taken);
    ASSERT_EQ(texts.count(), 3);
    EXPECT_EQ(texts.at(2).at(0).toByteArray(), "/c.xsb ");
}

// Texts that arrive while the window is still being made are taken at once and wait for it.
TEST_F(HandOverTest, TextsWaitUntilDeliveryStarts)
{
    SingleInstance first(path);
    ASSERT_TRUE(first.Listen());
    QSignalSpy texts(&first, &SingleInstance::CommandLineReceived);
    ASSERT_EQ(HandOverFromThread("/early.xsb "), SingleInstance::HandOver::Taken);
    QTest::qWait(100);
    EXPECT_EQ(texts.count(), 0);
    first.StartDelivering();
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.at(0).at(0).toByteArray(), "/early.xsb ");
}

// A running copy that takes the connection but never answers (stuck, or not a copy of this version): the
// second start says so and opens the file in a window of its own instead of ending.
TEST_F(HandOverTest, SecondProcessOpensTheFileItselfWhenNobodyTakesIt)
{
    QLocalServer mute;
    mute.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(mute.listen(path));
    std::vector<QLocalSocket*> held;
    QObject::connect(&mute, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* socket = mute.nextPendingConnection())
            held.push_back(socket);
    });
    const QString level = levels.filePath("mine.xsb");
    std::ofstream(level.toStdString()) << "#####\r\n#@$.#\r\n#####\r\n";
    auto copy = StartCopy({level}, levels.path());
    EXPECT_FALSE(Ends(*copy, SingleInstance::AcknowledgeTimeoutMs + 3000)) << "the second start ended";
    ASSERT_FALSE(held.empty()) << "it did not even try the running copy";
    const QString errors = QString::fromLocal8Bit(copy->readAllStandardError());
    EXPECT_TRUE(errors.contains("does not answer") && errors.contains("mine.xsb")) << errors.toStdString();
    Stop(*copy);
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
    // A name with the byte 255 (no valid UTF-8), as a shell passes it.
    const QByteArray odd = QFile::encodeName(folder) + "/x\xff" + "decoy.xsb";
    std::ofstream(odd.toStdString()) << "#####\r\n#@$.#\r\n#####\r\n";
    auto copy = StartCopy(
        {"-c", R"sh(exec "$0" "$(printf '%s/x\377decoy.xsb' "$1")")sh", QUADERON_EXECUTABLE, folder}, folder,
        "/bin/sh");
    ASSERT_TRUE(Ends(*copy, 20000));
    EXPECT_EQ(copy->exitCode(), 0) << copy->readAllStandardError().data();
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts.count() == count + 1; }, 3000));
    EXPECT_EQ(texts.at(count).at(0).toByteArray(), odd + ' ');
    // The temporary folder cannot name it to remove it.
    ::unlink(odd.constData());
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

} // namespace
} // namespace quaderon::testing
