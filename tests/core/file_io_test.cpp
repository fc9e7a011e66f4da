// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/file_io.h"

#include "support/file_util.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quaderon {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::TempFolder;
using testing::WriteAll;

class FileIoTest : public ::testing::Test {
protected:
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static mode_t Mode(const fs::path& file)
    {
        struct stat info {};
        ::stat(file.c_str(), &info);
        return info.st_mode & 07777;
    }

    // The id of a process that has ended.
    static pid_t EndedProcess()
    {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }

    TempFolder temp_{"file-io"};
    fs::path folder_ = temp_.Path();
};

TEST_F(FileIoTest, WritesNewAndExistingFilesWithoutLeavingTemporaryFiles)
{
    const fs::path file = folder_ / "QUADERON.INI";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, "one", error)) << error;
    EXPECT_EQ(ReadAll(file), "one");
    ASSERT_TRUE(WriteFileAtomically(file, "two\r\n", error)) << error;
    EXPECT_EQ(ReadAll(file), "two\r\n");
    ASSERT_TRUE(WriteFileAtomically(file, "", error)) << error;
    EXPECT_EQ(ReadAll(file), "");
    EXPECT_EQ(Names(), std::vector<std::string>{"QUADERON.INI"});
}

TEST_F(FileIoTest, KeepsTheTargetsPermissions)
{
    for (const mode_t mode : {0600, 0640, 0664}) {
        const fs::path file = folder_ / ("level" + std::to_string(mode) + ".xsb");
        WriteAll(file, "old");
        ::chmod(file.c_str(), mode);
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(file, "new", error)) << error;
        EXPECT_EQ(Mode(file), mode);
        EXPECT_EQ(ReadAll(file), "new");
    }
}

TEST_F(FileIoTest, WritesThroughLinksToTheFileTheyNameAndKeepsTheLinks)
{
    const fs::path real = folder_ / "real" / "QUADERON.INI";
    fs::create_directory(folder_ / "real");
    WriteAll(real, "old");
    ::chmod(real.c_str(), 0600);
    fs::create_symlink("real/QUADERON.INI", folder_ / "relative");
    fs::create_symlink(folder_ / "relative", folder_ / "chain");

    // Only in the program folder, where the player put the links.
    const WriteScope programFolder{folder_};
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(folder_ / "chain", "new", error, programFolder)) << error;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder_ / "chain")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder_ / "relative")));
    EXPECT_EQ(ReadAll(real), "new");
    EXPECT_EQ(Mode(real), 0600u);
    // The temporary file was made beside the real file, so the rename stayed within its folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "real"), fs::directory_iterator()), 1);

    // A link to a file that does not exist yet creates it.
    fs::create_symlink("real/new.xbp", folder_ / "dangling");
    ASSERT_TRUE(WriteFileAtomically(folder_ / "dangling", "made", error, programFolder)) << error;
    EXPECT_EQ(ReadAll(folder_ / "real" / "new.xbp"), "made");
}

TEST_F(FileIoTest, LinksNamedLikeTemporaryFilesAreNeverFollowed)
{
    // Another user who can write the folder plants links under every name earlier versions used.
    const fs::path victim = folder_ / "victim";
    WriteAll(victim, "precious");
    ::chmod(victim.c_str(), 0600);
    const fs::path file = folder_ / "level.xht";
    for (const std::string& suffix :
         std::vector<std::string>{".tmp", ".tmp1", ".tmp" + std::to_string(::getpid())})
        fs::create_symlink(victim, folder_ / ("level.xht" + suffix));

    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, "solution", error)) << error;
    EXPECT_EQ(ReadAll(victim), "precious");
    EXPECT_EQ(ReadAll(file), "solution");
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(file)));
}

