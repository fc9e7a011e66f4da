// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/settings/ini_file.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace quaderon {

class Game;
class Texts;

// Where the mail button sends levels: the maker's level collection. Level mails also come from and are
// copied to it unless the settings file names other addresses.
constexpr const char* LevelCollectionAddress = "levels@quaderon.example";
constexpr const char* DefaultMailAddress = LevelCollectionAddress;
constexpr const char* DefaultMailServer = "mail.quaderon.example";

// Tag numbers must fit on their squares and stay readable: the sizes the font command offers.
constexpr int MinTagFontSize = 6;
constexpr int MaxTagFontSize = 16;

// [Hidden]: switches set by editing the file by hand; read at start, never written.
struct HiddenSettings {
    bool CtrlM = false;
    bool ForceAnimOff = false;
    std::int32_t MidiRev = 0;
    bool ExportLvl = false;
    bool ExternColor = true;
    bool NoEdit = false;
    bool NoReplay = false;
    bool Administrator = false;
    bool Overview = false;
    std::int32_t SoundNr = 107;
    bool Email = false;
    std::string EMailSender = DefaultMailAddress;
    std::string EMailRec = DefaultMailAddress;
    std::string EMailServer = DefaultMailServer;
};

// The settings that live neither in the game nor in the check marks of the command table. The main window
// keeps one of these from start to close; the features that own a value update it here.
struct Settings {
    bool FileExisted = false;
    bool Numbered = true;
    HiddenSettings Hidden;

    bool Vollbild = false; // set to "window is maximized" before writing
    // The window's normal size while the board fits the window (0: none kept yet).
    std::int32_t FitWidth = 0;
    std::int32_t FitHeight = 0;

    std::int32_t Midi = 1;    // the music: 0 off, 1 only while the player is idle, 2 on
    std::int32_t Toolbar = 1; // 0 none, 1 left, 2 right

    bool Background = false;
    std::string BackgroundBmp;
    std::int32_t ChangeBackGround = 1;

    std::int32_t TagColorFont = 0;
    std::int32_t TagColorBox = 9488372;
    std::int32_t TagColorTarget = 6313903;
    std::string TagFontName = "Arial";
    std::int32_t TagFontSize = 9;
    std::int32_t TagFontStyle = 1; // bit 0 bold, bit 1 italic

    std::string PlayerName;
    std::string FavDir;

    // [EigenLevel]. Extern is the last level file read (kept while built-in levels are played), ExtNr the
    // level's number inside it and LevelName the record panel's text for it.
    std::string Extern;
    std::int32_t ExtNr = 0;
    std::string LevelName;
    std::string PreviousDir;
    // The file the open and save dialogs start with: Extern, else PreviousDir.
    std::string DialogFile;

    // [Mail] InClear: the mail servers the player agreed to send to without encryption, blank-separated.
    std::string MailInClear;
};

// The steps of reading that act on the window. They run in this order, between the keys they depend on;
// each default does nothing, so a feature that is not built yet keeps its stored value untouched.
class SettingsHost {
public:
    virtual ~SettingsHost() = default;
    // Shortcuts Ctrl+P and Ctrl+E unless NoReplay / NoEdit.
    virtual void ApplyHiddenSwitches(const HiddenSettings&) {}
    // The language offset is set in the texts; apply it everywhere.
    virtual void ApplyLanguage() {}
    virtual void ApplyWindowState(bool /*maximized*/) {}
    // 2 on, 1 only when idle, 0 off: run the matching MIDI command.
    virtual void ApplyMidiMode(int /*mode*/) {}
    virtual void SendMidiProgram(int /*soundNr*/) {}
    // Tile sheet and default background installed, first board drawn.
    virtual void InstallTilesAndDrawBoard() {}
    // Loads an existing custom background picture; false when it cannot be loaded.
    virtual bool LoadBackground(const std::string& /*path*/) { return true; }
    // Bit 0, 1 or 2: show the next, previous or a random picture of the background's folder now.
    virtual void ChangeBackgroundAtStart(int /*pick*/) {}
    virtual void ApplyTagFont(const Settings&) {}
    // A collection was in play: load its level `number`.
    virtual void OpenCollectionLevel(const std::string& /*file*/, int /*number*/) {}
    // 0 none, 1 left, 2 right.
    virtual void ApplyToolbar(int /*position*/) {}
    virtual void ApplyMouseUndo(bool /*on*/) {}
    // The reader is done; the outer-square marks are set.
    virtual void SettingsRead() {}
};

struct SettingsEnvironment {
    std::filesystem::path ProgramFolder; // holds the settings file; the default favourite folder
    std::string SystemLocale;            // "de_DE.UTF-8": the language of the very first start
};

std::filesystem::path SettingsFilePath(const std::filesystem::path& programFolder);

// Reads the settings file of the program folder into the game, its command table, `settings` and the
// language of `texts`. A missing or unreadable file gives the defaults; nothing is reported.
void ReadSettings(Game& game, Settings& settings, Texts& texts, const SettingsEnvironment& env,
                  SettingsHost& host);
// The same from a file already read; `fileExisted` decides whether the system language is used.
void ReadSettings(Game& game, Settings& settings, Texts& texts, const IniFile& ini, bool fileExisted,
                  const SettingsEnvironment& env, SettingsHost& host);

// Puts every [Quaderon] and [EigenLevel] key into `ini`; other lines stay as they are.
void StoreSettings(const Game& game, const Settings& settings, const Texts& texts, IniFile& ini);
// Writes the settings file at close. On failure shows message 913 and returns false; the old file stays.
bool WriteSettings(Game& game, const Settings& settings, const Texts& texts,
                   const std::filesystem::path& programFolder);

} // namespace quaderon
