// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/file_util.h"
#include "support/temp_folder.h"
#include "ui/settings/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace quaderon {
namespace {

using quaderon::testing::ReadAll;
using quaderon::testing::TempFolder;
using quaderon::testing::WriteAll;

namespace fs = std::filesystem;

TEST(IniFileTest, FindsSectionsAndKeysWithoutRegardToCase)
{
    IniFile ini;
    ini.Parse("; comment\r\n"
              "[Quaderon]\r\n"
              "Sprache=2000\r\n"
              "  PlayerName  =  Ann Lee  \r\n"
              "Broken line without equals\r\n"
              "=no key\r\n"
              "[quaderon]\n"
              "sprache=1000\n"
              "Extra=7\n"
              "[Hidden]\n"
              "CtrlM=1\n"
              "ctrlm=0\n");
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"Quaderon", "Sprache", "2000"}, // the first of two equal sections wins
        {"QUADERON", "SPRACHE", "2000"},
        {"Quaderon", "PlayerName", "Ann Lee"},
        {"Quaderon", "Extra", "7"}, // a key only the second section has
        {"Hidden", "CtrlM", "1"},   // the first of two equal keys wins
        {"Hidden", "Sprache", std::nullopt},
        {"Quaderon", "Broken line without equals", std::nullopt},
        {"Missing", "Sprache", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.Value(c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST(IniFileTest, NumbersAndBooleansFallBackWhenUnparsable)
{
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    const Case cases[] = {
        {"12", 12},
        {" -5 ", -5},
        {"+7", 7},
        {"0x1F", 31},
        {"$ff", 255},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648LL},
        {"2147483648", std::nullopt},
        {"12abc", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1.5", std::nullopt},
        {"0x", std::nullopt},
        {"-", std::nullopt},
        {"99999999999999999999", std::nullopt},
        // A second sign or a magnitude beyond 32 bits never wraps round.
        {"--9223372036854775808", std::nullopt},
        {"-9223372036854775808", std::nullopt},
        {"+-1", std::nullopt},
        {"-+1", std::nullopt},
        {"-2147483649", std::nullopt},
        {"-0x80000000", -2147483648LL},
        {"$FFFFFFFF", std::nullopt},
        {"0x-1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniFile::ParseInteger(c.text), c.value) << "'" << c.text << "'";

    IniFile ini;
    ini.Parse("[S]\nOn=-3\nOff=0\nJunk=yes\n");
    EXPECT_TRUE(ini.ReadBool("S", "On", false));
    EXPECT_FALSE(ini.ReadBool("S", "Off", true));
    EXPECT_TRUE(ini.ReadBool("S", "Junk", true));
    EXPECT_FALSE(ini.ReadBool("S", "Junk", false));
    EXPECT_EQ(ini.ReadInteger("S", "Junk", 42), 42);
    EXPECT_EQ(ini.ReadInteger("S", "Missing", 42), 42);
    EXPECT_EQ(ini.ReadString("S", "Missing", "dflt"), "dflt");
}

TEST(IniFileTest, WritingKeepsEveryOtherLineInPlace)
{
    IniFile ini;
    ini.Parse("; my notes\n"
              "[Quaderon]\n"
              "SPRACHE=0\n"
              "Unknown=keep me\n"
              "junk without equals\n"
              "\n"
              "[Other]\n"
              "A=1\n"
              "[Quaderon]\n"
              "Sprache=5\n");
    ini.WriteInteger("quaderon", "Sprache", 2000); // changes the first occurrence, keeps its spelling
    ini.WriteString("Quaderon", "PlayerName", "Bo");
    ini.WriteBool("New", "Flag", true);
    EXPECT_EQ(ini.Text(), "; my notes\r\n"
                          "[Quaderon]\r\n"
                          "SPRACHE=2000\r\n"
                          "Unknown=keep me\r\n"
                          "junk without equals\r\n"
                          "PlayerName=Bo\r\n"
                          "\r\n"
                          "[Other]\r\n"
                          "A=1\r\n"
                          "[Quaderon]\r\n"
                          "Sprache=5\r\n"
                          "\r\n"
                          "[New]\r\n"
                          "Flag=1\r\n");
    EXPECT_EQ(ini.ReadInteger("Quaderon", "Sprache", 0), 2000);
}

TEST(IniFileTest, LineBreaksInValuesCannotAddLines)
{
    IniFile ini;
    ini.WriteString("EigenLevel", "LevelName", "Title\r\n[Hidden]\r\nAdministrator=1");
    IniFile reread;
    reread.Parse(ini.Text());
    EXPECT_FALSE(reread.Value("Hidden", "Administrator").has_value());
    EXPECT_EQ(reread.ReadString("EigenLevel", "LevelName", ""), "Title  [Hidden]  Administrator=1");
}

TEST(IniFileTest, JunkAndLongLinesSurviveUnchanged)
{
    std::mt19937 random(7);
    std::string junk;
    for (int i = 0; i < 20000; ++i)
        junk += static_cast<char>(random() % 256);
    junk += "\n[Quaderon]\nSprache=2000\nLong=" + std::string(1 << 20, 'x') + "\n";

    IniFile ini;
    ini.Parse(junk);
    EXPECT_EQ(ini.ReadInteger("Quaderon", "Sprache", 0), 2000);
    EXPECT_EQ(ini.ReadString("Quaderon", "Long", "").size(), std::size_t{1} << 20);

    // Written back, the junk is still there: only the line ends are now CR LF.
    IniFile again;
    again.Parse(ini.Text());
    EXPECT_EQ(again.Text(), ini.Text());
    std::string expected;
    for (std::size_t i = 0; i < junk.size(); ++i) {
        if (junk[i] == '\n' && (i == 0 || junk[i - 1] != '\r'))
            expected += '\r';
        expected += junk[i];
    }
    EXPECT_EQ(ini.Text(), expected);
}

TEST(IniFileTest, LoadTellsMissingUnreadableAndLoaded)
{
    TempFolder folder;
    IniFile ini;
    EXPECT_EQ(ini.Load(folder.Path() / "none.ini"), IniFile::LoadResult::Missing);

    fs::create_directory(folder.Path() / "dir.ini");
    EXPECT_EQ(ini.Load(folder.Path() / "dir.ini"), IniFile::LoadResult::Unreadable);

    const fs::path huge = folder.Path() / "huge.ini";
    WriteAll(huge, "[Quaderon]\r\nSprache=0\r\n");
    fs::resize_file(huge, IniFile::MaxFileSize + 1);
    EXPECT_EQ(ini.Load(huge), IniFile::LoadResult::Unreadable);
    EXPECT_FALSE(ini.Value("Quaderon", "Sprache").has_value());

    WriteAll(folder.Path() / "ok.ini", "[Quaderon]\r\nSprache=0\r\n");
    EXPECT_EQ(ini.Load(folder.Path() / "ok.ini"), IniFile::LoadResult::Loaded);
    EXPECT_EQ(ini.ReadInteger("Quaderon", "Sprache", 1000), 0);
}

TEST(IniFileTest, SaveReplacesTheFileAndLeavesNoTemporaryFile)
{
    TempFolder folder;
    const fs::path file = folder.Path() / "QUADERON.INI";
    WriteAll(file, "[Quaderon]\nSprache=0\n");

    IniFile ini;
    ASSERT_EQ(ini.Load(file), IniFile::LoadResult::Loaded);
    ini.WriteInteger("Quaderon", "Sprache", 1000);
    std::string error;
    ASSERT_TRUE(ini.Save(file, &error)) << error;
    EXPECT_EQ(ReadAll(file), "[Quaderon]\r\nSprache=1000\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST(IniFileTest, FailedSaveReportsAndKeepsTheTarget)
{
    TempFolder folder;
    IniFile ini;
    ini.WriteInteger("Quaderon", "Sprache", 1000);

    std::string error;
    EXPECT_FALSE(ini.Save(folder.Path() / "missing" / "QUADERON.INI", &error));
    EXPECT_NE(error.find("missing"), std::string::npos);

    // A folder in the file's place cannot be replaced by a file.
    const fs::path target = folder.Path() / "QUADERON.INI";
    fs::create_directory(target);
    WriteAll(target / "inside", "x");
    EXPECT_FALSE(ini.Save(target, &error));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

} // namespace
} // namespace quaderon
