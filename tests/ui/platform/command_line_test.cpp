// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The command line as read before the window system starts: the toolkit's options set aside, mistakes named.
#include "ui/platform/command_line.h"

#include <gtest/gtest.h>

namespace quaderon::testing {
namespace {

TEST(CommandLine, TheToolkitsOptionsAreSetAsideWithTheirValues)
{
    struct Case {
        QStringList arguments;
        QStringList kept;
    };
    const Case cases[] = {
        {{"quaderon", "-platform", "offscreen", "my", "level.xsb"}, {"quaderon", "my", "level.xsb"}},
        {{"quaderon", "--platform", "xcb", "-style=fusion", "-reverse", "a.xsb"}, {"quaderon", "a.xsb"}},
        {{"quaderon", "-display", ":1", "-stylesheet", "x.qss", "--level", "2"},
         {"quaderon", "--level", "2"}},
        {{"quaderon", "-platform"}, {"quaderon", "-platform"}},
        {{"quaderon", "a.xsb", "--style"}, {"quaderon", "a.xsb", "--style"}},
        // After "--" everything is a file name; a flag with a value and an unknown option stay for the
        // reader.
        {{"quaderon", "--", "-style", "x"}, {"quaderon", "--", "-style", "x"}},
        {{"quaderon", "-reverse=yes", "--bogus", "-"}, {"quaderon", "-reverse=yes", "--bogus", "-"}},
        {{"-style"}, {"-style"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithoutToolkitOptions(c.arguments), c.kept) << c.arguments.join(' ').toStdString();
}

// The toolkit needs an X or Wayland display unless a platform is chosen; without one the start says so.
TEST(CommandLine, AStartWithoutADisplayIsNamed)
{
    struct Case {
        QStringList arguments;
        const char* platform;
        const char* display;
        const char* wayland;
        bool missing;
    };
    const Case cases[] = {
        {{"quaderon"}, "", "", "", true},
        {{"quaderon", "level.xsb"}, "", "", "", true},
        {{"quaderon", "--", "-platform"}, "", "", "", true}, // a file name after "--"
        {{"quaderon"}, "", ":0", "", false},
        {{"quaderon"}, "", "", "wayland-0", false},
        {{"quaderon"}, "offscreen", "", "", false},
        {{"quaderon", "-platform", "offscreen"}, "", "", "", false},
        {{"quaderon", "--platform=vnc"}, "", "", "", false},
        {{"quaderon", "-display", ":1", "a.xsb"}, "", "", "", false},
    };
    for (const Case& c : cases) {
        const QString text = MissingDisplayText(c.arguments, c.platform, c.display, c.wayland);
        EXPECT_EQ(!text.isEmpty(), c.missing) << c.arguments.join(' ').toStdString();
    }
}

TEST(CommandLine, AMistakeIsNamedAndAFileIsMadeAbsolute)
{
    struct Case {
        QStringList arguments;
        const char* error; // part of the message; empty: no mistake
    };
    const Case cases[] = {
        {{"quaderon"}, ""},
        {{"quaderon", "--bogus"}, "'bogus'"},
        {{"quaderon", "--level"}, "'--level'"},
        {{"quaderon", "--seconds=3"}, "--seconds goes with --solve"},
        {{"quaderon", "--threads", "2"}, "--threads goes with --solve"},
        {{"quaderon", "--memory=64"}, "--memory goes with --solve"},
        {{"quaderon", "--level", "2", "a.xsb"}, "--level goes with --solve"},
        {{"quaderon", "--help", "--bogus"}, "'bogus'"},
        // A toolkit option without its value would stop the toolkit once a display is needed.
        {{"quaderon", "-platform"}, "Missing value after '-platform'"},
        {{"quaderon", "a.xsb", "--style"}, "Missing value after '--style'"},
        {{"quaderon", "--", "-style"}, ""},
    };
    for (const Case& c : cases) {
        const CommandLineRequest r = ParseCommandLine(c.arguments, "/tmp");
        if (*c.error == '\0')
            EXPECT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
        else
            EXPECT_TRUE(r.Error.contains(c.error)) << r.Error.toStdString();
    }
    const CommandLineRequest named = ParseCommandLine({"quaderon", "my", "level.xsb"}, "/home/anna");
    EXPECT_TRUE(named.Error.isEmpty());
    EXPECT_EQ(named.LevelFile, "/home/anna/my level.xsb");
    EXPECT_TRUE(ParseCommandLine({"quaderon", "--help", "--bogus"}, "/").Help);
}

} // namespace
} // namespace quaderon::testing
