#pragma once

#include <filesystem>
#include <string>

namespace quaderon {

constexpr const char* SettingsFileName = "QUADERON.INI";

// Where the program keeps its own files (settings, built-in history, automatic position, player folders):
// `home` when given (QUADERON_HOME), else the executable's folder when it is writable (a portable
// install), else `userDataFolder`.
std::filesystem::path ResolveProgramFolder(const std::string& home,
                                           const std::filesystem::path& executableFolder,
                                           const std::filesystem::path& userDataFolder);

// The same for this process: QUADERON_HOME, the folder of /proc/self/exe, and
// $XDG_DATA_HOME/quaderon or ~/.local/share/quaderon. The chosen folder is created when missing.
std::filesystem::path ProgramFolder();

// The folder of the running executable; empty when it cannot be found.
std::filesystem::path ExecutableFolder();

} // namespace quaderon