// Outside the program folder a link never leads a write anywhere: not as the target, not as a folder of
// ours below the level folder, not as a backup. Links planted while a save runs are replaced, not followed.
TEST_F(FileIoTest, OutsideTheProgramFolderNoLinkIsFollowed)
{
    const fs::path outside = folder_ / "home";
    const fs::path levels = folder_ / "levels";
    const fs::path program = folder_ / "program";
    struct Case {
        const char* name;
        fs::path target; // written
        std::function<void()> plant;
        std::string refused; // named in the error; empty: the write succeeds without touching `outside`
    } cases[] = {
        {"target, relative", levels / "a.xht",
         [&] { fs::create_symlink("../home/victim", levels / "a.xht"); }, (levels / "a.xht").string()},
        {"target, absolute", levels / "a.xht",
         [&] { fs::create_symlink(outside / "victim", levels / "a.xht"); }, (levels / "a.xht").string()},
        {"target, dangling", levels / "a.xht", [&] { fs::create_symlink(outside / "new", levels / "a.xht"); },
         (levels / "a.xht").string()},
        {"target, chain through the program folder", levels / "a.xht",
         [&] {
             fs::create_symlink(outside / "victim", program / "hop");
             fs::create_symlink(program / "hop", levels / "a.xht");
         },
         (levels / "a.xht").string()},
        {"player folder, relative", levels / "sol_bob" / "a.xht",
         [&] { fs::create_directory_symlink("../home", levels / "sol_bob"); }, (levels / "sol_bob").string()},
        {"player folder, absolute", levels / "sol_bob" / "a.xht",
         [&] { fs::create_directory_symlink(outside, levels / "sol_bob"); }, (levels / "sol_bob").string()},
        {"program folder reached through a link of the level folder", levels / "p" / "a.xht",
         [&] { fs::create_directory_symlink(program, levels / "p"); }, (levels / "p").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& f : {outside, levels, program}) {
            fs::remove_all(f);
            fs::create_directories(f);
        }
        WriteAll(outside / "victim", "precious");
        c.plant();
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(c.target, "attack", error, {program, levels}));
        EXPECT_EQ(error, c.refused + ": " + LinkReason);
        EXPECT_EQ(ReadAll(outside / "victim"), "precious");
        EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
        EXPECT_EQ(std::distance(fs::directory_iterator(program), fs::directory_iterator()),
                  fs::exists(fs::symlink_status(program / "hop")) ? 1 : 0);
    }
}

