// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/platform/level_mail.h"

#include "core/game.h"
#include "core/text_util.h"
#include "ui/settings/shared_library.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <random>
#include <regex>

#include <sys/socket.h>
#include <unistd.h>

namespace quaderon {

namespace {

// The transfer library's functions, from the library opened when the first mail is sent.
struct CurlApi {
    decltype(&curl_global_init) GlobalInit = nullptr;
    decltype(&curl_easy_init) EasyInit = nullptr;
    decltype(&curl_easy_cleanup) EasyCleanup = nullptr;
    decltype(&curl_easy_setopt) EasySetopt = nullptr;
    decltype(&curl_easy_strerror) EasyStrerror = nullptr;
    decltype(&curl_mime_init) MimeInit = nullptr;
    decltype(&curl_mime_free) MimeFree = nullptr;
    decltype(&curl_mime_addpart) MimeAddpart = nullptr;
    decltype(&curl_mime_data) MimeData = nullptr;
    decltype(&curl_mime_type) MimeType = nullptr;
    decltype(&curl_mime_filedata) MimeFiledata = nullptr;
    decltype(&curl_mime_encoder) MimeEncoder = nullptr;
    decltype(&curl_mime_headers) MimeHeaders = nullptr;
    decltype(&curl_slist_append) SlistAppend = nullptr;
    decltype(&curl_slist_free_all) SlistFreeAll = nullptr;
    decltype(&curl_multi_init) MultiInit = nullptr;
    decltype(&curl_multi_cleanup) MultiCleanup = nullptr;
    decltype(&curl_multi_add_handle) MultiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) MultiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) MultiPerform = nullptr;
    decltype(&curl_multi_poll) MultiPoll = nullptr;
    decltype(&curl_multi_info_read) MultiInfoRead = nullptr;
    decltype(&curl_multi_wakeup) MultiWakeup = nullptr;
    bool Complete = true;
};

// Null when the library or one of its functions is missing; the library is initialised once.
const CurlApi* Curl()
{
    static const CurlApi api = [] {
        static const SharedLibrary library({"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"});
        CurlApi a;
        a.Complete = library.Loaded();
        library.Find(a.GlobalInit, "curl_global_init", a.Complete);
        library.Find(a.EasyInit, "curl_easy_init", a.Complete);
        library.Find(a.EasyCleanup, "curl_easy_cleanup", a.Complete);
        library.Find(a.EasySetopt, "curl_easy_setopt", a.Complete);
        library.Find(a.EasyStrerror, "curl_easy_strerror", a.Complete);
        library.Find(a.MimeInit, "curl_mime_init", a.Complete);
        library.Find(a.MimeFree, "curl_mime_free", a.Complete);
        library.Find(a.MimeAddpart, "curl_mime_addpart", a.Complete);
        library.Find(a.MimeData, "curl_mime_data", a.Complete);
        library.Find(a.MimeType, "curl_mime_type", a.Complete);
        library.Find(a.MimeFiledata, "curl_mime_filedata", a.Complete);
        library.Find(a.MimeEncoder, "curl_mime_encoder", a.Complete);
        library.Find(a.MimeHeaders, "curl_mime_headers", a.Complete);
        library.Find(a.SlistAppend, "curl_slist_append", a.Complete);
        library.Find(a.SlistFreeAll, "curl_slist_free_all", a.Complete);
        library.Find(a.MultiInit, "curl_multi_init", a.Complete);
        library.Find(a.MultiCleanup, "curl_multi_cleanup", a.Complete);
        library.Find(a.MultiAddHandle, "curl_multi_add_handle", a.Complete);
        library.Find(a.MultiRemoveHandle, "curl_multi_remove_handle", a.Complete);
        library.Find(a.MultiPerform, "curl_multi_perform", a.Complete);
        library.Find(a.MultiPoll, "curl_multi_poll", a.Complete);
        library.Find(a.MultiInfoRead, "curl_multi_info_read", a.Complete);
        library.Find(a.MultiWakeup, "curl_multi_wakeup", a.Complete);
        if (a.Complete)
            a.GlobalInit(CURL_GLOBAL_DEFAULT);
        return a;
    }();
    return api.Complete ? &api : nullptr;
}

bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t follow = lead < 0x80                    ? 0
                                   : lead >= 0xC2 && lead <= 0xDF ? 1
                                   : lead >= 0xE0 && lead <= 0xEF ? 2
                                   : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                                  : 4;
        if (follow == 4 || (follow > 0 && follow >= text.size() - i))
            return false;
        for (std::size_t k = 1; k <= follow; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += follow + 1;
    }
    return true;
}

std::string Base64(std::string_view bytes)
{
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? digits[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

// Header text from outside (file names, settings) must not end the header or start another one.
std::string WithoutControls(std::string_view text)
{
    std::string out(text);
    for (char& ch : out)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
            ch = ' ';
    return out;
}

bool IsPlainAscii(std::string_view text)
{
    for (const char ch : text)
        if (static_cast<unsigned char>(ch) >= 0x80)
            return false;
    return true;
}

const char* Charset(std::string_view text)
{
    return IsValidUtf8(text) ? "UTF-8" : "windows-1252";
}

// A header value with bytes beyond ASCII becomes encoded words of at most 75 characters each.
std::string EncodedHeaderText(std::string_view text)
{
    const std::string clean = WithoutControls(text);
    if (IsPlainAscii(clean))
        return clean;
    const std::string charset = Charset(clean);
    const bool utf8 = charset == "UTF-8";
    std::string out;
    std::size_t i = 0;
    while (i < clean.size()) {
        std::size_t end = std::min(clean.size(), i + 45);
        // Never split a UTF-8 sequence between two words.
        while (utf8 && end < clean.size() && (static_cast<unsigned char>(clean[end]) & 0xC0) == 0x80)
            --end;
        if (!out.empty())
            out += ' ';
        out += "=?" + charset + "?B?" + Base64(std::string_view(clean).substr(i, end - i)) + "?=";
        i = end;
    }
    return out;
}

std::string QuotedParameter(std::string_view text)
{
    std::string out = "\"";
    for (const char ch : text) {
        if (ch == '"' || ch == '\\')
            out += '\\';
        out += ch;
    }
    return out + "\"";
}

// Content-Disposition of the attachment; a name beyond ASCII goes as an RFC 2231 parameter.
std::string AttachmentDisposition(const std::string& fileName)
{
    const std::string clean = WithoutControls(fileName);
    const std::string header = "Content-Disposition: attachment; ";
    if (IsPlainAscii(clean))
        return header + "filename=" + QuotedParameter(clean);
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char ch : clean) {
        const auto byte = static_cast<unsigned char>(ch);
        if (std::isalnum(byte) && byte < 0x80)
            encoded += ch;
        else if (ch == '.' || ch == '-' || ch == '_' || ch == '~')
            encoded += ch;
        else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return header + "filename*=" + Charset(clean) + "''" + encoded;
}

std::string MailDate(std::time_t now)
{
    static constexpr std::array<const char*, 7> days = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[utc.tm_wday], utc.tm_mday,
                  months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::string MessageId(const std::string& sender, std::time_t now)
{
    const std::size_t at = sender.rfind('@');
    std::string domain = at == std::string::npos ? std::string() : sender.substr(at + 1);
    static const std::regex plainDomain("^[A-Za-z0-9.-]+$");
    if (!std::regex_match(domain, plainDomain))
        domain = "quaderon.invalid";
    std::random_device seed;
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    char text[64];
    std::snprintf(text, sizeof text, "%lld.%016llx", static_cast<long long>(now),
                  static_cast<unsigned long long>(random()));
    return "<" + std::string(text) + "@" + domain + ">";
}

// An address for the SMTP envelope; empty when it could break the dialogue.
bool IsUsableAddress(const std::string& address)
{
    for (const char ch : address)
        if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7F || ch == '<' || ch == '>')
            return false;
    return true;
}

std::string JoinAddresses(const std::vector<std::string>& addresses)
{
    std::string out;
    for (const std::string& address : addresses)
        out += (out.empty() ? "" : ", ") + address;
    return out;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { Curl()->EasyCleanup(curl); }
    void operator()(curl_mime* mime) const { Curl()->MimeFree(mime); }
    void operator()(curl_slist* list) const { Curl()->SlistFreeAll(list); }
};

class SlistBuilder {
public:
    bool Append(const std::string& line)
    {
        curl_slist* grown = Curl()->SlistAppend(list_.get(), line.c_str());
        if (!grown)
            return false;
        list_.release();
        list_.reset(grown);
        return true;
    }
    curl_slist* Get() const { return list_.get(); }
    curl_slist* Release() { return list_.release(); }

private:
    std::unique_ptr<curl_slist, CurlDeleter> list_;
};

// Keeps the server's first refusal (a 4xx or 5xx answer) so a failure can show it.
int RememberRefusal(CURL*, curl_infotype type, char* data, std::size_t size, void* user)
{
    auto& refusal = *static_cast<std::string*>(user);
    if (type != CURLINFO_HEADER_IN || !refusal.empty() || size == 0 || (data[0] != '4' && data[0] != '5'))
        return 0;
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    refusal = WithoutControls(line);
    return 0;
}

} // namespace

bool LevelCanBeMailed(const Game& game, const std::string& caption)
{
    const std::string lower = LowerCase(caption);
    if (lower.find(".xs") == std::string::npos && lower.find("screen.") == std::string::npos)
        return false;
    return !game.CurrentLevelFile.empty() && game.ExternalLevel && game.LevelNumber == 0;
}

MailMessage LevelMail(const std::string& levelFile, const std::string& sender,
                      const std::string& copyRecipient)
{
    MailMessage mail;
    mail.Sender = sender;
    mail.Recipients = {LevelCollectionAddress};
    if (!copyRecipient.empty())
        mail.CopyRecipients = {copyRecipient};
    mail.Subject = "Quaderon level " + std::filesystem::path(levelFile).filename().string();
    mail.BodyLines = {"This e-mail was created automatically by Quaderon.",
                      "The attachment contains a Quaderon level."};
    mail.Attachment = levelFile;
    return mail;
}

std::string SendingCaption(const std::string& levelFile)
{
    return "Sending " + levelFile + " by e-mail; DISCONNECT MANUALLY WHEN FINISHED";
}

void MailCancel::Cancel()
{
    cancelled_ = true;
    const std::lock_guard lock(mutex_);
    if (socket_ >= 0)
        ::shutdown(socket_, SHUT_RDWR);
    if (multi_)
        Curl()->MultiWakeup(static_cast<CURLM*>(multi_));
}

void MailCancel::SocketOpened(int fd)
{
    const std::lock_guard lock(mutex_);
    socket_ = fd;
    if (cancelled_)
        ::shutdown(fd, SHUT_RDWR);
}

void MailCancel::SocketClosing(int fd)
{
    const std::lock_guard lock(mutex_);
    if (socket_ == fd)
        socket_ = -1;
}

// The sockets of a sending, known to its cancel.
struct MailSockets {
    static curl_socket_t Open(void* user, curlsocktype, curl_sockaddr* address)
    {
        const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (fd < 0)
            return CURL_SOCKET_BAD;
        static_cast<MailCancel*>(user)->SocketOpened(fd);
        return fd;
    }
    static int Close(void* user, curl_socket_t fd)
    {
        static_cast<MailCancel*>(user)->SocketClosing(fd);
        return ::close(fd);
    }
};

void MailCancel::Attach(void* multi)
{
    const std::lock_guard lock(mutex_);
    multi_ = multi;
}

void MailCancel::Detach()
{
    const std::lock_guard lock(mutex_);
    multi_ = nullptr;
}

bool ServerAllowsPlainText(const std::string& list, const std::string& server)
{
    const std::string wanted = LowerCase(server);
    std::size_t at = 0;
    while (!wanted.empty() && at < list.size()) {
        const std::size_t end = std::min(list.find(' ', at), list.size());
        if (LowerCase(list.substr(at, end - at)) == wanted)
            return true;
        at = end + 1;
    }
    return false;
}

std::string WithPlainTextServer(const std::string& list, const std::string& server)
{
    // Only names that can be mail servers go in: the list is one line of blank-separated names.
    if (SmtpUrl(server).empty() || ServerAllowsPlainText(list, server))
        return list;
    return list.empty() ? LowerCase(server) : list + " " + LowerCase(server);
}

std::string SmtpUrl(const std::string& host)
{
    static const std::regex plain(R"(^([A-Za-z0-9.-]+|\[[0-9A-Fa-f:.]+\])(:[0-9]{1,5})?$)");
    if (!std::regex_match(host, plain))
        return {};
    return "smtp://" + host;
}

MailResult SendMail(const MailMessage& message, const MailServer& server, MailCancel* cancel)
{
    const CurlApi* api = Curl();
    if (!api)
        return {false, "The mail library libcurl could not be loaded"};

    const std::string url = SmtpUrl(server.Host);
    if (url.empty())
        return {false, "Not a mail server name: \"" + WithoutControls(server.Host) + "\""};
    std::vector<std::string> envelope = message.Recipients;
    envelope.insert(envelope.end(), message.CopyRecipients.begin(), message.CopyRecipients.end());
    for (const std::string& address : envelope)
        if (address.empty() || !IsUsableAddress(address))
            return {false, "Not a mail address: \"" + WithoutControls(address) + "\""};
    if (!IsUsableAddress(message.Sender))
        return {false, "Not a mail address: \"" + WithoutControls(message.Sender) + "\""};

    // Declared first, freed last: the easy handle goes before the lists and the message it points to.
    SlistBuilder headers;
    SlistBuilder recipients;
    std::unique_ptr<curl_mime, CurlDeleter> mime;
    std::unique_ptr<CURL, CurlDeleter> curl(api->EasyInit());
    if (!curl)
        return {false, "The mail library could not be started."};
    CURL* handle = curl.get();

    const std::time_t now = std::time(nullptr);
    bool built =
        headers.Append("Date: " + MailDate(now)) && headers.Append("From: " + message.Sender) &&
        headers.Append("To: " + JoinAddresses(message.Recipients)) &&
        (message.CopyRecipients.empty() || headers.Append("Cc: " + JoinAddresses(message.CopyRecipients))) &&
        headers.Append("Subject: " + EncodedHeaderText(message.Subject)) &&
        headers.Append("Message-ID: " + MessageId(message.Sender, now));
    for (const std::string& address : envelope)
        built = built && recipients.Append("<" + address + ">");

    mime.reset(api->MimeInit(handle));
    std::string body;
    for (const std::string& line : message.BodyLines)
        body += line + "\r\n";
    curl_mimepart* text = mime ? api->MimeAddpart(mime.get()) : nullptr;
    curl_mimepart* file = mime ? api->MimeAddpart(mime.get()) : nullptr;
    SlistBuilder fileHeaders;
    built = built && text && file &&
            fileHeaders.Append(AttachmentDisposition(message.Attachment.filename().string()));
    if (!built)
        return {false, "Out of memory."};
    api->MimeData(text, body.data(), body.size());
    api->MimeType(text, (std::string("text/plain; charset=") + Charset(body)).c_str());
    if (const CURLcode read = api->MimeFiledata(file, message.Attachment.c_str()); read != CURLE_OK)
        return {false,
                std::string(api->EasyStrerror(read)) + ": " + WithoutControls(message.Attachment.string())};
    api->MimeType(file, "application/octet-stream");
    api->MimeEncoder(file, "base64");
    api->MimeHeaders(file, fileHeaders.Release(), 1);

    char errorText[CURL_ERROR_SIZE] = {};
    std::string refusal;
    const auto timeout = static_cast<long>(server.Timeout.count());
    api->EasySetopt(handle, CURLOPT_URL, url.c_str());
    api->EasySetopt(handle, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
    // A cancel during a name look-up that hangs does not wait for the look-up to end.
    api->EasySetopt(handle, CURLOPT_QUICK_EXIT, 1L);
#endif
    // Encryption whenever the server offers it; without an offer only when the player agreed to that.
    api->EasySetopt(handle, CURLOPT_USE_SSL,
                    static_cast<long>(server.AllowPlainText ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    if (!server.CaFile.empty())
        api->EasySetopt(handle, CURLOPT_CAINFO, server.CaFile.c_str());
    api->EasySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    api->EasySetopt(handle, CURLOPT_TIMEOUT_MS, timeout);
    api->EasySetopt(handle, CURLOPT_MAIL_FROM, ("<" + message.Sender + ">").c_str());
    api->EasySetopt(handle, CURLOPT_MAIL_RCPT, recipients.Get());
    api->EasySetopt(handle, CURLOPT_HTTPHEADER, headers.Get());
    api->EasySetopt(handle, CURLOPT_MIMEPOST, mime.get());
    api->EasySetopt(handle, CURLOPT_ERRORBUFFER, errorText);
    api->EasySetopt(handle, CURLOPT_DEBUGFUNCTION, RememberRefusal);
    api->EasySetopt(handle, CURLOPT_DEBUGDATA, &refusal);
    api->EasySetopt(handle, CURLOPT_VERBOSE, 1L);

    if (cancel) {
        api->EasySetopt(handle, CURLOPT_OPENSOCKETFUNCTION, &MailSockets::Open);
        api->EasySetopt(handle, CURLOPT_OPENSOCKETDATA, cancel);
        api->EasySetopt(handle, CURLOPT_CLOSESOCKETFUNCTION, &MailSockets::Close);
        api->EasySetopt(handle, CURLOPT_CLOSESOCKETDATA, cancel);
    }

    // The multi interface, so a cancel can wake the transfer from its wait at once.
    const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(api->MultiInit(), api->MultiCleanup);
    if (!multi || api->MultiAddHandle(multi.get(), handle) != CURLM_OK)
        return {false, "The mail library could not be started."};
    if (cancel)
        cancel->Attach(multi.get());
    CURLcode result = CURLE_OK;
    bool cancelled = false;
    for (int running = 1;;) {
        if (cancel && cancel->Cancelled()) {
            cancelled = true;
            break;
        }
        if (api->MultiPerform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            while (CURLMsg* done = api->MultiInfoRead(multi.get(), &left))
                if (done->msg == CURLMSG_DONE && done->easy_handle == handle)
                    result = done->data.result;
            break;
        }
        if (api->MultiPoll(multi.get(), nullptr, 0, 1000, nullptr) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
    }
    if (cancel)
        cancel->Detach();
    api->MultiRemoveHandle(multi.get(), handle);

    MailResult outcome;
    if (cancelled) {
        outcome.How = MailResult::Outcome::Cancelled;
        outcome.Error = "Cancelled.";
        return outcome;
    }
    if (result == CURLE_OK) {
        outcome.Sent = true;
        outcome.How = MailResult::Outcome::Sent;
        return outcome;
    }
    outcome.Error = errorText[0] ? errorText : api->EasyStrerror(result);
    if (!refusal.empty())
        outcome.Error += "\n" + refusal;
    // No STARTTLS offered, or the offer taken back: nothing past the greeting went out.
    if (result == CURLE_USE_SSL_FAILED && !server.AllowPlainText)
        outcome.How = MailResult::Outcome::NoEncryption;
    return outcome;
}

} // namespace quaderon
