#include "ui/platform/mail_command.h"

#include "core/game.h"
#include "ui/platform/web_links.h"
#include "ui/settings/settings.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>

#include <thread>

namespace quaderon {

namespace {

constexpr int MailFailedText = 996;

} // namespace

void LevelMailer::ButtonPressed(Game& game, const HiddenSettings& hidden, bool ctrlHeld)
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

    busy_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString sending = QString::fromStdString(SendingCaption(levelFile));
    window_->setWindowTitle(sending);
    const MailResult result = SendWhileWaiting(LevelMail(levelFile, hidden.EMailSender, hidden.EMailRec),
                                               {hidden.EMailServer, Timeout, {}});
    // A level handed over by a second copy meanwhile has put up its own caption.
    if (window_ && window_->windowTitle() == sending)
        window_->setWindowTitle(QString::fromStdString(caption));
    QApplication::restoreOverrideCursor();
    busy_ = false;

    if (!result.Sent && window_)
        game.Ui().ShowMessageDialog(game.Ui().LoadText(MailFailedText) + "\n\n" + result.Error);
    if (closeWhenDone_ && window_) {
        closeWhenDone_ = false;
        QTimer::singleShot(0, window_, &QWidget::close);
    }
}

MailResult LevelMailer::SendWhileWaiting(const MailMessage& mail, const MailServer& server)
{
    MailResult result;
    QEventLoop wait;
    std::thread sender([&] {
        result = SendMail(mail, server);
        QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Painting and timers go on; keys and clicks stay queued until the mail is done.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop also ends when the application quits; the thread still uses `result` and `wait`.
    sender.join();
    return result;
}

} // namespace quaderon