TEST_F(FileIoTest, LinksPlantedDuringASaveAreReplacedNotFollowed)
{
    const fs::path outside = folder_ / "home";
    const fs::path levels = folder_ / "levels";
    fs::create_directories(outside);
    fs::create_directories(levels / "sol_bob");
    WriteAll(outside / "victim", "precious");
    const WriteScope scope{folder_ / "program", levels};
    std::string error;

    // The target becomes a link after the new content was written beside it.
    {
        PendingFile file;
        ASSERT_TRUE(file.Write(levels / "a.xht", "solution", error, scope)) << error;
        fs::create_symlink(outside / "victim", levels / "a.xht");
        ASSERT_TRUE(file.Commit(error)) << error;
        EXPECT_EQ(ReadAll(outside / "victim"), "precious");
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(levels / "a.xht")));
        EXPECT_EQ(ReadAll(levels / "a.xht"), "solution");
    }
    // The player's folder is swapped for a link: the folder opened first still gets the file.
    {
        PendingFile file;
        ASSERT_TRUE(file.Write(levels / "sol_bob" / "a.xht", "solution", error, scope)) << error;
        fs::rename(levels / "sol_bob", levels / "moved");
        fs::create_directory_symlink(outside, levels / "sol_bob");
        ASSERT_TRUE(file.Commit(error)) << error;
        EXPECT_EQ(ReadAll(levels / "moved" / "a.xht"), "solution");
        EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
    }
    // A backup name taken by a link keeps nothing; a free one gets the old file with its permissions.
    WriteAll(levels / "b.xsb", "old level");
    ::chmod((levels / "b.xsb").c_str(), 0640);
    fs::create_symlink(outside / "victim", levels / "b.xsb.bak");
    {
        PendingFile file;
        ASSERT_TRUE(file.Write(levels / "b.xsb", "new level", error, scope)) << error;
        EXPECT_FALSE(file.KeepOld("b.xsb.bak"));
        EXPECT_TRUE(file.KeepOld("b.xsb.old"));
        ASSERT_TRUE(file.Commit(error)) << error;
    }
    EXPECT_EQ(ReadAll(outside / "victim"), "precious");
    EXPECT_EQ(ReadAll(levels / "b.xsb.old"), "old level");
    EXPECT_EQ(Mode(levels / "b.xsb.old"), 0640u);
    EXPECT_EQ(ReadAll(levels / "b.xsb"), "new level");

    // A new file never gets wider permissions than the limit, whatever the umask allows.
    WriteScope narrow = scope;
    narrow.ModeLimit = 0400;
    ASSERT_TRUE(WriteFileAtomically(levels / "c.bak", "copy", error, narrow)) << error;
    EXPECT_EQ(Mode(levels / "c.bak") & ~0400u, 0u);
    // Renames within a folder refuse links on either side.
    EXPECT_FALSE(RenameInFolder(levels / "a.xht", "b.xsb.bak", error, scope));
    EXPECT_EQ(error, (levels / "a.xht").string() + ": " + LinkReason);
    EXPECT_TRUE(RenameInFolder(levels / "a.xht", "a.xht.bak", error, scope)) << error;
    EXPECT_EQ(ReadAll(levels / "a.xht.bak"), "solution");
}

TEST_F(FileIoTest, RefusesWhatItMustNotReplace)
{
    std::string error;
    const fs::path readOnly = folder_ / "QUADERON.INI";
    WriteAll(readOnly, "kept");
    ::chmod(readOnly.c_str(), 0444);
    EXPECT_FALSE(WriteFileAtomically(readOnly, "new", error));
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(readOnly), "kept");
    EXPECT_EQ(Mode(readOnly), 0444u);

    const fs::path folder = folder_ / "folder.xsb";
    fs::create_directory(folder);
    EXPECT_FALSE(WriteFileAtomically(folder, "new", error));
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;

    const fs::path fifo = folder_ / "fifo.xbp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(WriteFileAtomically(fifo, "new", error));
    EXPECT_NE(error.find(NotAFileReason), std::string::npos) << error;

    EXPECT_FALSE(WriteFileAtomically(folder_ / "missing" / "file", "new", error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;

    EXPECT_EQ(Names(), (std::vector<std::string>{"QUADERON.INI", "fifo.xbp", "folder.xsb"}));
}

TEST_F(FileIoTest, UncommittedContentLeavesNothingBehind)
{
    const fs::path file = folder_ / "level.xsb";
    WriteAll(file, "old");
    {
        PendingFile pending;
        std::string error;
        ASSERT_TRUE(pending.Write(file, "new", error)) << error;
        EXPECT_EQ(ReadAll(file), "old");
        EXPECT_EQ(Names().size(), 2u);
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"level.xsb"});
    EXPECT_EQ(ReadAll(file), "old");
}

TEST_F(FileIoTest, RemovesLeftoversOfEndedWritersOnly)
{
    const std::string target = "QUADERON.INI";
    const std::string ended = "." + target + "." + std::to_string(EndedProcess()) + ".a1B2c3.tmp";
    const std::string running = "." + target + "." + std::to_string(::getppid()) + ".a1B2c3.tmp";
    const std::string older = target + ".tmp4711";
    const std::string other = ".other.ini." + std::to_string(EndedProcess()) + ".a1B2c3.tmp";
    for (const auto& name : {ended, running, older, other})
        WriteAll(folder_ / name, "half");
    // A link under a leftover's name is not ours to judge: it stays.
    const std::string linked = "." + target + "." + std::to_string(EndedProcess()) + ".zzzzzz.tmp";
    fs::create_symlink("nowhere", folder_ / linked);

    std::string error;
    ASSERT_TRUE(WriteFileAtomically(folder_ / target, "new", error)) << error;
    std::vector<std::string> expected{running, linked, other, target};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
}

