// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quaderon {

// A profile file of "[section]" and "key=value" lines. Section and key names match without regard to
// case; values are kept as text. Every line the program does not write itself (unknown keys and sections,
// comments, junk) is kept in place, so a read and a write never lose what someone put into the file.
// Where a section or key occurs twice, the first occurrence is the one read and written.
class IniFile {
public:
    enum class LoadResult { Loaded, Missing, Unreadable };

    // Files above this size are not read: a settings file never grows that large.
    static constexpr std::uintmax_t MaxFileSize = 8u * 1024u * 1024u;

    IniFile() = default;

    // Replaces the content by the file's; a missing or unreadable file leaves the content empty.
    // `error` ("name: reason") says why a file could not be read.
    LoadResult Load(const std::filesystem::path& path, std::string* error = nullptr);
    // Replaces the content by the text; lines end with CR LF or LF.
    void Parse(std::string_view text);

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // A value that is not a whole number in range gives the fallback. Decimal, or hex with "0x" or "$".
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const;
    // Any non-zero number is true.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    // Changes the first occurrence of the key, else adds it at the end of the section's first occurrence,
    // else adds the section at the end. Line breaks in the value become blanks.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // The whole file with CR LF line ends.
    std::string Text() const;
    // Writes a temporary file in the same folder and renames it over the target, so the target is either
    // the old or the new file; a linked file is written through the link, a read-only one is refused. On
    // failure the target is untouched and `error` says why.
    bool Save(const std::filesystem::path& path, std::string* error = nullptr) const;

    static std::optional<std::int32_t> ParseInteger(std::string_view text);

private:
    enum class LineKind { Other, Section, Entry };
    struct Line {
        LineKind Kind = LineKind::Other;
        std::string Raw;   // the line as read or written, without its line end
        std::string Name;  // section name or key, trimmed
        std::string Value; // entry value, trimmed
    };

    static Line ParseLine(std::string line);
    // Index of the entry line, or npos.
    std::size_t FindEntry(std::string_view section, std::string_view key) const;

    std::vector<Line> lines_;
};

} // namespace quaderon
