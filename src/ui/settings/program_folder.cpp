// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/settings/program_folder.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdlib>
#include <system_error>

namespace quaderon {

namespace {

bool IsPortableFolder(const std::filesystem::path& folder)
{
    if (folder.empty())
        return false;
    std::error_code ec;
    for (const char* marker : {SettingsFileName, PortableMarkerName})
        if (std::filesystem::exists(folder / marker, ec))
            return true;
    return false;
}

std::filesystem::path UserDataFolder()
{
    // Honours XDG_DATA_HOME, else ~/.local/share.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!data.isEmpty())
        return std::filesystem::path(QDir(data).filePath("quaderon").toStdString());
    return std::filesystem::temp_directory_path() / "quaderon";
}

} // namespace

std::filesystem::path ResolveProgramFolder(const std::string& home,
                                           const std::filesystem::path& executableFolder,
                                           const std::filesystem::path& userDataFolder)
{
    if (!home.empty())
        return std::filesystem::path(home);
    if (IsPortableFolder(executableFolder))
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
