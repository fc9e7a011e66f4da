// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/platform/web_links.h"

#include "core/file_io.h"
#include "core/text_util.h"

#include <regex>

namespace quaderon {

namespace {

// Enough for the two lines that matter; a huge or endless file is not read any further.
constexpr std::uintmax_t ShortcutReadLimit = 4096;

} // namespace

std::string WebHostFromShortcutLine(std::string_view secondLine)
{
    std::string line = LowerCase(secondLine.substr(0, 80));
    std::size_t prefixEnd = std::string::npos;
    for (const std::string_view prefix : {"http://", "https://"}) {
        const std::size_t at = line.find(prefix);
        if (at != std::string::npos && (prefixEnd == std::string::npos || at + prefix.size() < prefixEnd))
            prefixEnd = at + prefix.size();
    }
    if (prefixEnd == std::string::npos)
        return {};
    std::string host = line.substr(prefixEnd);
    while (!host.empty() && (host.back() == ' ' || host.back() == '\t'))
        host.pop_back();
    if (!host.empty() && host.back() == '/')
        host.pop_back();
    // The host goes to the browser: nothing but a plain name, port and path may come from this file.
    static const std::regex plain("^[a-z0-9.-]+(:[0-9]{1,5})?(/[a-z0-9._~/-]*)?$");
    return std::regex_match(host, plain) ? host : std::string();
}

std::string ReadWebHost(const std::filesystem::path& programFolder)
{
    // Only a regular file is read (a FIFO here must not freeze the start), and only a small one.
    std::string text;
    std::string error;
    if (ReadRegularFile(programFolder / "quaderon.url", ShortcutReadLimit, text, error) != ReadResult::Read)
        return DefaultWebHost;
    const std::size_t firstEnd = text.find_first_of("\r\n");
    if (firstEnd == std::string::npos)
        return DefaultWebHost;
    std::size_t secondStart = firstEnd + 1;
    if (text[firstEnd] == '\r' && secondStart < text.size() && text[secondStart] == '\n')
        ++secondStart;
    const std::size_t secondEnd = text.find_first_of("\r\n", secondStart);
    const std::string host = WebHostFromShortcutLine(std::string_view(text).substr(
        secondStart, secondEnd == std::string::npos ? secondEnd : secondEnd - secondStart));
    return host.empty() ? std::string(DefaultWebHost) : host;
}

std::string WebAddress(const std::string& host)
{
    return "http://" + host + "/";
}

std::string MakerMailtoLink()
{
    return std::string("mailto:") + MakerMailAddress;
}

} // namespace quaderon
