// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quaderon {

class Game;

// Language offsets: an entry's number is its base ID plus the offset of its language.
constexpr int LanguageGerman = 0;
constexpr int LanguageEnglish = 1000;
constexpr int LanguageSpanish = 2000;

constexpr int MaxTextLength = 255; // characters LoadText returns at most
constexpr int FirstMessageId = 900;
constexpr int MessageCount = 88; // base IDs 900 to 987

constexpr const char* GermanHelpFile = "QUADROND.HLP";
constexpr const char* EnglishHelpFile = "QUADRONE.HLP";
constexpr const char* SpanishHelpFile = "QUADRONS.HLP";

// The compiled-in texts of all three languages, by entry number.
class StringTable {
public:
    // Lines "<base ID> <de|en|es> <text>"; see resources/texts/strings.txt. Bad lines are skipped and
    // described in `errors`.
    static StringTable Parse(std::string_view data, std::vector<std::string>* errors = nullptr);
    // The table compiled into the program, parsed once.
    static const StringTable& BuiltIn();

    // The text of an entry, at most MaxTextLength characters; empty when there is none.
    std::string Text(int id) const;
    bool Has(int id) const { return entries_.count(id) != 0; }
    const std::map<int, std::string>& Entries() const { return entries_; }

private:
    std::map<int, std::string> entries_;
};

// The language for the system's locale name ("de_DE.UTF-8", "es", "fr_FR"): German, Spanish, else English.
int LanguageOffsetForLocale(std::string_view localeName);
// 0, 1000 and 2000 stay; any other value means English.
int ValidLanguageOffset(int offset);

// The texts of the current language, as the program uses them.
class Texts {
public:
    explicit Texts(const StringTable& table = StringTable::BuiltIn()) : table_(&table) {}

    int Offset() const { return offset_; }
    void SetOffset(int offset) { offset_ = ValidLanguageOffset(offset); }

    // The entry base ID + offset; empty when the language has none.
    std::string LoadText(int baseId) const { return table_->Text(baseId + offset_); }

    // Filled by ApplyLanguageTexts; empty before the first language is applied.
    std::array<std::string, MessageCount> MessageTexts{};
    std::array<std::string, 4> CountSuffixes{}; // " move", " moves", " push", " pushes"
    std::string HelpFile = EnglishHelpFile;

private:
    const StringTable* table_;
    int offset_ = LanguageEnglish;
};

// The help file for a language: the German one only for German and only when it is there.
std::string ChooseHelpFile(int offset, bool ownHelpAvailable);

// The help menu's caption with the leading backspace that puts it at the right end of the menu bar;
// an empty caption, or one that has the backspace already, stays as it is.
std::string RightAlignedCaption(const std::string& caption);
constexpr char RightAlignMark = '\b';

// The parts of applying a language that need no widgets: help file, the check marks of the three language
// commands, the message texts and the count suffixes. The frontend's LoadText must read `texts`.
void ApplyLanguageTexts(Game& game, Texts& texts, bool ownHelpAvailable);

} // namespace quaderon
