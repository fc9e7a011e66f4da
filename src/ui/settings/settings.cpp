// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/settings/settings.h"

#include "core/game.h"
#include "ui/settings/program_folder.h"
#include "ui/texts/string_table.h"

#include <algorithm>
#include <system_error>

namespace quaderon {

namespace {

constexpr const char* Main = "Quaderon";
constexpr const char* Level = "EigenLevel";
constexpr const char* Hidden = "Hidden";
constexpr const char* Mail = "Mail";

constexpr int MidiOff = 0;
constexpr int MidiIdle = 1;
constexpr int MidiOn = 2;

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool IsCollectionName(const std::string& name)
{
    std::string lower;
    for (char c : name)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower.find(".xsc") != std::string::npos || lower.find(".txt") != std::string::npos;
}

// A level number kept in a byte; out of range means the default, since no such level exists.
std::uint8_t LevelNumber(const IniFile& ini, const char* key, int first, int last, int fallback)
{
    std::int32_t n = ini.ReadInteger(Main, key, fallback);
    return static_cast<std::uint8_t>(n >= first && n <= last ? n : fallback);
}

} // namespace

std::filesystem::path SettingsFilePath(const std::filesystem::path& programFolder)
{
    return programFolder / SettingsFileName;
}

void ReadSettings(Game& game, Settings& settings, Texts& texts, const SettingsEnvironment& env,
                  SettingsHost& host)
{
    IniFile ini;
    auto result = ini.Load(SettingsFilePath(env.ProgramFolder));
    // An unreadable file is there but gives nothing: defaults, yet no first-start language guess.
    ReadSettings(game, settings, texts, ini, result != IniFile::LoadResult::Missing, env, host);
}

void ReadSettings(Game& game, Settings& settings, Texts& texts, const IniFile& ini, bool fileExisted,
                  const SettingsEnvironment& env, SettingsHost& host)
{
    CommandTable& cmd = game.Commands;
    settings.FileExisted = fileExisted;

    settings.Numbered = ini.ReadBool(Main, "Numbered", true);
    game.NumberedLevels = settings.Numbered ? 1 : 0;
    cmd.SetVisible(Control::mnuTagged, settings.Numbered);

    HiddenSettings& hidden = settings.Hidden;
    hidden.CtrlM = ini.ReadBool(Hidden, "CtrlM", false);
    hidden.ForceAnimOff = ini.ReadBool(Hidden, "ForceAnimOff", false);
    hidden.MidiRev = ini.ReadInteger(Hidden, "MidiRev", 0);
    hidden.ExportLvl = ini.ReadBool(Hidden, "ExportLvl", false);
    hidden.ExternColor = ini.ReadBool(Hidden, "ExternColor", true);
    hidden.NoEdit = ini.ReadBool(Hidden, "NoEdit", false);
    hidden.NoReplay = ini.ReadBool(Hidden, "NoReplay", false);
    cmd.SetVisible(Control::pmnShowPath, hidden.CtrlM);
    cmd.SetVisible(Control::pmnHidePath, hidden.CtrlM);
    cmd.SetVisible(Control::mnuExportLvl, hidden.ExportLvl);
    cmd.SetVisible(Control::mnuVorspielen, !hidden.NoReplay);
    cmd.SetEnabled(Control::pmnVorspielen, !hidden.NoReplay);
    cmd.SetVisible(Control::mnuEditor, !hidden.NoEdit);
    host.ApplyHiddenSwitches(hidden);

    int language = fileExisted ? ini.ReadInteger(Main, "Sprache", LanguageEnglish)
                               : LanguageOffsetForLocale(env.SystemLocale);
    texts.SetOffset(language);
    host.ApplyLanguage();

    hidden.Administrator = ini.ReadBool(Hidden, "Administrator", false);
    hidden.Overview = ini.ReadBool(Hidden, "Overview", false);
    game.Anzeigeart = ini.ReadInteger(Main, "Anzeigeart", 0) & 0xFF;

    settings.Vollbild = ini.ReadBool(Main, "Vollbild", false);
    host.ApplyWindowState(settings.Vollbild);

    game.Prefs.Warnings = ini.ReadBool(Main, "Warnen", false);
    game.Prefs.UnreachableBeep = ini.ReadBool(Main, "PlaySounds", true);
    game.Prefs.HighscoreSound = ini.ReadBool(Main, "PlayHighscore", true);
    std::int32_t midi = ini.ReadInteger(Main, "Midi", MidiIdle);
    int mode = midi > MidiIdle ? MidiOn : midi < MidiIdle ? MidiOff : MidiIdle;
    settings.Midi = mode;
    cmd.CheckRadio({Control::mnuMidiOn, Control::mnuMidiIdle, Control::mnuMidiOff},
                   mode == MidiOn     ? Control::mnuMidiOn
                   : mode == MidiIdle ? Control::mnuMidiIdle
                                      : Control::mnuMidiOff);
    host.ApplyMidiMode(mode);
    hidden.SoundNr = ini.ReadInteger(Hidden, "SoundNr", 107) & 0xFF;
    host.SendMidiProgram(hidden.SoundNr);

    game.Prefs.Animation = ini.ReadBool(Main, "Animation", true);
    game.Prefs.DeadSquares = ini.ReadBool(Main, "DeadSquares", false);
    game.Prefs.DeadlockWarning = ini.ReadBool(Main, "DeadlockWarning", true);
    game.Prefs.FitBoard = ini.ReadBool(Main, "FitBoard", false);
    game.Prefs.HighContrast = ini.ReadBool(Main, "HighContrast", false);
    settings.FitWidth = std::max(0, ini.ReadInteger(Main, "FitWidth", 0));
    settings.FitHeight = std::max(0, ini.ReadInteger(Main, "FitHeight", 0));
    host.InstallTilesAndDrawBoard();

    game.Prefs.TransparentWalls = ini.ReadBool(Main, "Transparent", false);
    game.Prefs.TransparentFloor = ini.ReadBool(Main, "TransparentFloor", false);
    settings.Background = ini.ReadBool(Main, "Background", false);
    settings.BackgroundBmp = ini.ReadString(Main, "BackgroundBmp", "");
    settings.ChangeBackGround = 1;
    if (settings.Background) {
        if (!FileExists(settings.BackgroundBmp)) {
            settings.Background = false;
            settings.BackgroundBmp.clear();
        } else if (!host.LoadBackground(settings.BackgroundBmp)) {
            settings.Background = false;
        } else {
            std::int32_t flags = ini.ReadInteger(Main, "ChangeBackGround", 1);
            if ((flags & 7) == 0)
                flags |= 1;
            settings.ChangeBackGround = flags;
            // Changing at start with exactly one way of choosing, and nothing else set.
            if (flags == 9 || flags == 25 || flags == 10 || flags == 26 || flags == 12 || flags == 28)
                host.ChangeBackgroundAtStart(flags & 7);
        }
    }
    cmd.SetChecked(Control::mnuHGEigen, settings.Background);
    cmd.SetChecked(Control::mnuHGStandard, !settings.Background);
    const std::int32_t flags = settings.ChangeBackGround;
    cmd.SetChecked(Control::mnuBGNxt, flags & 1);
    cmd.SetChecked(Control::mnuBGprev, flags & 2);
    cmd.SetChecked(Control::mnuBGrandom, flags & 4);
    cmd.SetChecked(Control::mnuBGNewStart, flags & 8);
    cmd.SetChecked(Control::mnuBGNewSolved, flags & 16);

    settings.Extern = ini.ReadString(Level, "Extern", "");
    settings.LevelName = ini.ReadString(Level, "LevelName", "");
    settings.PreviousDir = ini.ReadString(Level, "PreviousDir", "");
    settings.DialogFile = settings.Extern.empty() ? settings.PreviousDir : settings.Extern;
    game.ExtScores = {ini.ReadInteger(Level, "ZugZug", 0), ini.ReadInteger(Level, "ZugSchub", 0),
                      ini.ReadInteger(Level, "SchubZug", 0), ini.ReadInteger(Level, "SchubSchub", 0)};

    settings.TagColorFont = ini.ReadInteger(Main, "TagColorFont", 0);
    settings.TagColorBox = ini.ReadInteger(Main, "TagColorBox", 9488372);
    settings.TagColorTarget = ini.ReadInteger(Main, "TagColorTarget", 6313903);
    settings.TagFontName = ini.ReadString(Main, "TagFontName", "Arial");
    settings.TagFontSize =
        std::clamp(ini.ReadInteger(Main, "TagFontSize", 9), MinTagFontSize, MaxTagFontSize);
    std::int32_t style = ini.ReadInteger(Main, "TagFontStyle", 1);
    settings.TagFontStyle = style >= 0 && style <= 3 ? style : 0;
    host.ApplyTagFont(settings);

    settings.ExtNr = ini.ReadInteger(Level, "ExtNr", 0);
    if (IsCollectionName(settings.DialogFile) && !settings.Extern.empty())
        host.OpenCollectionLevel(settings.Extern, settings.ExtNr);

    settings.PlayerName = ini.ReadString(Main, "PlayerName", "");
    game.LastStandardLevel = LevelNumber(ini, "aktLevelN", 1, StandardLevelCount, 1);
    game.LastPlusLevel = LevelNumber(ini, "aktLevelP", StandardLevelCount + 1, BuiltInLevelCount, 61);
    game.LastBuiltInLevel = LevelNumber(ini, "internLevel", 1, BuiltInLevelCount, 1);
    std::int32_t toolbar = ini.ReadInteger(Main, "Toolbar", 1);
    if (toolbar < 0 || toolbar > 2)
        toolbar = 1;
    settings.Toolbar = toolbar;
    cmd.CheckRadio({Control::mnuTbrNone, Control::mnuTbrLeft, Control::mnuTbrRight},
                   toolbar == 0   ? Control::mnuTbrNone
                   : toolbar == 1 ? Control::mnuTbrLeft
                                  : Control::mnuTbrRight);
    host.ApplyToolbar(toolbar);
    bool mouseUndo = ini.ReadBool(Main, "MouseUndo", false);
    game.RightButtonUndo = mouseUndo ? 1 : 0;
    host.ApplyMouseUndo(mouseUndo);
    hidden.Email = ini.ReadBool(Hidden, "email", false);
    cmd.SetVisible(Control::tbnEMail, hidden.Email);
    hidden.EMailSender = ini.ReadString(Hidden, "EMailSender", DefaultMailAddress);
    hidden.EMailRec = ini.ReadString(Hidden, "EMailRec", DefaultMailAddress);
    hidden.EMailServer = ini.ReadString(Hidden, "EMailServer", DefaultMailServer);
    settings.MailInClear = ini.ReadString(Mail, "InClear", "");
    settings.FavDir = ini.ReadString(Main, "FavDir", env.ProgramFolder.string());
    game.MousePushAroundCorners = ini.ReadBool(Main, "MouseMode", true) ? 1 : 0;
    game.DisableUndo = ini.ReadBool(Hidden, "DisableUndo", false);

    cmd.SetChecked(Control::mnuRandArt, game.Anzeigeart & 1);
    cmd.SetChecked(Control::mnuRandAutom, !(game.Anzeigeart & 2));
    game.Ui().CommandsChanged();
    host.SettingsRead();
}

void StoreSettings(const Game& game, const Settings& settings, const Texts& texts, IniFile& ini)
{
    ini.WriteInteger(Main, "Sprache", texts.Offset());
    ini.WriteInteger(Main, "Anzeigeart", game.Anzeigeart & 0xFF);
    ini.WriteBool(Main, "Vollbild", settings.Vollbild);
    ini.WriteBool(Main, "Warnen", game.Prefs.Warnings);
    ini.WriteBool(Main, "PlaySounds", game.Prefs.UnreachableBeep);
    ini.WriteBool(Main, "PlayHighscore", game.Prefs.HighscoreSound);
    ini.WriteInteger(Main, "Midi", settings.Midi);
    ini.WriteBool(Main, "Animation", game.Prefs.Animation);
    ini.WriteBool(Main, "DeadSquares", game.Prefs.DeadSquares);
    ini.WriteBool(Main, "DeadlockWarning", game.Prefs.DeadlockWarning);
    ini.WriteBool(Main, "FitBoard", game.Prefs.FitBoard);
    ini.WriteBool(Main, "HighContrast", game.Prefs.HighContrast);
    if (settings.FitWidth > 0 && settings.FitHeight > 0) {
        ini.WriteInteger(Main, "FitWidth", settings.FitWidth);
        ini.WriteInteger(Main, "FitHeight", settings.FitHeight);
    }
    ini.WriteBool(Main, "Transparent", game.Prefs.TransparentWalls);
    ini.WriteBool(Main, "Background", settings.Background);
    if (settings.Background)
        ini.WriteString(Main, "BackgroundBmp", settings.BackgroundBmp);
    ini.WriteInteger(Main, "TagColorFont", settings.TagColorFont);
    ini.WriteInteger(Main, "TagColorBox", settings.TagColorBox);
    ini.WriteInteger(Main, "TagColorTarget", settings.TagColorTarget);
    ini.WriteString(Main, "TagFontName", settings.TagFontName);
    ini.WriteInteger(Main, "TagFontSize", settings.TagFontSize);
    ini.WriteInteger(Main, "TagFontStyle", settings.TagFontStyle & 3);

    if (game.ExternalLevel) {
        ini.WriteString(Level, "LevelName", settings.LevelName);
        ini.WriteString(Level, "Extern", settings.Extern);
        ini.WriteInteger(Level, "ExtNr", settings.ExtNr);
        ini.WriteInteger(Level, "ZugZug", game.ExtScores[0]);
        ini.WriteInteger(Level, "ZugSchub", game.ExtScores[1]);
        ini.WriteInteger(Level, "SchubZug", game.ExtScores[2]);
        ini.WriteInteger(Level, "SchubSchub", game.ExtScores[3]);
    } else {
        const std::string& known = settings.Extern.empty() ? settings.PreviousDir : settings.Extern;
        if (!known.empty())
            ini.WriteString(Level, "PreviousDir", known);
        ini.WriteString(Level, "LevelName", "");
        ini.WriteString(Level, "Extern", "");
        for (const char* key : {"ZugZug", "ZugSchub", "SchubZug", "SchubSchub"})
            ini.WriteInteger(Level, key, 0);
    }

    ini.WriteString(Main, "PlayerName", settings.PlayerName);
    ini.WriteInteger(Main, "aktLevelN", game.LastStandardLevel);
    ini.WriteInteger(Main, "aktLevelP", game.LastPlusLevel);
    ini.WriteInteger(Main, "Toolbar", settings.Toolbar);
    ini.WriteBool(Main, "MouseUndo", game.RightButtonUndo != 0);
    ini.WriteString(Main, "FavDir", settings.FavDir);
    ini.WriteBool(Main, "MouseMode", game.MousePushAroundCorners != 0);
    ini.WriteInteger(Main, "internLevel", game.LastBuiltInLevel);
    ini.WriteInteger(Main, "ChangeBackGround", settings.ChangeBackGround);
    ini.WriteBool(Main, "TransparentFloor", game.Prefs.TransparentFloor);
    // A section of its own, written only once the player has agreed to something.
    if (!settings.MailInClear.empty() || ini.Value(Mail, "InClear"))
        ini.WriteString(Mail, "InClear", settings.MailInClear);
}

bool WriteSettings(Game& game, const Settings& settings, const Texts& texts,
                   const std::filesystem::path& programFolder)
{
    const auto path = SettingsFilePath(programFolder);
    IniFile ini;
    // Keep what the file holds besides our keys; a file that is there but cannot be read is left alone.
    std::string error;
    bool ok = ini.Load(path, &error) != IniFile::LoadResult::Unreadable;
    if (ok) {
        StoreSettings(game, settings, texts, ini);
        ok = ini.Save(path, &error);
    }
    if (!ok)
        game.Ui().ShowMessageDialog(game.Ui().LoadText(913) + "\n\n" + error);
    return ok;
}

} // namespace quaderon
