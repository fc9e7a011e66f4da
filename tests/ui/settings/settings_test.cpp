// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/file_io.h"
#include "core/game.h"
#include "support/fake_frontend.h"
#include "support/file_util.h"
#include "support/temp_folder.h"
#include "ui/settings/ini_file.h"
#include "ui/settings/program_folder.h"
#include "ui/settings/settings.h"
#include "ui/texts/string_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace quaderon {
namespace {

using quaderon::testing::ReadAll;
using quaderon::testing::TempFolder;
using quaderon::testing::WriteAll;

namespace fs = std::filesystem;

// The real texts behind the model's LoadText.
class TextFrontend : public testing::FakeFrontend {
public:
    quaderon::Texts* Source = nullptr;
    std::string LoadText(int baseId) override { return Source->LoadText(baseId); }
};

// Logs the window steps of reading, with the state the model has when each runs.
class RecordingHost : public SettingsHost {
public:
    RecordingHost(Game& game, Texts& texts) : game_(game), texts_(texts) {}
    std::vector<std::string> Log;
    bool BackgroundLoads = true;

    void ApplyHiddenSwitches(const HiddenSettings&) override { Log.push_back("hidden"); }
    void ApplyLanguage() override
    {
        Log.push_back("language " + std::to_string(texts_.Offset()) + " anzeigeart " +
                      std::to_string(game_.Anzeigeart));
    }
    void ApplyWindowState(bool maximized) override
    {
        Log.push_back("maximized " + std::to_string(maximized));
    }
    void ApplyMidiMode(int mode) override { Log.push_back("midi " + std::to_string(mode)); }
    void SendMidiProgram(int soundNr) override { Log.push_back("program " + std::to_string(soundNr)); }
    void InstallTilesAndDrawBoard() override { Log.push_back("board"); }
    bool LoadBackground(const std::string&) override
    {
        Log.push_back("background");
        return BackgroundLoads;
    }
    void ChangeBackgroundAtStart(int pick) override
    {
        Log.push_back("change background " + std::to_string(pick));
    }
    void ApplyTagFont(const Settings&) override { Log.push_back("tag font"); }
    void OpenCollectionLevel(const std::string& file, int number) override
    {
        Log.push_back("collection " + file + " " + std::to_string(number));
    }
    void ApplyToolbar(int position) override { Log.push_back("toolbar " + std::to_string(position)); }
    void ApplyMouseUndo(bool on) override { Log.push_back("mouse undo " + std::to_string(on)); }
    void SettingsRead() override { Log.push_back("done"); }

private:
    Game& game_;
    Texts& texts_;
};

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest()
    {
        ui.Source = &texts;
        env.ProgramFolder = folder;
        env.SystemLocale = "fr_FR.UTF-8";
    }

    fs::path IniPath() const { return SettingsFilePath(folder); }
    void WriteIni(const std::string& text) { WriteAll(IniPath(), text); }
    void Read() { ReadSettings(game, settings, texts, env, host); }
    // A second program run on the same folder.
    struct Run {
        TextFrontend ui;
        Texts texts;
        Game game{ui};
        Settings settings;
        RecordingHost host{game, texts};
        Run() { ui.Source = &texts; }
    };

    TempFolder temp{"quaderon-settings"};
    fs::path folder = temp.Path();
    TextFrontend ui;
    Texts texts;
    Game game{ui};
    Settings settings;
    RecordingHost host{game, texts};
    SettingsEnvironment env;
};

