// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/platform/mail_command.h"

#include "core/game.h"
#include "ui/platform/web_links.h"
#include "ui/settings/settings.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <QUrl>

#include <thread>
#include <utility>

namespace quaderon {

namespace {

constexpr int MailFailedText = 996;
constexpr int SendingText = 870;
constexpr int NoEncryptionText = 871;
constexpr int SendInClearText = 872;
constexpr int CancelText = 415;
constexpr int YesText = 951;
constexpr int NoText = 952;
constexpr int ConfirmText = 961;

} // namespace

LevelMailer::LevelMailer(QWidget& window) : window_(&window) {}

LevelMailer::~LevelMailer() = default;

void LevelMailer::Cancel()
{
    if (cancel_)
        cancel_->Cancel();
}

void LevelMailer::WhenDone(std::function<void()> then)
{
    if (!busy_) {
        if (then)
            then();
        return;
    }
    whenDone_ = std::move(then);
}

void LevelMailer::ButtonPressed(Game& game, Settings& settings, bool ctrlHeld)
{
    if (busy_ || !window_)
        return;
    if (ctrlHeld) {
        QDesktopServices::openUrl(QUrl(QString::fromStdString(MakerMailtoLink())));
        return;
    }
    QCoreApplication::processEvents();
    const std::string caption = window_->windowTitle().toStdString();
    if (!LevelCanBeMailed(game, caption))
        return;
    const std::string levelFile = game.CurrentLevelFile;
    const HiddenSettings& hidden = settings.Hidden;
    const auto text = [&game](int id) { return game.Ui().LoadText(id); };

    busy_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString sending = QString::fromStdString(SendingCaption(levelFile));
    window_->setWindowTitle(sending);
    const MailMessage mail = LevelMail(levelFile, hidden.EMailSender, hidden.EMailRec);
    MailServer server{
        hidden.EMailServer, Timeout, {}, ServerAllowsPlainText(settings.MailInClear, hidden.EMailServer)};
    const QString what = QFileInfo(QString::fromStdString(levelFile)).fileName();
    MailResult result = SendWhileWaiting(mail, server, what, text);
    if (result.How == MailResult::Outcome::NoEncryption && window_ && !whenDone_) {
        // Nothing has gone out yet. The player decides, for this server, whether levels may go in the clear.
        QApplication::restoreOverrideCursor();
        const int answer = game.Ui().AskDialog(text(NoEncryptionText) + "\n" + hidden.EMailServer + "\n\n" +
                                                   text(SendInClearText),
                                               text(YesText), text(NoText), "", text(ConfirmText));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (answer == 1 && window_ && !whenDone_) {
            settings.MailInClear = WithPlainTextServer(settings.MailInClear, hidden.EMailServer);
            server.AllowPlainText = true;
            result = SendWhileWaiting(mail, server, what, text);
        } else {
            result.How = MailResult::Outcome::Cancelled;
        }
    }
    // A level handed over by a second copy meanwhile has put up its own caption.
    if (window_ && window_->windowTitle() == sending)
        window_->setWindowTitle(QString::fromStdString(caption));
    QApplication::restoreOverrideCursor();
    busy_ = false;

    // A close that came meanwhile goes on; it has nothing to wait for now.
    if (auto then = std::exchange(whenDone_, nullptr)) {
        QTimer::singleShot(0, window_, std::move(then));
        return;
    }
    if (result.How != MailResult::Outcome::Sent && result.How != MailResult::Outcome::Cancelled && window_)
        game.Ui().ShowMessageDialog(text(MailFailedText) + "\n\n" + result.Error);
}

MailResult LevelMailer::SendWhileWaiting(const MailMessage& mail, const MailServer& server,
                                         const QString& what, const std::function<std::string(int)>& text)
{
    MailResult result;
    MailCancel cancel;
    cancel_ = &cancel;
    QEventLoop wait;
    auto* progress = new QProgressDialog(QString::fromStdString(text(SendingText)) + "\n" + what,
                                         QString::fromStdString(text(CancelText)), 0, 0, window_);
    progress_ = progress;
    progress->setWindowTitle(QCoreApplication::applicationName());
    // Every window of the game waits, not only the main one.
    progress->setWindowModality(Qt::ApplicationModal);
    progress->setMinimumDuration(0);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    // Cancel, Escape and the dialog's close box all end the sending.
    QObject::connect(progress, &QProgressDialog::canceled, progress, [&cancel] { cancel.Cancel(); });
    QObject::connect(progress, &QDialog::rejected, progress, [&cancel] { cancel.Cancel(); });
    progress->show();

    std::thread sender([&] {
        result = SendMail(mail, server, &cancel);
        QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Painting, timers and the Cancel button go on; the dialog keeps keys and clicks from the game.
    wait.exec();
    // The loop also ends when the application quits: then the sending stops here too.
    cancel.Cancel();
    sender.join();
    cancel_ = nullptr;
    if (progress_) {
        progress_->disconnect();
        progress_->hide();
        progress_->deleteLater();
    }
    return result;
}

} // namespace quaderon
