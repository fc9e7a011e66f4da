// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/settings/settings.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace quaderon {

class Game;

constexpr std::chrono::milliseconds MailTimeout{30000};

struct MailMessage {
    std::string Sender;
    std::vector<std::string> Recipients;
    std::vector<std::string> CopyRecipients;
    std::string Subject;
    std::vector<std::string> BodyLines;
    // Sent as the only attachment, application/octet-stream under its own file name.
    std::filesystem::path Attachment;
};

struct MailServer {
    std::string Host; // "host" or "host:port"; port 25 when none is given
    std::chrono::milliseconds Timeout = MailTimeout;
    // Certificates to trust for STARTTLS instead of the system's; empty for the system's.
    std::string CaFile;
    // The player agreed to send to this server without encryption when it offers none. Otherwise a
    // server without STARTTLS gets nothing but the greeting.
    bool AllowPlainText = false;
};

struct MailResult {
    enum class Outcome { Sent, Failed, NoEncryption, Cancelled };
    bool Sent = false;
    // What went wrong, with the server's last answer when it gave one.
    std::string Error;
    Outcome How = Outcome::Failed;
};

// Stops a sending from another thread: the transfer ends at once, whatever the server is doing.
class MailCancel {
public:
    void Cancel();
    bool Cancelled() const { return cancelled_.load(); }

private:
    friend MailResult SendMail(const MailMessage&, const MailServer&, MailCancel*);
    friend struct MailSockets;
    void Attach(void* multi);
    void Detach();
    void SocketOpened(int fd);
    void SocketClosing(int fd);

    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    void* multi_ = nullptr;
    // The connection to the server: shut down on a cancel, so that nothing waits on it any more (the mail
    // library would otherwise wait for the server's answer to the end of the message).
    int socket_ = -1;
};

// The level file in play may be mailed: the caption names a level file, the level is not a built-in one.
bool LevelCanBeMailed(const Game& game, const std::string& caption);
// The mail that carries `levelFile` to the level collection, with a copy to `copyRecipient` when it is set.
MailMessage LevelMail(const std::string& levelFile, const std::string& sender,
                      const std::string& copyRecipient);
std::string SendingCaption(const std::string& levelFile);

// "smtp://host:port" for a server setting, or empty when the setting is no plain host name.
std::string SmtpUrl(const std::string& host);
// The consent list of servers that may get mail in the clear: blank-separated, compared without case.
bool ServerAllowsPlainText(const std::string& list, const std::string& server);
std::string WithPlainTextServer(const std::string& list, const std::string& server);

// Sends through SMTP with STARTTLS; a server that offers no STARTTLS gets the mail only when the server
// setting allows plain text (else the outcome is NoEncryption and nothing was sent). Blocks until the mail
// is sent, has failed or `cancel` was used; safe to call from any thread.
MailResult SendMail(const MailMessage& message, const MailServer& server, MailCancel* cancel = nullptr);

} // namespace quaderon