TEST_F(SettingsTest, FirstStartTakesTheSystemLanguageAndTheDefaults)
{
    const std::pair<const char*, int> locales[] = {
        {"de_DE.UTF-8", LanguageGerman}, {"de_AT", LanguageGerman},  {"es_ES.UTF-8", LanguageSpanish},
        {"es", LanguageSpanish},         {"fr_FR", LanguageEnglish}, {"en_GB", LanguageEnglish},
        {"", LanguageEnglish},           {"C", LanguageEnglish},     {"dez", LanguageEnglish},
    };
    for (auto [locale, offset] : locales) {
        Run run;
        env.SystemLocale = locale;
        ReadSettings(run.game, run.settings, run.texts, env, run.host);
        EXPECT_EQ(run.texts.Offset(), offset) << locale;
        EXPECT_FALSE(run.settings.FileExisted);
    }

    Read();
    const CommandTable& cmd = game.Commands;
    EXPECT_TRUE(ShowsChecked(game, Control::mnuSound));
    EXPECT_TRUE(ShowsChecked(game, Control::mnuSoundHighscore));
    EXPECT_TRUE(ShowsChecked(game, Control::mnuMidiIdle));
    EXPECT_TRUE(ShowsChecked(game, Control::mnuAnim));
    EXPECT_FALSE(ShowsChecked(game, Control::mnuWarn));
    EXPECT_TRUE(ShowsChecked(game, Control::mnuTbrLeft));
    EXPECT_TRUE(ShowsChecked(game, Control::mnuMouseMode));
    EXPECT_FALSE(ShowsChecked(game, Control::mnuMouseUndo));
    EXPECT_TRUE(ShowsChecked(game, Control::mnuRandAutom));
    EXPECT_FALSE(ShowsChecked(game, Control::mnuRandArt));
    EXPECT_TRUE(cmd.Visible(Control::mnuTagged));
    EXPECT_TRUE(cmd.Visible(Control::mnuEditor));
    EXPECT_FALSE(cmd.Visible(Control::mnuExportLvl));
    EXPECT_EQ(game.NumberedLevels, 1);
    EXPECT_EQ(game.LastStandardLevel, 1);
    EXPECT_EQ(game.LastPlusLevel, 61);
    EXPECT_EQ(game.LastBuiltInLevel, 1);
    EXPECT_EQ(settings.TagFontName, "Arial");
    EXPECT_EQ(settings.TagFontSize, 9);
    EXPECT_EQ(settings.TagFontStyle, 1);
    EXPECT_EQ(settings.TagColorBox, 9488372);
    EXPECT_EQ(settings.TagColorTarget, 6313903);
    EXPECT_EQ(settings.FavDir, folder.string());
    EXPECT_EQ(settings.Hidden.SoundNr, 107);
    EXPECT_TRUE(settings.Hidden.ExternColor);
    EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(SettingsTest, ValuesReadAsSpecified)
{
    struct Case {
        const char* line;
        std::function<bool(const Run&)> holds;
        const char* what;
    };
    // What the menu shows, whether a preference or a mark of the command table is behind it.
    const auto checked = [](Control control) {
        return [control](const Run& t) { return ShowsChecked(t.game, control); };
    };
    const auto unchecked = [](Control control) {
        return [control](const Run& t) { return !ShowsChecked(t.game, control); };
    };
    const Case cases[] = {
        {"aktLevelP=12", [](const Run& t) { return t.game.LastPlusLevel == 61; }, "Plus 60 or less is 61"},
        {"aktLevelP=60", [](const Run& t) { return t.game.LastPlusLevel == 61; }, "Plus 60 is 61"},
        {"aktLevelP=75", [](const Run& t) { return t.game.LastPlusLevel == 75; }, "Plus level kept"},
        {"aktLevelP=300", [](const Run& t) { return t.game.LastPlusLevel == 61; }, "no such Plus level"},
        {"aktLevelN=42", [](const Run& t) { return t.game.LastStandardLevel == 42; }, "standard kept"},
        {"aktLevelN=0", [](const Run& t) { return t.game.LastStandardLevel == 1; }, "no level 0"},
        {"internLevel=80", [](const Run& t) { return t.game.LastBuiltInLevel == 80; }, "last built-in"},
        {"internLevel=x", [](const Run& t) { return t.game.LastBuiltInLevel == 1; }, "unparsable"},
        {"Midi=5", checked(Control::mnuMidiOn), "above 1 is on"},
        {"Midi=2", checked(Control::mnuMidiOn), "2 is on"},
        {"Midi=-1", checked(Control::mnuMidiOff), "below 1 is off"},
        {"Midi=1", checked(Control::mnuMidiIdle), "1 is idle"},
        {"Midi=junk", checked(Control::mnuMidiIdle), "unparsable is the default"},
        {"TagFontStyle=3", [](const Run& t) { return t.settings.TagFontStyle == 3; }, "bold italic"},
        {"TagFontStyle=7", [](const Run& t) { return t.settings.TagFontStyle == 0; }, "plain"},
        {"TagFontStyle=-1", [](const Run& t) { return t.settings.TagFontStyle == 0; }, "plain"},
        {"PlaySounds=0", unchecked(Control::mnuSound), "false"},
        {"PlaySounds=-3", checked(Control::mnuSound), "non-zero is true"},
        {"PlaySounds=yes", checked(Control::mnuSound), "unparsable is the default"},
        {"Warnen=1", checked(Control::mnuWarn), "warnings"},
        {"Toolbar=2", checked(Control::mnuTbrRight), "right"},
        {"Toolbar=0", checked(Control::mnuTbrNone), "none"},
        {"Toolbar=9", checked(Control::mnuTbrLeft), "unknown is left"},
        {"Anzeigeart=3", checked(Control::mnuRandArt), "bit 0"},
        {"Anzeigeart=3", unchecked(Control::mnuRandAutom), "bit 1"},
        {"MouseUndo=1", checked(Control::mnuMouseUndo), "right button undo"},
        {"MouseMode=0", unchecked(Control::mnuMouseMode), "no corner pushes"},
        {"Transparent=1", checked(Control::mnuWandTransparent), "walls"},
        {"TransparentFloor=1", checked(Control::mnuWegTransp), "floor"},
        {"FitBoard=1", checked(Control::mnuFitBoard), "board fitted to the window"},
        {"FitBoard=0", unchecked(Control::mnuFitBoard), "plain board"},
        {"FitBoard=maybe", unchecked(Control::mnuFitBoard), "unparsable is the plain board"},
        {"HighContrast=1", checked(Control::mnuHighContrast), "high-contrast tiles"},
        {"HighContrast=0", unchecked(Control::mnuHighContrast), "textured tiles"},
        {"HighContrast=bright", unchecked(Control::mnuHighContrast), "unparsable is the textured set"},
        {"Animation=1", unchecked(Control::mnuHighContrast), "a file from before the option: off"},
        {"Animation=0", unchecked(Control::mnuAnim), "animation"},
        {"Sprache=2000", [](const Run& t) { return t.texts.Offset() == 2000; }, "Spanish"},
        {"Sprache=0", [](const Run& t) { return t.texts.Offset() == 0; }, "German"},
        {"Sprache=5", [](const Run& t) { return t.texts.Offset() == 1000; }, "unknown is English"},
        {"Numbered=0", [](const Run& t) { return !t.game.NumberedLevels; }, "no numbers"},
        {"Numbered=0", [](const Run& t) { return !t.game.Commands.Visible(Control::mnuTagged); }, "menu"},
        {"PlayerName=Ann", [](const Run& t) { return t.settings.PlayerName == "Ann"; }, "player"},
        {"TagFontSize=12", [](const Run& t) { return t.settings.TagFontSize == 12; }, "size kept"},
        {"TagFontSize=300", [](const Run& t) { return t.settings.TagFontSize == MaxTagFontSize; }, "too big"},
        {"TagFontSize=0", [](const Run& t) { return t.settings.TagFontSize == MinTagFontSize; }, "too small"},
        {"TagFontSize=-4", [](const Run& t) { return t.settings.TagFontSize == MinTagFontSize; }, "negative"},
    };
    for (const Case& c : cases) {
        Run run;
        IniFile ini;
        ini.Parse(std::string("[Quaderon]\r\n") + c.line + "\r\n");
        ReadSettings(run.game, run.settings, run.texts, ini, true, env, run.host);
        EXPECT_TRUE(c.holds(run)) << c.line << ": " << c.what;
    }
}

TEST_F(SettingsTest, ByteOrderMarkOfAnEditorHidesNoSection)
{
    // One mark, or two from an editor that saved the file twice.
    for (const std::string mark : {"\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBF"}) {
        SCOPED_TRACE(mark.size());
        WriteIni(mark + "[Quaderon]\r\nSprache=0\r\nToolbar=2\r\n[Hidden]\r\nNoEdit=1\r\n");
        Read();
        EXPECT_EQ(texts.Offset(), 0);
        EXPECT_TRUE(game.Commands.Checked(Control::mnuTbrRight));
        EXPECT_FALSE(game.Commands.Visible(Control::mnuEditor));

        ASSERT_TRUE(WriteSettings(game, settings, texts, folder));
        const std::string written = ReadAll(IniPath());
        EXPECT_EQ(written.find("\xEF\xBB\xBF"), std::string::npos);
        EXPECT_EQ(written.find("[Quaderon]"), 0u) << written;
        EXPECT_NE(written.find("[Hidden]\r\nNoEdit=1"), std::string::npos) << written;
    }
}

TEST_F(SettingsTest, HiddenSwitchesShowAndHideMenus)
{
    WriteIni("[Hidden]\r\nCtrlM=1\r\nExportLvl=1\r\nNoEdit=1\r\nNoReplay=1\r\nemail=1\r\nDisableUndo=1\r\n"
             "SoundNr=12\r\nEMailServer=smtp.example.org\r\nExternColor=0\r\n");
    Read();
    const CommandTable& cmd = game.Commands;
    EXPECT_TRUE(cmd.Visible(Control::pmnShowPath));
    EXPECT_TRUE(cmd.Visible(Control::pmnHidePath));
    EXPECT_TRUE(cmd.Visible(Control::mnuExportLvl));
    EXPECT_FALSE(cmd.Visible(Control::mnuEditor));
    EXPECT_FALSE(cmd.Visible(Control::mnuVorspielen));
    EXPECT_FALSE(cmd.Enabled(Control::pmnVorspielen));
    EXPECT_TRUE(cmd.Visible(Control::tbnEMail));
    EXPECT_TRUE(game.DisableUndo);
    EXPECT_EQ(settings.Hidden.SoundNr, 12);
    EXPECT_EQ(settings.Hidden.EMailServer, "smtp.example.org");
    EXPECT_EQ(settings.Hidden.EMailSender, DefaultMailAddress);
    EXPECT_FALSE(settings.Hidden.ExternColor);
}

TEST_F(SettingsTest, ReadingRunsTheWindowStepsInOrder)
{
    const fs::path picture = folder / "wood.bmp";
    WriteAll(picture, "BM");
    WriteIni(
        "[Quaderon]\r\nSprache=0\r\nAnzeigeart=2\r\nVollbild=1\r\nMidi=2\r\nBackground=1\r\nBackgroundBmp=" +
        picture.string() +
        "\r\nChangeBackGround=25\r\nToolbar=2\r\nMouseUndo=1\r\n"
        "[EigenLevel]\r\nExtern=/levels/Set.XSC\r\nExtNr=14\r\n");
    Read();
    // The language is applied before the keys after it are read.
    const std::vector<std::string> expected = {
        "hidden",      "language 0 anzeigeart 0",
        "maximized 1", "midi 2",
        "program 107", "board",
        "background",  "change background 1",
        "tag font",    "collection /levels/Set.XSC 14",
        "toolbar 2",   "mouse undo 1",
        "done",
    };
    EXPECT_EQ(host.Log, expected);
    EXPECT_EQ(game.Anzeigeart, 2);
    EXPECT_EQ(settings.DialogFile, "/levels/Set.XSC"); // kept as found, compared without case
}

TEST_F(SettingsTest, BackgroundChangeFlagsNeedALoadedPicture)
{
    const fs::path picture = folder / "wood.bmp";
    WriteAll(picture, "BM");
    struct Case {
        bool pictureExists;
        bool loads;
        int flagsInFile;
        bool backgroundOn;
        int flags;
        bool changesAtStart;
    };
    const Case cases[] = {
        {true, true, 25, true, 25, true},   {true, true, 8, true, 9, true},
        {true, true, 11, true, 11, false},  {true, true, 16, true, 17, false},
        {true, false, 25, false, 1, false}, {false, true, 25, false, 1, false},
    };
    for (const Case& c : cases) {
        Run run;
        IniFile ini;
        const std::string path = c.pictureExists ? picture.string() : (folder / "gone.bmp").string();
        ini.Parse("[Quaderon]\nBackground=1\nBackgroundBmp=" + path +
                  "\nChangeBackGround=" + std::to_string(c.flagsInFile) + "\n");
        run.host.BackgroundLoads = c.loads;
        ReadSettings(run.game, run.settings, run.texts, ini, true, env, run.host);
        const bool changed = std::find_if(run.host.Log.begin(), run.host.Log.end(), [](const std::string& s) {
                                 return s.rfind("change background", 0) == 0;
                             }) != run.host.Log.end();
        EXPECT_EQ(run.settings.Background, c.backgroundOn) << c.flagsInFile;
        EXPECT_EQ(run.settings.ChangeBackGround, c.flags) << c.flagsInFile;
        EXPECT_EQ(changed, c.changesAtStart) << c.flagsInFile;
        EXPECT_EQ(run.game.Commands.Checked(Control::mnuBGNewStart), (c.flags & 8) != 0);
        EXPECT_EQ(run.game.Commands.Checked(Control::mnuBGNewSolved), (c.flags & 16) != 0);
        EXPECT_EQ(run.game.Commands.Checked(Control::mnuBGNxt), (c.flags & 1) != 0);
        EXPECT_EQ(run.settings.BackgroundBmp.empty(), !c.pictureExists);
    }
}

TEST_F(SettingsTest, MissingBackgroundIsNotWrittenBack)
{
    WriteIni("[Quaderon]\r\nBackground=1\r\nBackgroundBmp=/nowhere/gone.jpg\r\n");
    Read();
    ASSERT_TRUE(WriteSettings(game, settings, texts, folder));
    IniFile written;
    written.Load(IniPath());
    EXPECT_EQ(written.Value("Quaderon", "Background"), "0");
    EXPECT_EQ(written.Value("Quaderon", "BackgroundBmp"), "/nowhere/gone.jpg"); // the old line, left alone
    WriteIni("[Quaderon]\r\nBackground=1\r\n");
    Read();
    ASSERT_TRUE(WriteSettings(game, settings, texts, folder));
    written.Load(IniPath());
    EXPECT_FALSE(written.Value("Quaderon", "BackgroundBmp").has_value());
}

TEST_F(SettingsTest, EverythingWrittenIsReadBack)
{
    Read();
    texts.SetOffset(LanguageSpanish);
    game.Anzeigeart = 3;
    settings.Vollbild = true;
    CommandTable& cmd = game.Commands;
    cmd.SetChecked(Control::mnuRandArt, true);
    cmd.SetChecked(Control::mnuRandAutom, false);
    game.Prefs.Warnings = true;
    game.Prefs.UnreachableBeep = false;
    game.Prefs.HighscoreSound = false;
    cmd.CheckRadio({Control::mnuMidiOn, Control::mnuMidiIdle, Control::mnuMidiOff}, Control::mnuMidiOff);
    settings.Midi = 0;
    game.Prefs.Animation = false;
    game.Prefs.TransparentWalls = true;
    game.Prefs.TransparentFloor = true;
    game.Prefs.FitBoard = true;
    game.Prefs.HighContrast = true;
    cmd.CheckRadio({Control::mnuTbrNone, Control::mnuTbrLeft, Control::mnuTbrRight}, Control::mnuTbrNone);
    settings.Toolbar = 0;
    game.RightButtonUndo = true;
    game.MousePushAroundCorners = false;
    settings.TagColorFont = 255;
    settings.TagColorBox = 65280;
    settings.TagColorTarget = 16711680;
    settings.TagFontName = "DejaVu Sans";
    settings.TagFontSize = 11;
    settings.TagFontStyle = 2;
    settings.PlayerName = "Zoë";
    settings.FavDir = "/home/me/levels";
    game.LastStandardLevel = 17;
    game.LastPlusLevel = 70;
    game.LastBuiltInLevel = 70;
    game.ExternalLevel = 1;
    settings.Extern = "/home/me/levels/Mine.xsc";
    settings.ExtNr = 9;
    settings.LevelName = "Mine 9";
    game.ExtScores = {120, 30, 140, 25};
    ASSERT_TRUE(WriteSettings(game, settings, texts, folder));

    Run run;
    ReadSettings(run.game, run.settings, run.texts, env, run.host);
    EXPECT_EQ(run.texts.Offset(), LanguageSpanish);
    EXPECT_EQ(run.game.Anzeigeart, 3);
    EXPECT_TRUE(run.settings.Vollbild);
    for (const ControlEntry& control : AllControls())
        EXPECT_EQ(ShowsChecked(run.game, control.Id), ShowsChecked(game, control.Id)) << control.Name;
    EXPECT_EQ(run.settings.TagColorFont, 255);
    EXPECT_EQ(run.settings.TagColorBox, 65280);
    EXPECT_EQ(run.settings.TagColorTarget, 16711680);
    EXPECT_EQ(run.settings.TagFontName, "DejaVu Sans");
    EXPECT_EQ(run.settings.TagFontSize, 11);
    EXPECT_EQ(run.settings.TagFontStyle, 2);
    EXPECT_EQ(run.settings.PlayerName, "Zoë");
    EXPECT_EQ(run.settings.FavDir, "/home/me/levels");
    EXPECT_EQ(run.game.LastStandardLevel, 17);
    EXPECT_EQ(run.game.LastPlusLevel, 70);
    EXPECT_EQ(run.game.LastBuiltInLevel, 70);
    EXPECT_EQ(run.settings.Extern, "/home/me/levels/Mine.xsc");
    EXPECT_EQ(run.settings.ExtNr, 9);
    EXPECT_EQ(run.settings.LevelName, "Mine 9");
    EXPECT_EQ(run.game.ExtScores, (std::array<std::int32_t, 4>{120, 30, 140, 25}));
    EXPECT_EQ(std::count(run.host.Log.begin(), run.host.Log.end(), "collection /home/me/levels/Mine.xsc 9"),
              1);
}

TEST_F(SettingsTest, BuiltInLevelAtCloseKeepsTheLastExternalPath)
{
    WriteIni("[EigenLevel]\r\nExtern=/lv/One.xsb\r\nLevelName=One\r\nZugZug=50\r\n");
    Read();
    game.ExternalLevel = 0;
    ASSERT_TRUE(WriteSettings(game, settings, texts, folder));
    IniFile written;
    written.Load(IniPath());
    EXPECT_EQ(written.Value("EigenLevel", "Extern"), "");
    EXPECT_EQ(written.Value("EigenLevel", "LevelName"), "");
    EXPECT_EQ(written.Value("EigenLevel", "PreviousDir"), "/lv/One.xsb");
    EXPECT_EQ(written.Value("EigenLevel", "ZugZug"), "0");

    // The next run has only PreviousDir; the dialogs start there and it is kept again.
    Run run;
    ReadSettings(run.game, run.settings, run.texts, env, run.host);
    EXPECT_EQ(run.settings.DialogFile, "/lv/One.xsb");
    ASSERT_TRUE(WriteSettings(run.game, run.settings, run.texts, folder));
    written.Load(IniPath());
    EXPECT_EQ(written.Value("EigenLevel", "PreviousDir"), "/lv/One.xsb");
}

TEST_F(SettingsTest, HandEditedFileKeepsWhatItDoesNotOwn)
{
    const std::string hidden = "[Hidden]\r\n"
                               "; developer switches\r\n"
                               "CtrlM=1\r\n"
                               "ctrlm=0\r\n"
                               "Administrator=yes please\r\n"
                               "no equals sign here\r\n";
    WriteIni("# written by hand\n"
             "[quaderon]\n"
             "SPRACHE = 0\n"
             "Midi=banana\n"
             "aktLevelP=3\n"
             "Numbered=0\n"
             "MyOwnKey=42\n"
             "[Quaderon]\n"
             "Sprache=2000\n" +
             hidden +
             "[Unknown Section]\r\n"
             "x=1\r\n");
    Read();
    EXPECT_EQ(texts.Offset(), LanguageGerman);
    EXPECT_TRUE(settings.Hidden.CtrlM);
    EXPECT_FALSE(settings.Hidden.Administrator); // not a number: the default
    ASSERT_TRUE(WriteSettings(game, settings, texts, folder));

    const std::string text = ReadAll(IniPath());
    EXPECT_NE(
        text.find("# written by hand\r\n[quaderon]\r\nSPRACHE=0\r\nMidi=1\r\naktLevelP=61\r\nNumbered=0\r\n"
                  "MyOwnKey=42\r\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("[Quaderon]\r\nSprache=2000\r\n" + hidden + "[Unknown Section]\r\nx=1\r\n"),
              std::string::npos)
        << text;
    for (std::size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1))
        ASSERT_EQ(text[i - 1], '\r');

    // A second run changes nothing more.
    Run run;
    ReadSettings(run.game, run.settings, run.texts, env, run.host);
    ASSERT_TRUE(WriteSettings(run.game, run.settings, run.texts, folder));
    EXPECT_EQ(ReadAll(IniPath()), text);
}

TEST_F(SettingsTest, BadFilesGiveDefaultsSilently)
{
    std::string junk;
    for (int i = 0; i < 4096; ++i)
        junk += static_cast<char>((i * 7919) % 256);
    const std::pair<const char*, std::string> files[] = {
        {"binary junk", junk},
        {"long lines",
         "[Quaderon]\nPlayerName=" + std::string(200000, 'n') + "\nSprache=" + std::string(5000, '9') + "\n"},
        {"no equals", "[Quaderon]\nSprache\nPlaySounds\n[EigenLevel\nExtern\n"},
        {"empty", ""},
    };
    for (const auto& [what, content] : files) {
        WriteIni(content);
        Run run;
        ReadSettings(run.game, run.settings, run.texts, env, run.host);
        EXPECT_EQ(run.texts.Offset(), LanguageEnglish) << what;
        EXPECT_TRUE(run.game.Prefs.UnreachableBeep) << what;
        EXPECT_EQ(run.game.LastPlusLevel, 61) << what;
        EXPECT_TRUE(run.ui.Messages.empty()) << what;
        EXPECT_TRUE(WriteSettings(run.game, run.settings, run.texts, folder)) << what;
    }

    // A file that cannot be read: defaults now, and at close it is left as it is, with the message.
    fs::remove(IniPath());
    fs::create_directory(IniPath());
    Run run;
    ReadSettings(run.game, run.settings, run.texts, env, run.host);
    EXPECT_TRUE(run.settings.FileExisted);
    EXPECT_TRUE(run.ui.Messages.empty());
    EXPECT_FALSE(WriteSettings(run.game, run.settings, run.texts, folder));
    EXPECT_EQ(run.ui.Messages, std::vector<std::string>{"Error when attempting to write .INI file.\n\n" +
                                                        IniPath().string() + ": Is a directory"});
    EXPECT_TRUE(fs::is_directory(IniPath()));
}

TEST_F(SettingsTest, WriteIntoMissingFolderShowsMessage913)
{
    WriteIni("[Quaderon]\r\nSprache=0\r\n");
    Read();
    texts.SetOffset(LanguageGerman);
    EXPECT_FALSE(WriteSettings(game, settings, texts, folder / "gone"));
    // The message names the file and the reason.
    EXPECT_EQ(ui.Messages, std::vector<std::string>{"Fehler beim Schreiben der .INI-Datei.\n\n" +
                                                    SettingsFilePath(folder / "gone").string() +
                                                    ": No such file or directory"});
}

// A settings file that is no file, or too large to be one, is left alone at close; the message says why.
TEST_F(SettingsTest, SettingsFileThatCannotBeReadIsNamedWithItsReason)
{
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string reason;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(IniPath().c_str(), 0600), 0); }, NotAFileReason},
        {"oversized", [&] { WriteAll(IniPath(), std::string(IniFile::MaxFileSize + 1, ';')); },
         "File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(IniPath());
        c.make();
        ui.Messages.clear();
        texts.SetOffset(LanguageEnglish);
        EXPECT_FALSE(WriteSettings(game, settings, texts, folder));
        EXPECT_EQ(ui.Messages, std::vector<std::string>{"Error when attempting to write .INI file.\n\n" +
                                                        IniPath().string() + ": " + c.reason});
    }
    fs::remove(IniPath());
}

