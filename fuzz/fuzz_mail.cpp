// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The level mail as it is put together from outside text: the level file's name, the sender and the copy
// address from the settings, the server setting.
#include "fuzz_input.h"
#include "ui/platform/level_mail.h"

#include <string>

namespace {

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quaderon;
    // Four parts, split at the first three 0x1F bytes: file name, sender, copy address, server.
    std::string parts[4];
    std::size_t part = 0;
    for (const char c : fuzz::Bytes(data, size)) {
        if (c == '\x1F' && part < 3)
            ++part;
        else
            parts[part] += c;
    }
    const MailMessage mail = LevelMail(parts[0], parts[1], parts[2]);
    if (mail.Recipients.empty() || mail.Attachment != parts[0])
        __builtin_trap();
    const std::string url = SmtpUrl(parts[3]);
    // A server setting passes whole or not at all, and never brings a path, a user or a line break along.
    if (!url.empty() && (url != "smtp://" + parts[3] || HasLineBreak(url) ||
                         url.find_first_of("/@?#", 7) != std::string::npos))
        __builtin_trap();
    SendingCaption(parts[0]);
    return 0;
}
