// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quaderon {

// The maker's places on the net. Reserved example names: the game has no public home yet.
constexpr const char* DefaultWebHost = "www.quaderon.example";
constexpr const char* MakerMailAddress = "author@quaderon.example";
constexpr const char* RecordsPageAddress = "http://www.quaderon.example/records/";

// The web host named by the second line of an internet shortcut: lower-cased, at most 80 characters, with
// everything up to the "http://" (or "https://") removed and a final slash dropped. Empty when the line has
// no such prefix or what is left is not a plain host name with an optional port and path.
std::string WebHostFromShortcutLine(std::string_view secondLine);
// The web host from quaderon.url in the program folder, else DefaultWebHost.
std::string ReadWebHost(const std::filesystem::path& programFolder);
// The address "Get more levels" opens.
std::string WebAddress(const std::string& host);
std::string MakerMailtoLink();

} // namespace quaderon
