// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace quaderon::fuzz {

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this fuzzing process for readers that take a file, in the temporary folder (fuzz/run-all.sh
// points TMPDIR at one in memory and removes it after the run); gone again when the process ends.
inline const std::filesystem::path& WorkFolder()
{
    struct Folder {
        std::filesystem::path Path =
            std::filesystem::temp_directory_path() / ("quaderon-fuzz-" + std::to_string(::getpid()));
        Folder() { std::filesystem::create_directories(Path); }
        ~Folder()
        {
            std::error_code ec;
            std::filesystem::remove_all(Path, ec);
        }
    };
    static const Folder folder;
    return folder.Path;
}

inline void PutFile(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace quaderon::fuzz
