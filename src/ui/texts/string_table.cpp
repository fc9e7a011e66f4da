// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/texts/string_table.h"

#include "core/game.h"

#include <charconv>

namespace quaderon {

extern const unsigned char StringTableTextData[];
extern const std::size_t StringTableTextDataSize;

namespace {

int LanguageOffset(std::string_view code)
{
    if (code == "de")
        return LanguageGerman;
    if (code == "en")
        return LanguageEnglish;
    if (code == "es")
        return LanguageSpanish;
    return -1;
}

bool Unescape(std::string_view text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return false;
        switch (text[i]) {
        case 'n': out += '\n'; break;
        case 's': out += ' '; break;
        case '\\': out += '\\'; break;
        default: return false;
        }
    }
    return true;
}

// Cuts UTF-8 text after `limit` characters without splitting one.
std::string CutCharacters(const std::string& text, int limit)
{
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (count == limit)
                return text.substr(0, i);
            ++count;
        }
    }
    return text;
}

} // namespace

StringTable StringTable::Parse(std::string_view data, std::vector<std::string>* errors)
{
    StringTable table;
    int lineNumber = 0;
    auto report = [&](const std::string& what) {
        if (errors)
            errors->push_back("line " + std::to_string(lineNumber) + ": " + what);
    };

    std::size_t pos = 0;
    while (pos < data.size()) {
        auto end = data.find('\n', pos);
        std::string_view line =
            data.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? data.size() : end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;

        int baseId = 0;
        auto [idEnd, ec] = std::from_chars(line.data(), line.data() + line.size(), baseId);
        std::size_t at = static_cast<std::size_t>(idEnd - line.data());
        if (ec != std::errc() || baseId < 1 || baseId > 999 || at + 3 > line.size() || line[at] != ' ') {
            report("expected a base ID from 1 to 999 and a language");
            continue;
        }
        int offset = LanguageOffset(line.substr(at + 1, 2));
        std::string_view rest = line.substr(at + 3);
        if (offset < 0 || (!rest.empty() && rest.front() != ' ')) {
            report("unknown language");
            continue;
        }
        if (!rest.empty())
            rest.remove_prefix(1);
        std::string text;
        if (!Unescape(rest, text)) {
            report("bad escape");
            continue;
        }
        if (!table.entries_.emplace(baseId + offset, std::move(text)).second)
            report("entry " + std::to_string(baseId + offset) + " given twice");
    }
    return table;
}

const StringTable& StringTable::BuiltIn()
{
    static const StringTable table =
        Parse(std::string_view(reinterpret_cast<const char*>(StringTableTextData), StringTableTextDataSize));
    return table;
}

std::string StringTable::Text(int id) const
{
    auto it = entries_.find(id);
    if (it == entries_.end())
        return {};
    return CutCharacters(it->second, MaxTextLength);
}

int LanguageOffsetForLocale(std::string_view localeName)
{
    std::string code;
    for (char c : localeName.substr(0, 2))
        code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    bool whole =
        localeName.size() == 2 || (localeName.size() > 2 && (localeName[2] == '_' || localeName[2] == '-' ||
                                                             localeName[2] == '.' || localeName[2] == '@'));
    if (whole && code == "de")
        return LanguageGerman;
    if (whole && code == "es")
        return LanguageSpanish;
    return LanguageEnglish;
}

int ValidLanguageOffset(int offset)
{
    return offset == LanguageGerman || offset == LanguageSpanish ? offset : LanguageEnglish;
}

std::string ChooseHelpFile(int offset, bool ownHelpAvailable)
{
    if (ownHelpAvailable && offset == LanguageGerman)
        return GermanHelpFile;
    if (ownHelpAvailable && offset == LanguageSpanish)
        return SpanishHelpFile;
    return EnglishHelpFile;
}

std::string RightAlignedCaption(const std::string& caption)
{
    if (caption.empty() || caption.front() == RightAlignMark)
        return caption;
    return RightAlignMark + caption;
}

void ApplyLanguageTexts(Game& game, Texts& texts, bool ownHelpAvailable)
{
    texts.HelpFile = ChooseHelpFile(texts.Offset(), ownHelpAvailable);
    const Control checked = texts.Offset() == LanguageGerman    ? Control::mnuDeutsch
                            : texts.Offset() == LanguageSpanish ? Control::mnuSpanisch
                                                                : Control::mnuEnglisch;
    game.Commands.CheckRadio({Control::mnuDeutsch, Control::mnuEnglisch, Control::mnuSpanisch}, checked);
    for (int i = 0; i < MessageCount; ++i)
        texts.MessageTexts[static_cast<std::size_t>(i)] = texts.LoadText(FirstMessageId + i);
    for (int i = 0; i < 4; ++i)
        texts.CountSuffixes[static_cast<std::size_t>(i)] = CountWord(game, 902 + i);
    game.Ui().CommandsChanged();
}

} // namespace quaderon
