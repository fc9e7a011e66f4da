// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/game.h"
#include "support/fake_frontend.h"
#include "support/file_util.h"
#include "support/smtp_sink.h"
#include "support/test_window.h"
#include "ui/dialogs/own_dialog.h"
#include "ui/platform/level_mail.h"
#include "ui/platform/mail_command.h"
#include "ui/platform/termination_signals.h"
#include "ui/window/main_window.h"

#include <QApplication>
#include <QCursor>
#include <QJsonArray>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include <unistd.h>

namespace quaderon::testing {
namespace {

namespace fs = std::filesystem;

const char* const Body = "This e-mail was created automatically by Quaderon.\r\n"
                         "The attachment contains a Quaderon level.\r\n";

// A level file with bytes a careless encoder would change: CR LF, a lone CR, tabs, Latin-1, a DOS end of
// file. (A zero byte would make it no level file.)
const char LevelRaw[] =
    "#######\r\n#@$ . #\r\n# $  .#\r\n#######\r\nTitle: Two boxes \xE9t\xE9\r\n\t\r\x1A\xFF";
const std::string LevelBytes(LevelRaw, sizeof LevelRaw - 1);

QStringList Strings(const QJsonValue& value)
{
    QStringList out;
    for (const QJsonValue& item : value.toArray())
        out << item.toString();
    return out;
}

QByteArray AttachmentBytes(const QJsonObject& mail)
{
    return QByteArray::fromBase64(
        mail["attachments"].toArray().at(0).toObject()["data"].toString().toLatin1());
}

QString Header(const QJsonObject& mail, const char* name)
{
    return mail["headers"].toObject()[name].toString();
}

class MailTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    fs::path LevelFile(const std::string& name)
    {
        const fs::path path = fs::path(folder.path().toStdString()) / name;
        WriteAll(path, LevelBytes);
        return path;
    }

