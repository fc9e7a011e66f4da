// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace quaderon::testing {

// A new folder for one test: the process id keeps tests that run side by side apart.
inline std::filesystem::path UniqueTempFolder(const std::string& prefix)
{
    static std::atomic<int> counter{0};
    const auto folder = std::filesystem::temp_directory_path() /
                        (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A unique folder that goes with everything in it when the object does. Its permissions are given back
// first, so a test that locked the folder leaves nothing behind either.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "quaderon") : path_(UniqueTempFolder(prefix)) {}
    ~TempFolder()
    {
        std::error_code error;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, error);
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace quaderon::testing
