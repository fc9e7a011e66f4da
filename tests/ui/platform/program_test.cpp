// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program as a player or a desktop session starts and ends it: the command line, where it keeps
// its files, and the end on SIGTERM or SIGHUP.
#include "support/file_util.h"
#include "support/temp_folder.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace quaderon::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* LevelText = "#####\r\n#@$.#\r\n#####\r\n";

// A copy of the program in a folder of its own, so that the folder next to it is known to be empty, and
// private folders for everything it may write.
class ProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        programFolder_ = UniqueTempFolder("quaderon-prog");
        fs::copy_file(QUADERON_EXE, programFolder_ / "quaderon");
    }
    static void TearDownTestSuite() { fs::remove_all(programFolder_); }

    void SetUp() override
    {
        root = UniqueTempFolder("quaderon-run");
        for (const char* sub : {"home", "tmp", "runtime", "cwd"})
            fs::create_directories(root / sub);
        fs::permissions(root / "runtime", fs::perms::owner_all);
        environment.insert("HOME", Str(root / "home"));
        environment.insert("TMPDIR", Str(root / "tmp"));
        environment.insert("XDG_RUNTIME_DIR", Str(root / "runtime"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QUADERON_NO_MIDI", "1");
        environment.insert("QUADERON_NO_SOUND", "1");
        environment.insert("LANG", "C.UTF-8");
        environment.insert("PATH", qEnvironmentVariable("PATH"));
        errors.clear();
        WriteAll(root / "cwd" / "my level.xsb", LevelText);
    }
    void TearDown() override
    {
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
        fs::remove(Program().parent_path() / "portable");
        for (const char* name : {"QUADERON.INI", "autoload.xbp", "quaderon.his"})
            fs::remove(Program().parent_path() / name);
    }

    static QString Str(const fs::path& p) { return QString::fromStdString(p.string()); }
    static fs::path Program() { return programFolder_ / "quaderon"; }

    void Start(const QStringList& arguments)
    {
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(Str(root / "cwd"));
        process.start(Str(Program()), arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // Waits until the program handles SIGTERM itself, which it does from just after its start.
    bool WaitForSignalHandler()
    {
        const std::string status = "/proc/" + std::to_string(process.processId()) + "/status";
        for (int i = 0; i < 600; ++i) {
            std::ifstream in(status);
            std::string line;
            while (std::getline(in, line))
                if (line.rfind("SigCgt:", 0) == 0 &&
                    (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1)
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Ends the program as a desktop session would, and expects a clean end.
    void EndBySignal(int signal)
    {
        ASSERT_TRUE(WaitForSignalHandler());
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(60000)) << "still running after the signal";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }

    // Runs to the end without a display at all.
    void RunWithoutDisplay(const QStringList& arguments)
    {
        environment.remove("QT_QPA_PLATFORM");
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        Start(arguments);
        ASSERT_TRUE(process.waitForFinished(30000));
    }

    // What the program wrote to stderr so far.
    std::string ErrorOutput() { return errors += process.readAllStandardError().toStdString(); }
    // How often the program named a problem of its own (Qt's offscreen platform adds notes of its own).
    int ProgramMessages()
    {
        const std::string text = "\n" + ErrorOutput();
        int n = 0;
        for (std::size_t at = text.find("\nquaderon: "); at != std::string::npos;
             at = text.find("\nquaderon: ", at + 1))
            ++n;
        return n;
    }

    fs::path root;
    QProcessEnvironment environment;
    QProcess process;
    std::string errors;

private:
    static inline fs::path programFolder_;
};

TEST_F(ProgramTest, HelpAndVersionNeedNoDisplay)
{
    struct Case {
        const char* option;
        const char* expected;
    };
    for (const Case& c :
         {Case{"--help", "--version"}, Case{"-h", "[file]"}, Case{"--version", "Quaderon 3.4.0.300"},
          Case{"-v", "Quaderon 3.4.0.300"}, Case{"--help", "QUADERON_HOME"}}) {
        process.close();
        RunWithoutDisplay({c.option, "level.xsb"});
        EXPECT_EQ(process.exitCode(), 0) << c.option;
        EXPECT_NE(process.readAllStandardOutput().toStdString().find(c.expected), std::string::npos)
            << c.option;
    }
    // Nothing of the game ran: no program folder was made.
    EXPECT_TRUE(fs::is_empty(root / "home"));
}

// A mistaken line is named in one line and ends the start with status 1 before a display is needed; the
// toolkit's own options around it are no mistake.
TEST_F(ProgramTest, AWrongLineIsNamedInOneLineWithoutADisplay)
{
    struct Case {
        QStringList arguments;
        const char* named;
    };
    const Case cases[] = {
        {{"--frobnicate", "level.xsb"}, "'frobnicate'"},
        {{"--bogus"}, "'bogus'"},
        {{"-x"}, "'x'"},
        {{"--level"}, "'--level'"},
        {{"--seconds"}, "'--seconds'"},
        {{"--level", "3", "level.xsb"}, "--level goes with --solve"},
        {{"-platform", "offscreen", "-style=fusion", "-reverse", "--bogus"}, "'bogus'"},
        {{"level.xsb", "-platform"}, "'-platform'"},
        {{"--solve"}, "--solve needs a value"},
        {{"--solve", "level.xsb", "--level", "x"}, "'x'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        process.close();
        errors.clear();
        RunWithoutDisplay(c.arguments);
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        const std::string text = ErrorOutput();
        EXPECT_TRUE(text.starts_with("quaderon: ")) << text;
        EXPECT_NE(text.find(c.named), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    }
    EXPECT_TRUE(fs::is_empty(root / "home"));
}

// A start that needs a window names the missing display in one line and ends with status 1, instead of
// the toolkit's abort; nothing of the game is written.
TEST_F(ProgramTest, AStartWithoutADisplaySaysSo)
{
    for (const QStringList& arguments : {QStringList{}, QStringList{"my level.xsb"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        process.close();
        errors.clear();
        RunWithoutDisplay(arguments);
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        const std::string text = ErrorOutput();
        EXPECT_TRUE(text.starts_with("quaderon: No display")) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
    EXPECT_TRUE(fs::is_empty(root / "home"));
}

// The toolkit's options still reach it: the game starts with them and names no problem.
TEST_F(ProgramTest, ToolkitOptionsAreNoMistake)
{
    environment.insert("QUADERON_HOME", Str(root / "own home"));
    Start({"-style", "fusion", "-reverse", "my level.xsb"});
    EndBySignal(SIGTERM);
    EXPECT_EQ(ProgramMessages(), 0) << ErrorOutput();
}

// Where the settings and the automatic position go, and that nothing lands next to the program unless
// that copy is portable.
TEST_F(ProgramTest, FilesGoToTheProgramFolderOfTheRule)
{
    struct Case {
        const char* what;
        bool portable;
        bool home;
        fs::path expected; // below root, or next to the program when empty
    };
    const Case cases[] = {
        {"user data folder", false, false, "home/.local/share/quaderon"},
        {"QUADERON_HOME", false, true, "own home"},
        {"QUADERON_HOME before a portable copy", true, true, "own home"},
        {"portable copy", true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.portable)
            WriteAll(Program().parent_path() / "portable", "");
        if (c.home)
            environment.insert("QUADERON_HOME", Str(root / "own home"));
        else
            environment.remove("QUADERON_HOME");
        Start({});
        EndBySignal(SIGTERM);
        const fs::path folder = c.expected.empty() ? Program().parent_path() : root / c.expected;
        EXPECT_TRUE(fs::is_regular_file(folder / "QUADERON.INI"));
        EXPECT_TRUE(fs::is_regular_file(folder / "autoload.xbp"));
        if (!c.expected.empty()) {
            EXPECT_FALSE(fs::exists(Program().parent_path() / "QUADERON.INI"));
        }
    }
}

// The level named on the command line is taken from the current folder, and blanks between parameters
// belong to the name; SIGHUP ends the game as SIGTERM does.
TEST_F(ProgramTest, ARelativeLevelFileOpensAndTheEndKeepsItsPosition)
{
    environment.insert("QUADERON_HOME", Str(root / "game"));
    Start({"my", "level.xsb"});
    EndBySignal(SIGHUP);
    EXPECT_EQ(ProgramMessages(), 0) << errors;
    // The automatic position names the level file it belongs to.
    const std::string autoload = ReadAll(root / "game" / "autoload.xbp");
    EXPECT_NE(autoload.find((root / "cwd" / "my level.xsb").string() + "\r\n"), std::string::npos);
    EXPECT_EQ(ReadAll(root / "cwd" / "my level.xsb"), LevelText);
}

// Sound, mail and the hand-over need no library of their own until they are used: a game that has just
// started with a level has none of them loaded.
TEST_F(ProgramTest, AStartedGameHasLoadedNoSoundOrNetworkLibrary)
{
    environment.remove("QUADERON_NO_SOUND");
    environment.insert("QUADERON_HOME", Str(root / "game"));
    Start({"my level.xsb"});
    ASSERT_TRUE(WaitForSignalHandler());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::ifstream maps("/proc/" + std::to_string(process.processId()) + "/maps");
    const std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    ASSERT_NE(mapped.find("libQt6Core"), std::string::npos) << "the program's mappings were not read";
    for (const char* library :
         {"libasound", "libpulse", "libfluidsynth", "libcurl", "libQt6Multimedia", "libQt6Network"})
        EXPECT_EQ(mapped.find(library), std::string::npos) << library;
    EndBySignal(SIGTERM);
}

// A session that ends while a message of the start is up (an automatic position that cannot be restored,
// shown before the window is made) ends the game as usual: the message is cancelled, the settings kept.
TEST_F(ProgramTest, ASessionEndDuringAStartMessageClosesAsUsual)
{
    const fs::path home = root / "game";
    fs::create_directories(home);
    WriteAll(home / "QUADERON.INI", "[Quaderon]\r\nSprache=1000\r\nPlayerName=Tester\r\n");
    std::string garbage(1 << 20, '\0');
    std::uint32_t seed = 12345;
    for (char& c : garbage) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    WriteAll(home / "autoload.xbp", garbage);
    environment.insert("QUADERON_HOME", Str(home));
    Start({});
    // The message stands before the main window exists.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EndBySignal(SIGTERM);
    EXPECT_NE(ReadAll(home / "QUADERON.INI").find("PlayerName=Tester"), std::string::npos);
    EXPECT_TRUE(ReadAll(home / "autoload.xbp") != garbage) << "no position written at the end";
}

// A file that cannot be played is named with the reason; the game starts as without it and is left as it
// was. The player's first-start question and the message box are both open when the session ends.
TEST_F(ProgramTest, ALevelFileThatCannotBeOpenedIsNamedWithTheReason)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const std::vector<Case> cases = {
        {"missing.xsb", [](const fs::path&) {}, "No such file or directory"},
        {"folder.xsb", [](const fs::path& p) { fs::create_directories(p); }, "Is a directory"},
        {"empty.xsb", [](const fs::path& p) { WriteAll(p, ""); }, "the file is empty"},
        {"blank.xsb", [](const fs::path& p) { WriteAll(p, " \r\n\r\n\t\r\n"); }, "the file is empty"},
        {"picture.xsb", [&binary](const fs::path& p) { WriteAll(p, binary + LevelText); }, "binary data"},
        {"huge.xsc",
         [](const fs::path& p) {
             WriteAll(p, LevelText);
             fs::resize_file(p, 65u << 20); // sparse: no disk is used
         },
         "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const fs::path file = root / "cwd" / c.name;
        c.make(file);
        const std::string before = fs::is_regular_file(file) ? ReadAll(file) : "";
        environment.insert("QUADERON_HOME", Str(root / "game"));
        Start({c.name});
        EndBySignal(SIGTERM);
        const std::string message = ErrorOutput();
        EXPECT_NE(message.find(file.string() + ": "), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(ProgramMessages(), 1) << message;
        // Started as without a file: the built-in level, whose position is kept at the end.
        EXPECT_TRUE(fs::is_regular_file(root / "game" / "autoload.xbp"));
        EXPECT_TRUE(fs::is_regular_file(root / "game" / "QUADERON.INI"));
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(ReadAll(file), before);
        }
    }
}

TEST_F(ProgramTest, AnUnreadableLevelFileIsNamedWithTheReason)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    WriteAll(root / "cwd" / "secret.xsb", LevelText);
    fs::permissions(root / "cwd" / "secret.xsb", fs::perms::none);
    environment.insert("QUADERON_HOME", Str(root / "game"));
    Start({"secret.xsb"});
    EndBySignal(SIGTERM);
    EXPECT_NE(ErrorOutput().find("secret.xsb: Permission denied"), std::string::npos) << errors;
}

} // namespace
} // namespace quaderon::testing
