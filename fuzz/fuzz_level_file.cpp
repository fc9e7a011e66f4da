// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A level file as every way of opening one checks it first (command line, drop, hand-over, browser, next
// level): any bytes under a level's name are either refused with a reason or read into lines.
#include "fuzz_input.h"
#include "levels/level_files.h"
#include "ui/platform/command_line.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quaderon;
    const std::string_view bytes = fuzz::Bytes(data, size);
    const auto file = fuzz::WorkFolder() / "level.xsb";
    fuzz::PutFile(file, bytes);

    std::vector<std::string> lines;
    std::string error;
    const bool read = ReadLevelFileLines(file.string(), lines, error);
    const std::string problem = LevelFileProblem(file.string());
    // The command line refuses exactly what the other ways refuse.
    if (read != problem.empty() || read != LevelTextProblem(bytes).empty())
        __builtin_trap();
    if (!read && error.rfind(file.string() + ": ", 0) != 0)
        __builtin_trap(); // a refusal names the file
    return 0;
}