    QTemporaryDir folder;
};

TEST(LevelMail, OnlyALevelFromAFileIsMailed)
{
    FakeFrontend ui;
    Game game(ui);
    struct Case {
        const char* caption;
        const char* file;
        int external;
        int levelNumber;
        bool mailed;
    };
    const Case cases[] = {
        {"Quaderon 3 - Two.XSB - Author: ???", "/lv/Two.XSB", 1, 0, true},
        {"Quaderon 3 - set.xsc - Author: ???", "/lv/set.xsc", 1, 0, true},
        {"Quaderon 3 - screen.12 - Author: ???", "/lv/screen.12", 1, 0, true},
        // A collection in a .txt file, the clipboard, a built-in level, a level without a file.
        {"Quaderon 3 - set.txt - Author: ???", "/lv/set.txt", 1, 0, false},
        {"Quaderon 3 - Clipboard - Author: Clipboard", "/lv/Two.xsb", 1, 0, false},
        {"Quaderon 3 - Level 7 - Author: ???", "/lv/Two.xsb", 0, 7, false},
        {"Quaderon 3 - Two.xsb - Author: ???", "", 1, 0, false},
        {"Quaderon 3 - Two.xsb - Author: ???", "/lv/Two.xsb", 0, 0, false},
    };
    for (const Case& c : cases) {
        game.CurrentLevelFile = c.file;
        game.ExternalLevel = static_cast<std::uint8_t>(c.external);
        game.LevelNumber = static_cast<std::uint8_t>(c.levelNumber);
        EXPECT_EQ(LevelCanBeMailed(game, c.caption), c.mailed) << c.caption << " " << c.file;
    }
}

TEST_F(MailTest, TheServerReceivesTheLevelWithEveryField)
{
    SmtpSink sink;
    ASSERT_GT(sink.Port(), 0) << "the local SMTP server did not start";
    struct Case {
        std::string fileName;
        std::string copyRecipient;
        QStringList copies;
    };
    const Case cases[] = {
        {"Two boxes.xsb", "copy@example.org", {"copy@example.org"}},
        {"plain.xsb", "", {}},
        // A name beyond ASCII, with a quote: encoded in the subject and the attachment's name.
        {"W\xC3\xBCrfel \"gro\xC3\x9F\" \xE2\x86\x92 1.xsb", "", {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        const fs::path level = LevelFile(c.fileName);
        const MailMessage mail = LevelMail(level.string(), "player@example.org", c.copyRecipient);
        // The local server offers no encryption; sending in the clear was agreed for it.
        const MailResult result = SendMail(mail, {sink.Server(), std::chrono::seconds(10), {}, true});
        ASSERT_TRUE(result.Sent) << result.Error;
        const auto received = sink.Mail(++n);
        ASSERT_TRUE(received);
        const QJsonObject& m = *received;
        const QString name = QString::fromStdString(c.fileName);
        EXPECT_EQ(m["mail_from"].toString(), "player@example.org");
        EXPECT_EQ(Strings(m["rcpt_tos"]), QStringList{LevelCollectionAddress} + c.copies);
        EXPECT_EQ(Header(m, "From"), "player@example.org");
        EXPECT_EQ(Header(m, "To"), LevelCollectionAddress);
        EXPECT_EQ(Header(m, "Cc"), c.copies.join(", "));
        EXPECT_EQ(Header(m, "Subject"), "Quaderon level " + name);
        EXPECT_FALSE(Header(m, "Date").isEmpty());
        EXPECT_FALSE(Header(m, "Message-ID").isEmpty());
        EXPECT_EQ(m["content_type"].toString(), "multipart/mixed");
        EXPECT_EQ(m["body"].toString().toStdString(), Body);
        ASSERT_EQ(m["attachments"].toArray().size(), 1);
        const QJsonObject attachment = m["attachments"].toArray().at(0).toObject();
        EXPECT_EQ(attachment["filename"].toString().toStdString(), c.fileName);
        EXPECT_EQ(attachment["content_type"].toString(), "application/octet-stream");
        EXPECT_EQ(AttachmentBytes(m), QByteArray::fromStdString(LevelBytes));
        EXPECT_TRUE(m["defects"].toArray().isEmpty())
            << QJsonDocument(m["defects"].toArray()).toJson().data();
    }
}

TEST_F(MailTest, StartTlsIsUsedWhenOfferedAndAnUntrustedCertificateStopsTheMail)
{
    const QString cert = folder.filePath("cert.pem");
    const QString key = folder.filePath("key.pem");
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                              "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                              "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert});
    ASSERT_TRUE(openssl.waitForFinished(30000) && openssl.exitCode() == 0)
        << openssl.readAllStandardError().data();
    SmtpSink sink({"--tls", cert, key});
    ASSERT_GT(sink.Port(), 0);
    const MailMessage mail = LevelMail(LevelFile("secret.xsb").string(), "player@example.org", "");

    const MailResult trusted = SendMail(mail, {sink.Server(), std::chrono::seconds(10), cert.toStdString()});
    ASSERT_TRUE(trusted.Sent) << trusted.Error;
    const auto received = sink.Mail(1);
    ASSERT_TRUE(received);
    EXPECT_TRUE((*received)["tls"].toBool());
    EXPECT_EQ(AttachmentBytes(*received), QByteArray::fromStdString(LevelBytes));

    // Our own certificate is no one else's authority: the mail is not sent, not even in the clear.
    const MailResult untrusted = SendMail(mail, {sink.Server(), std::chrono::seconds(10), {}});
    EXPECT_FALSE(untrusted.Sent);
    EXPECT_NE(untrusted.Error.find("certificate"), std::string::npos) << untrusted.Error;
    EXPECT_EQ(sink.MailCount(), 1);

    // Agreeing to plain text for a server does not switch encryption off where it is offered.
    const MailResult agreed =
        SendMail(mail, {sink.Server(), std::chrono::seconds(10), cert.toStdString(), true});
    ASSERT_TRUE(agreed.Sent) << agreed.Error;
    const auto second = sink.Mail(2);
    ASSERT_TRUE(second);
    EXPECT_TRUE((*second)["tls"].toBool());
}

// A server that offers no STARTTLS (or whose offer was stripped on the way) gets nothing past its
// greeting, until the player agrees to plain text for it.
TEST_F(MailTest, WithoutEncryptionNothingGoesOutUnlessAgreed)
{
    SmtpSink sink;
    ASSERT_GT(sink.Port(), 0);
    const MailMessage mail = LevelMail(LevelFile("secret.xsb").string(), "player@example.org", "");
    const MailResult refused = SendMail(mail, {sink.Server(), std::chrono::seconds(10), {}});
    EXPECT_FALSE(refused.Sent);
    EXPECT_EQ(refused.How, MailResult::Outcome::NoEncryption) << refused.Error;
    EXPECT_EQ(sink.MailCount(), 0);

    const MailResult agreed = SendMail(mail, {sink.Server(), std::chrono::seconds(10), {}, true});
    ASSERT_TRUE(agreed.Sent) << agreed.Error;
    const auto received = sink.Mail(1);
    ASSERT_TRUE(received);
    EXPECT_FALSE((*received)["tls"].toBool());
}

TEST(MailConsent, ServersAreRememberedOnceAndComparedWithoutCase)
{
    std::string list;
    list = WithPlainTextServer(list, "Mail.Example.org:2525");
    list = WithPlainTextServer(list, "mail.example.org:2525");
    list = WithPlainTextServer(list, "[::1]:25");
    // Nothing that could break the line or the list.
    list = WithPlainTextServer(list, "evil host\r\n[Hidden]");
    EXPECT_EQ(list, "mail.example.org:2525 [::1]:25");
    EXPECT_TRUE(ServerAllowsPlainText(list, "MAIL.example.org:2525"));
    EXPECT_TRUE(ServerAllowsPlainText(list, "[::1]:25"));
    for (const char* other : {"mail.example.org", "example.org:2525", "", "mail.example.org:2525 [::1]:25"})
        EXPECT_FALSE(ServerAllowsPlainText(list, other)) << other;
}

// Cancel stops a sending at once, whatever the server is doing: here it takes the connection and says
// nothing, and the time limit is far away.
TEST_F(MailTest, CancelEndsATransferAtOnce)
{
    SilentServer silent;
    const MailMessage mail = LevelMail(LevelFile("level.xsb").string(), "a@example.org", "");
    MailCancel cancel;
    std::thread later([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel.Cancel();
    });
    QElapsedTimer clock;
    clock.start();
    const MailResult result = SendMail(mail, {silent.Server(), std::chrono::seconds(60), {}}, &cancel);
    later.join();
    EXPECT_FALSE(result.Sent);
    EXPECT_EQ(result.How, MailResult::Outcome::Cancelled);
    // A generous bound: it only tells a cancel from the minute-long time limit.
    EXPECT_LT(clock.elapsed(), 20000);
    // Cancelled before it starts: nothing is tried.
    const MailResult early = SendMail(mail, {silent.Server(), std::chrono::seconds(60), {}}, &cancel);
    EXPECT_EQ(early.How, MailResult::Outcome::Cancelled);
}

TEST_F(MailTest, FailuresComeBackWithAClearReason)
{
    SmtpSink sink({"--reject", "@refused.invalid"});
    ASSERT_GT(sink.Port(), 0);
    SilentServer silent;
    SilentServer closed;
    const std::string refusedServer = closed.Close();
    const fs::path level = LevelFile("level.xsb");
    const fs::path missing = fs::path(folder.path().toStdString()) / "gone.xsb";

    struct Case {
        const char* what;
        std::string server;
        std::string sender;
        std::string copy;
        fs::path file;
        std::string reason; // part of the error text
    };
    const Case cases[] = {
        {"refused connection", refusedServer, "a@example.org", "", level, "onnect"},
        {"server that never answers", silent.Server(), "a@example.org", "", level, "timed out"},
        {"recipient refused by the server", sink.Server(), "a@example.org", "nobody@refused.invalid", level,
         "550 5.1.1 <nobody@refused.invalid>: Recipient address rejected"},
        {"level file gone", sink.Server(), "a@example.org", "", missing, "gone.xsb"},
        {"server setting with a scheme", "smtps://" + sink.Server(), "a@example.org", "", level,
         "Not a mail server name"},
        {"empty server setting", "", "a@example.org", "", level, "Not a mail server name"},
        {"sender with a line break", sink.Server(), "a@example.org\r\nRCPT TO:<b@example.org>", "", level,
         "Not a mail address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto timeout = std::chrono::milliseconds(700);
        QElapsedTimer clock;
        clock.start();
        const MailResult result =
            SendMail(LevelMail(c.file.string(), c.sender, c.copy), {c.server, timeout, {}, true});
        EXPECT_FALSE(result.Sent);
        EXPECT_NE(result.Error.find(c.reason), std::string::npos) << result.Error;
        // The time limit is the one given, not the game's 30 seconds.
        EXPECT_LT(clock.elapsed(), 15000);
    }
    EXPECT_EQ(sink.MailCount(), 0);
}

// The mail button of the real window, offscreen, in a program folder of its own.
class MailButtonTest : public WindowTest {
protected:
    void SetUp() override
    {
        TestApplication();
        ASSERT_TRUE(home.isValid());
        level = (fs::path(home.path().toStdString()) / "levels" / "Two boxes.xsb").string();
        fs::create_directories(fs::path(level).parent_path());
        WriteAll(level, LevelBytes);
    }

    void Open(const std::string& hidden, bool withLevelFile = true)
    {
        OpenWindow("[Quaderon]\r\nPlayerName=\r\n[Hidden]\r\n" + hidden,
                   withLevelFile ? QString::fromStdString(level) : QString());
    }
    // Mail goes to a server that never answers; the window waits 1.5 s for it.
    void OpenWithSilentServer(const SilentServer& server)
    {
        Open("email=1\r\nEMailServer=" + server.Server() + "\r\n");
        window->Mailer().Timeout = std::chrono::milliseconds(1500);
    }

    QToolButton* MailButton() const { return window->findChild<QToolButton*>("tbnEMail"); }

    // Presses the mail button; notes what the window shows 200 ms into the sending and the text of every
    // message dialog, which it answers with the first button.
    void Press(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTimer during;
        during.setSingleShot(true);
        QObject::connect(&during, &QTimer::timeout, [this] {
            captionDuring = window->windowTitle();
            const QCursor* cursor = QApplication::overrideCursor();
            busyDuring = cursor && cursor->shape() == Qt::WaitCursor;
        });
        during.start(200);
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<TfrmOwnDlg*>(QApplication::activeModalWidget())) {
                messages << dialog->Label1->text();
                (answerNo ? dialog->Button2 : dialog->Button1)->click();
            }
        });
        answer.start(50);
        QTest::mouseClick(MailButton(), Qt::LeftButton, modifiers);
        QTest::qWait(300);
    }

    std::string level;
    QString captionDuring;
    bool busyDuring = false;
    QStringList messages;
    bool answerNo = false;
};

