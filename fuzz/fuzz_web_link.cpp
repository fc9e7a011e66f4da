// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// quaderon.url, the internet shortcut in the program folder that names the web host.
#include "fuzz_input.h"
#include "ui/platform/web_links.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quaderon;
    const std::string_view bytes = fuzz::Bytes(data, size);
    fuzz::PutFile(fuzz::WorkFolder() / "quaderon.url", bytes);
    for (const std::string& host : {ReadWebHost(fuzz::WorkFolder()), WebHostFromShortcutLine(bytes)}) {
        // A host never carries what could change the address it is put into.
        for (const char c : host)
            if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '<' || c == '>' || c == '\\' ||
                c == '@' || c == '?' || c == '#')
                __builtin_trap();
        WebAddress(host);
    }
    return 0;
}
