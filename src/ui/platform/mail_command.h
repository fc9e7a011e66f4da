// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/platform/level_mail.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QProgressDialog;

namespace quaderon {

class Game;
struct Settings;

// The mail button of the main window. With Ctrl the user's mail program opens, addressed to the maker;
// without, the level file in play goes to the level collection. Sending runs on a thread of its own while
// the window keeps painting; the caption says what is being sent, the cursor is busy and a small window
// with a Cancel button keeps the player out of the game until the server has answered, the time is up or
// the player cancels. A server that offers no encryption gets the level only once the player has agreed
// to send to it in the clear; the agreement is kept in the settings.
class LevelMailer {
public:
    explicit LevelMailer(QWidget& window);
    ~LevelMailer();

    void ButtonPressed(Game& game, Settings& settings, bool ctrlHeld);
    bool Busy() const { return busy_; }
    // Ends a sending at once; the command then ends quietly.
    void Cancel();
    // Runs `then` once the command has ended (a close of the window waits for it this way).
    void WhenDone(std::function<void()> then);

    // How long the server may take; the tests shorten it.
    std::chrono::milliseconds Timeout = MailTimeout;

private:
    MailResult SendWhileWaiting(const MailMessage& mail, const MailServer& server, const QString& what,
                                const std::function<std::string(int)>& text);

    QPointer<QWidget> window_;
    bool busy_ = false;
    std::function<void()> whenDone_;
    // The sending in progress, while there is one.
    MailCancel* cancel_ = nullptr;
    QPointer<QProgressDialog> progress_;
};

} // namespace quaderon
