#pragma once

#include "ui/settings/settings.h"

#include <chrono>
#include <filesystem>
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
};

struct MailResult {
    bool Sent = false;
    // What went wrong, with the server's last answer when it gave one.
    std::string Error;
};

// The level file in play may be mailed: the caption names a level file, the level is not a built-in one.
bool LevelCanBeMailed(const Game& game, const std::string& caption);
// The mail that carries `levelFile` to the level collection, with a copy to `copyRecipient` when it is set.
MailMessage LevelMail(const std::string& levelFile, const std::string& sender,
                      const std::string& copyRecipient);
std::string SendingCaption(const std::string& levelFile);

// "smtp://host:port" for a server setting, or empty when the setting is no plain host name.
std::string SmtpUrl(const std::string& host);
// Sends through SMTP, with STARTTLS whenever the server offers it. Blocks until the mail is sent or has
// failed; safe to call from any thread.
MailResult SendMail(const MailMessage& message, const MailServer& server);

} // namespace quaderon