TEST_F(MailButtonTest, ThePressSendsTheLevelInPlay)
{
    SmtpSink sink;
    ASSERT_GT(sink.Port(), 0);
    // The player agreed earlier to send to this server in the clear.
    Open("email=1\r\nEMailServer=" + sink.Server() +
         "\r\nEMailSender=me@example.org\r\nEMailRec=copy@example.org\r\n[Mail]\r\nInClear=other.example."
         "org " +
         sink.Server() + "\r\n");
    ASSERT_TRUE(MailButton() && MailButton()->isVisible() && MailButton()->isEnabled());
    const QString caption = window->windowTitle();
    ASSERT_TRUE(caption.contains("Two boxes.xsb")) << caption.toStdString();

    Press();

    const auto received = sink.Mail(1);
    ASSERT_TRUE(received);
    EXPECT_EQ(Strings((*received)["rcpt_tos"]), (QStringList{LevelCollectionAddress, "copy@example.org"}));
    EXPECT_EQ((*received)["mail_from"].toString(), "me@example.org");
    EXPECT_EQ(Header(*received, "Subject"), "Quaderon level Two boxes.xsb");
    EXPECT_EQ(AttachmentBytes(*received), QByteArray::fromStdString(LevelBytes));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MailButtonTest, AFailureShowsOneMessageAndGivesTheCaptionAndCursorBack)
{
    SilentServer silent;
    OpenWithSilentServer(silent);
    const QString caption = window->windowTitle();
    QElapsedTimer clock;
    clock.start();

    Press();

    EXPECT_LT(clock.elapsed(), 15000) << "the window's time limit did not reach the sender";
    EXPECT_EQ(captionDuring,
              "Sending " + QString::fromStdString(level) + " by e-mail; DISCONNECT MANUALLY WHEN FINISHED");
    EXPECT_TRUE(busyDuring);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("The level could not be sent by e-mail:"))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("timed out")) << messages[0].toStdString();
    EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A server without encryption: the player is asked, with the server's name. No sends nothing and asks