TEST_F(FileIoTest, RecognisesItsTemporaryNames)
{
    struct Case {
        std::string Name;
        bool Ours;
    };
    const std::vector<Case> cases{
        {".a.xsb.123.Ab9zQ0.tmp", true},  {".a.xsb.123.Ab9zQ.tmp", false}, {".a.xsb.12x.Ab9zQ0.tmp", false},
        {"a.xsb.123.Ab9zQ0.tmp", false},  {".a.xsb..Ab9zQ0.tmp", false},   {".a.xsb.123.Ab9zQ0.tm", false},
        {".b.xsb.123.Ab9zQ0.tmp", false}, {".a.xsb.123.Ab9zQ0", false},
    };
    for (const auto& c : cases) {
        long pid = 0;
        EXPECT_EQ(IsTemporaryFileFor(c.Name, "a.xsb", &pid), c.Ours) << c.Name;
        if (c.Ours) {
            EXPECT_EQ(pid, 123);
        }
    }
    // Very long names are cut in the temporary name, which still fits into a file name.
    const std::string longName(250, 'x');
    const fs::path file = folder_ / longName;
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, "long", error)) << error;
    EXPECT_EQ(ReadAll(file), "long");
}

TEST_F(FileIoTest, ReadsOnlyRegularFiles)
{
    WriteAll(folder_ / "level.xsb", "#####");
    fs::create_directory(folder_ / "folder");
    ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
    fs::create_symlink("fifo", folder_ / "link-to-fifo");
    WriteAll(folder_ / "big", std::string(101, 'x'));

    struct Case {
        fs::path File;
        ReadResult Result;
        std::string Reason;
    };
    const std::vector<Case> cases{
        {folder_ / "level.xsb", ReadResult::Read, ""},
        {folder_ / "missing", ReadResult::Missing, ""},
        {folder_ / "level.xsb" / "below", ReadResult::Missing, ""},
        {folder_ / "folder", ReadResult::Failed, "Is a directory"},
        // Neither waits for a writer: the open does not block.
        {folder_ / "fifo", ReadResult::Failed, NotAFileReason},
        {folder_ / "link-to-fifo", ReadResult::Failed, NotAFileReason},
        {"/dev/zero", ReadResult::Failed, NotAFileReason},
        {folder_ / "big", ReadResult::Failed, "File too large"},
    };
    for (const auto& c : cases) {
        std::string bytes = "before";
        std::string error;
        EXPECT_EQ(ReadRegularFile(c.File, 100, bytes, error), c.Result) << c.File;
        if (c.Result == ReadResult::Read)
            EXPECT_EQ(bytes, "#####");
        else
            EXPECT_EQ(bytes, "before");
        if (!c.Reason.empty()) {
            EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
            EXPECT_EQ(error.rfind(c.File.string(), 0), 0u) << error;
        }
    }
}

TEST_F(FileIoTest, ReadsPartsOfAFile)
{
    WriteAll(folder_ / "quaderon.his", "0123456789");
    RegularFile in;
    ASSERT_EQ(in.Open(folder_ / "quaderon.his"), RegularFile::Status::Open);
    EXPECT_EQ(in.Size(), 10u);
    std::string part;
    ASSERT_TRUE(in.ReadAt(3, 4, part));
    EXPECT_EQ(part, "3456");
    ASSERT_TRUE(in.ReadAt(8, 4, part));
    EXPECT_EQ(part, "89");
    ASSERT_TRUE(in.ReadAt(20, 4, part));
    EXPECT_EQ(part, "");
}

} // namespace
} // namespace quaderon