TEST_F(SettingsTest, ReadOnlyFolderFailsOnlyTheWrite)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    WriteIni("[Quaderon]\r\nSprache=0\r\n");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    Read();
    EXPECT_EQ(texts.Offset(), LanguageGerman);
    EXPECT_TRUE(ui.Messages.empty());
    game.Anzeigeart = 1;
    EXPECT_FALSE(WriteSettings(game, settings, texts, folder));
    fs::permissions(folder, fs::perms::owner_all);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(
        ui.Messages[0].rfind("Fehler beim Schreiben der .INI-Datei.\n\n" + IniPath().string() + ": ", 0), 0u);
    EXPECT_EQ(ReadAll(IniPath()), "[Quaderon]\r\nSprache=0\r\n");
}

TEST_F(SettingsTest, ReadOnlyOrLinkedFileIsRespectedAtClose)
{
    // A file the user made read-only is read, and left exactly as it is at close, with the message.
    const std::string text = "[Quaderon]\r\nSprache=0\r\n";
    WriteIni(text);
    fs::permissions(IniPath(), fs::perms::owner_read | fs::perms::group_read);
    Read();
    EXPECT_EQ(texts.Offset(), LanguageGerman);
    game.Anzeigeart = 1;
    EXPECT_FALSE(WriteSettings(game, settings, texts, folder));
    EXPECT_EQ(ui.Messages, std::vector<std::string>{"Fehler beim Schreiben der .INI-Datei.\n\n" +
                                                    IniPath().string() + ": Permission denied"});
    EXPECT_EQ(ReadAll(IniPath()), text);
    EXPECT_EQ(fs::status(IniPath()).permissions(), fs::perms::owner_read | fs::perms::group_read);

    // A link to a settings file kept elsewhere stays a link; the file it names gets the settings, with
    // its permissions.
    fs::remove(IniPath());
    const fs::path kept = folder / "dotfiles" / "quaderon.ini";
    fs::create_directory(folder / "dotfiles");
    WriteAll(kept, text);
    fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("dotfiles/quaderon.ini", IniPath());
    ui.Messages.clear();
    EXPECT_TRUE(WriteSettings(game, settings, texts, folder));
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(IniPath())));
    EXPECT_NE(ReadAll(kept).find("Anzeigeart=1"), std::string::npos);
    EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    void Set(const char* name, const std::string& value)
    {
        Remember(name);
        ::setenv(name, value.c_str(), 1);
    }
    void Unset(const char* name)
    {
        Remember(name);
        ::unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    void Remember(const char* name)
    {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(ProgramFolderTest, HomeThenPortableExecutableFolderThenUserFolder)
{
    const TempFolder temp("quaderon-progfolder");
    const fs::path& root = temp.Path();
    const fs::path plain = root / "plain";     // writable, but no marker: an ordinary build folder
    const fs::path withIni = root / "ini";     // a portable copy that has run before
    const fs::path withMarker = root / "mark"; // a portable copy before its first start
    for (const fs::path& f : {plain, withIni, withMarker})
        fs::create_directories(f);
    WriteAll(withIni / "QUADERON.INI", "[Quaderon]\r\n");
    WriteAll(withMarker / "portable", "");
    WriteAll(plain / "quaderon.ini", ""); // names are case-sensitive: this one marks nothing
    struct Case {
        std::string home;
        fs::path executableFolder;
        fs::path expected;
    };
    const Case cases[] = {
        {"/custom/home", withIni, "/custom/home"},
        {"", withIni, withIni},
        {"", withMarker, withMarker},
        {"", plain, "/user/data"},
        {"", root / "missing", "/user/data"},
        {"", "", "/user/data"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveProgramFolder(c.home, c.executableFolder, "/user/data"), c.expected)
            << c.executableFolder;
}

TEST(ProgramFolderTest, WithoutHomeTheUserDataFolderIsCreatedOnFirstUse)
{
    const TempFolder temp("quaderon-userhome");
    const fs::path& root = temp.Path();
    ScopedEnvironment env;
    env.Unset("QUADERON_HOME");
    env.Unset("XDG_DATA_HOME");
    env.Set("HOME", root.string());
    // The test executable's folder is a build folder: it holds no marker.
    ASSERT_FALSE(fs::exists(ExecutableFolder() / "QUADERON.INI"));
    ASSERT_FALSE(fs::exists(ExecutableFolder() / "portable"));
    const fs::path expected = root / ".local" / "share" / "quaderon";
    EXPECT_EQ(ProgramFolder(), expected);
    EXPECT_TRUE(fs::is_directory(expected));

    env.Set("XDG_DATA_HOME", (root / "data").string());
    EXPECT_EQ(ProgramFolder(), root / "data" / "quaderon");
    EXPECT_TRUE(fs::is_directory(root / "data" / "quaderon"));

    env.Set("QUADERON_HOME", (root / "own").string());
    EXPECT_EQ(ProgramFolder(), root / "own");
}

} // namespace
} // namespace quaderon