// again next time; Yes sends and is kept for this server, in the settings file too.
TEST_F(MailButtonTest, AServerWithoutEncryptionGetsTheLevelOnlyOnceThePlayerAgrees)
{
    SmtpSink sink;
    ASSERT_GT(sink.Port(), 0);
    Open("email=1\r\nEMailServer=" + sink.Server() + "\r\n");
    const QString server = QString::fromStdString(sink.Server());

    answerNo = true;
    Press();
    ASSERT_EQ(messages.size(), 1) << messages.join("|").toStdString();
    EXPECT_TRUE(messages[0].contains(server)) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("unencrypted")) << messages[0].toStdString();
    EXPECT_EQ(sink.MailCount(), 0);
    EXPECT_EQ(window->CurrentSettings().MailInClear, "");

    answerNo = false;
    messages.clear();
    Press();
    ASSERT_EQ(messages.size(), 1) << "asked once, no failure";
    ASSERT_TRUE(sink.Mail(1));
    EXPECT_FALSE((*sink.Mail(1))["tls"].toBool());

    messages.clear();
    Press();
    EXPECT_TRUE(messages.isEmpty()) << "the answer holds for this server";
    ASSERT_TRUE(sink.Mail(2));

    window->CloseWithoutAsking();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
    const std::string ini = ReadAll(fs::path(home.path().toStdString()) / "QUADERON.INI");
    EXPECT_NE(ini.find("[Mail]\r\nInClear=" + sink.Server() + "\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[Hidden]\r\nemail=1\r\n"), std::string::npos) << "the rest of the file stays";
}

