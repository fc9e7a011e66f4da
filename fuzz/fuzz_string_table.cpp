// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The string table text: "<id> <language> <text>" lines.
#include "fuzz_input.h"
#include "ui/texts/string_table.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> errors;
    const quaderon::StringTable table =
        quaderon::StringTable::Parse(quaderon::fuzz::Bytes(data, size), &errors);
    for (const int id : {0, 1, 100, 913, 1000, 2000, 3000})
        table.Text(id);
    return 0;
}
