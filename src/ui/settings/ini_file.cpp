// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/settings/ini_file.h"

#include "core/file_io.h"

#include <charconv>
#include <cstdint>

namespace quaderon {

namespace {

constexpr std::string_view Blanks = " \t";

std::string_view Trim(std::string_view text)
{
    auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    auto last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string OneLine(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n')
            c = ' ';
    return out;
}

} // namespace

IniFile::Line IniFile::ParseLine(std::string line)
{
    Line result;
    std::string_view text = Trim(line);
    if (!text.empty() && text.front() == '[') {
        auto close = text.find(']');
        if (close != std::string_view::npos) {
            result.Kind = LineKind::Section;
            result.Name = std::string(Trim(text.substr(1, close - 1)));
        }
    } else if (!text.empty() && text.front() != ';') {
        auto eq = text.find('=');
        if (eq != std::string_view::npos && !Trim(text.substr(0, eq)).empty()) {
            result.Kind = LineKind::Entry;
            result.Name = std::string(Trim(text.substr(0, eq)));
            result.Value = std::string(Trim(text.substr(eq + 1)));
        }
    }
    result.Raw = std::move(line);
    return result;
}

void IniFile::Parse(std::string_view text)
{
    lines_.clear();
    // Editors that save as UTF-8 may put a byte-order mark (or, saved again, more than one) in front of the
    // first section.
    while (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines_.push_back(ParseLine(std::string(line)));
        if (end == std::string_view::npos)
            break;
        pos = end + 1;
    }
}

IniFile::LoadResult IniFile::Load(const std::filesystem::path& path, std::string* error)
{
    lines_.clear();
    std::string content;
    std::string reason;
    switch (ReadRegularFile(path, MaxFileSize, content, reason)) {
    case ReadResult::Missing: return LoadResult::Missing;
    case ReadResult::Failed:
        if (error)
            *error = reason;
        return LoadResult::Unreadable;
    case ReadResult::Read: break;
    }
    Parse(content);
    return LoadResult::Loaded;
}

std::size_t IniFile::FindEntry(std::string_view section, std::string_view key) const
{
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.Kind == LineKind::Section)
            inSection = SameName(line.Name, section);
        else if (inSection && line.Kind == LineKind::Entry && SameName(line.Name, key))
            return i;
    }
    return std::string::npos;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const
{
    auto i = FindEntry(section, key);
    if (i == std::string::npos)
        return std::nullopt;
    return lines_[i].Value;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const
{
    auto value = Value(section, key);
    return value ? *value : std::string(fallback);
}

std::optional<std::int32_t> IniFile::ParseInteger(std::string_view text)
{
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() > 1 && text[0] == '$') {
        base = 16;
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // Unsigned, so that a second sign is refused and the magnitude cannot overflow when negated.
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    constexpr std::uint64_t largest = INT32_MAX;
    if (magnitude > largest + (negative ? 1 : 0))
        return std::nullopt;
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                    : static_cast<std::int32_t>(magnitude);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const
{
    auto value = Value(section, key);
    if (!value)
        return fallback;
    return ParseInteger(*value).value_or(fallback);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    Line entry;
    entry.Kind = LineKind::Entry;
    entry.Name = OneLine(Trim(key));
    entry.Value = OneLine(Trim(value));

    auto found = FindEntry(section, key);
    if (found != std::string::npos) {
        // Keep the key's spelling from the file.
        entry.Name = lines_[found].Name;
        entry.Raw = entry.Name + "=" + entry.Value;
        lines_[found] = std::move(entry);
        return;
    }
    entry.Raw = entry.Name + "=" + entry.Value;

    // Append after the last entry of the section's first occurrence, before trailing blank lines.
    std::size_t start = lines_.size();
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].Kind == LineKind::Section && SameName(lines_[i].Name, section)) {
            start = i;
            break;
        }
    if (start == lines_.size()) {
        if (!lines_.empty() && !Trim(lines_.back().Raw).empty())
            lines_.push_back(ParseLine(""));
        lines_.push_back(ParseLine("[" + OneLine(section) + "]"));
        lines_.push_back(std::move(entry));
        return;
    }
    std::size_t insertAt = start + 1;
    for (std::size_t i = start + 1; i < lines_.size() && lines_[i].Kind != LineKind::Section; ++i)
        if (!Trim(lines_[i].Raw).empty())
            insertAt = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(entry));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

std::string IniFile::Text() const
{
    std::string text;
    for (const Line& line : lines_) {
        text += line.Raw;
        text += "\r\n";
    }
    return text;
}

bool IniFile::Save(const std::filesystem::path& path, std::string* error) const
{
    std::string reason;
    // The settings live in the program folder: links there are the player's own.
    if (WriteFileAtomically(path, Text(), reason, {path.parent_path()}))
        return true;
    if (error)
        *error = reason;
    return false;
}

} // namespace quaderon
