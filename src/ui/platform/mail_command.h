#pragma once

#include "ui/platform/level_mail.h"

#include <QPointer>
#include <QWidget>

namespace quaderon {

class Game;
struct HiddenSettings;

// The mail button of the main window. With Ctrl the user's mail program opens, addressed to the maker;
// without, the level file in play goes to the level collection. Sending runs on a thread of its own while the
// window keeps painting; the caption says what is being sent, the cursor is busy and input waits until the
// server has answered or the time is up.
class LevelMailer {
public:
    explicit LevelMailer(QWidget& window) : window_(&window) {}

    void ButtonPressed(Game& game, const HiddenSettings& hidden, bool ctrlHeld);
    bool Busy() const { return busy_; }
    // A close of the window while sending: it closes once the mail is done.
    void CloseWhenDone() { closeWhenDone_ = true; }

    // How long the server may take; the tests shorten it.
    std::chrono::milliseconds Timeout = MailTimeout;

private:
    MailResult SendWhileWaiting(const MailMessage& mail, const MailServer& server);

    QPointer<QWidget> window_;
    bool busy_ = false;
    bool closeWhenDone_ = false;
};

} // namespace quaderon
