// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>
#include <string>

namespace quaderon {

constexpr const char* SettingsFileName = "QUADERON.INI";
// A file of this name next to the executable makes that folder the program folder (a portable copy).
constexpr const char* PortableMarkerName = "portable";

// Where the program keeps its own files (settings, built-in history, automatic position, player folders):
// `home` when given (QUADERON_HOME); else the executable's folder when it holds QUADERON.INI or a file
// "portable"; else `userDataFolder`. Nothing is written next to an executable that is not portable.
std::filesystem::path ResolveProgramFolder(const std::string& home,
                                           const std::filesystem::path& executableFolder,
                                           const std::filesystem::path& userDataFolder);

// The same for this process: QUADERON_HOME, the folder of /proc/self/exe, and the user's data folder
// (~/.local/share/quaderon, or below $XDG_DATA_HOME). The chosen folder is created when missing.
std::filesystem::path ProgramFolder();

// The folder of the running executable; empty when it cannot be found.
std::filesystem::path ExecutableFolder();

} // namespace quaderon