// The Cancel button (or Escape) of the sending window ends the sending at once, quietly: the server here
// never answers and the time limit is far away.
TEST_F(MailButtonTest, CancelEndsTheSendingAtOnce)
{
    SilentServer silent;
    OpenWithSilentServer(silent);
    window->Mailer().Timeout = std::chrono::seconds(60);
    const QString caption = window->windowTitle();
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        messages.clear();
        bool shown = false;
        QTimer::singleShot(400, [&] {
            auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            shown = progress && progress->isVisible();
            if (progress && escape)
                QTest::keyClick(progress, Qt::Key_Escape);
            else if (progress)
                progress->findChild<QPushButton*>()->click();
        });
        QElapsedTimer clock;
        clock.start();
        Press();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Mailer().Busy(); }, 20000));
        EXPECT_LT(clock.elapsed(), 20000);
        EXPECT_TRUE(shown) << "no sending window with a Cancel button";
        EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
        EXPECT_EQ(window->windowTitle(), caption);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// Closing the window while a mail goes out cancels the mail; the close then asks as usual.
TEST_F(MailButtonTest, ClosingWhileSendingCancelsTheMailAndClosesAsUsual)
{
    SilentServer silent;
    OpenWithSilentServer(silent);
    window->Mailer().Timeout = std::chrono::seconds(60);
    QTimer::singleShot(300, [&] { window->close(); });
    QElapsedTimer clock;
    clock.start();

    Press();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 20000));
    EXPECT_LT(clock.elapsed(), 20000);
    ASSERT_EQ(messages.size(), 1) << messages.join("|").toStdString();
    EXPECT_EQ(messages[0], QString::fromStdString(window->LoadText(928)));
}

// A session that ends (SIGTERM, SIGHUP) during a sending: the transfer stops and the game closes as it
// does when idle, with the position and the settings saved.
TEST_F(MailButtonTest, ASessionEndWhileSendingStopsTheMailAndSaves)
{
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        SilentServer silent;
        OpenWithSilentServer(silent);
        window->Mailer().Timeout = std::chrono::seconds(60);
        const fs::path folder = home.path().toStdString();
        fs::remove(folder / "autoload.xbp");
        TerminationSignals termination;
        QObject::connect(&termination, &TerminationSignals::Received, window.get(),
                         [this] { window->CloseWithoutAsking(); });
        termination.Listen();
        QElapsedTimer sinceSignal;
        QTimer::singleShot(300, [&] {
            sinceSignal.start();
            ::kill(::getpid(), signal);
        });

        Press();

        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 20000)) << "still open";
        // Generous: a stuck transfer would take the full minute.
        EXPECT_LT(sinceSignal.elapsed(), 10000);
        EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
        EXPECT_TRUE(fs::exists(folder / "autoload.xbp")) << "the position was not saved";
        const std::string ini = ReadAll(folder / "QUADERON.INI");
        EXPECT_NE(ini.find("Extern=" + level), std::string::npos) << ini;
        window.reset();
    }
}

TEST_F(MailButtonTest, ALevelHandedOverWhileSendingKeepsItsCaption)
{
    SilentServer silent;
    OpenWithSilentServer(silent);
    const std::string second = (fs::path(level).parent_path() / "Second.xsb").string();
    WriteAll(second, LevelBytes);
    QTimer::singleShot(200, [&] { window->OpenPassedFile(QString::fromStdString(second)); });

    Press();

    EXPECT_EQ(window->GameState().CurrentLevelFile, second);
    EXPECT_TRUE(window->windowTitle().contains("Second.xsb")) << window->windowTitle().toStdString();
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(MailButtonTest, TheButtonIsHiddenWithoutTheSettingAndIdleForABuiltInLevel)
{
    SmtpSink sink;
    ASSERT_GT(sink.Port(), 0);
    Open("email=0\r\nEMailServer=" + sink.Server() + "\r\n");
    EXPECT_FALSE(MailButton()->isVisible());
    window.reset();

    Open("email=1\r\nEMailServer=" + sink.Server() + "\r\n", false);
    ASSERT_EQ(window->GameState().LevelNumber, 1);
    ASSERT_TRUE(MailButton()->isVisible());
    const QString caption = window->windowTitle();
    Press();
    EXPECT_EQ(captionDuring, caption);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(sink.MailCount(), 0);
}

} // namespace
} // namespace quaderon::testing
