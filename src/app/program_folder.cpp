#include "app/program_folder.h"

#include <cstdlib>
#include <system_error>

#include <unistd.h>

namespace quaderon {

namespace {

bool WritableFolder(const std::filesystem::path& folder)
{
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(folder, ec) &&
           ::access(folder.c_str(), W_OK) == 0;
}

std::filesystem::path UserDataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "quaderon";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "quaderon";
    return std::filesystem::temp_directory_path() / "quaderon";
}

} // namespace

std::filesystem::path ResolveProgramFolder(const std::string& home,
                                           const std::filesystem::path& executableFolder,
                                           const std::filesystem::path& userDataFolder)
{
    if (!home.empty())
        return std::filesystem::path(home);
    if (WritableFolder(executableFolder))
        return executableFolder;
    return userDataFolder;
}

std::filesystem::path ExecutableFolder()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return exe.parent_path();
}

std::filesystem::path ProgramFolder()
{
    const char* home = std::getenv("QUADERON_HOME");
    auto folder = ResolveProgramFolder(home ? home : "", ExecutableFolder(), UserDataFolder());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec); // a failure shows later, when a file is written
    return folder;
}

} // namespace quaderon
