// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every kind of file the game writes survives a writer killed at any moment and a disk without room:
// the file is always the old or the new version as a whole, and temporary files do not pile up.
#include "core/file_io.h"
#include "support/file_util.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace quaderon {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::TempFolder;
using testing::WriteAll;

struct Kind {
    std::string Name;
    std::vector<std::string> Files; // what one save writes
};

const std::vector<Kind> Kinds{
    {"history", {"quaderon.his"}},    {"side", {"quaderon.his", "int1.xht"}},
    {"level-history", {"level.xht"}}, {"settings", {"QUADERON.INI"}},
    {"position", {"saved.xbp"}},      {"level", {"edited.xsb"}},
};

void PrintTo(const Kind& kind, std::ostream* out)
{
    *out << kind.Name;
}

pid_t StartWriter(const std::string& kind, const fs::path& folder, const std::vector<std::string>& args)
{
    std::vector<std::string> all{QUADERON_SAVE_WRITER, kind, folder.string()};
    all.insert(all.end(), args.begin(), args.end());
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (auto& arg : all)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        // Messages are read from a file, not a pipe, so a full pipe never stops the writer.
        std::freopen((folder.string() + "/../writer-output").c_str(), "w", stdout);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return child;
}

int Wait(pid_t child)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// Runs one save to its end; the exit status and what the game showed.
std::pair<int, std::string> RunWriter(const std::string& kind, const fs::path& folder,
                                      const std::vector<std::string>& args)
{
    const int status = Wait(StartWriter(kind, folder, args));
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(folder.parent_path() / "writer-output")};
}

std::vector<std::string> TemporaryFiles(const fs::path& folder, const Kind& kind)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        for (const auto& file : kind.Files)
            if (IsTemporaryFileFor(entry.path().filename().string(), file))
                found.push_back(entry.path().filename().string());
    return found;
}

class SaveSafetyTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override
    {
        for (const char* name : {"reference", "game"})
            fs::create_directory(root_ / name);
    }

    // The files after the first save (version 0) and after the second (version 1).
    std::vector<std::vector<std::string>> ReferenceVersions()
    {
        const fs::path folder = root_ / "reference";
        std::vector<std::vector<std::string>> versions;
        for (const char* version : {"0", "1"}) {
            const auto [status, messages] = RunWriter(GetParam().Name, folder, {"once", version});
            EXPECT_EQ(status, 0) << messages;
            std::vector<std::string> files;
            for (const auto& file : GetParam().Files)
                files.push_back(ReadAll(folder / file));
            versions.push_back(files);
        }
        EXPECT_NE(versions[0], versions[1]);
        return versions;
    }

    TempFolder temp_{"save-safety"};
    fs::path root_ = temp_.Path();
};

TEST_P(SaveSafetyTest, AWriterKilledAtAnyMomentLeavesAWholeVersion)
{
    const Kind& kind = GetParam();
    const auto versions = ReferenceVersions();
    const fs::path folder = root_ / "game";
    ASSERT_EQ(RunWriter(kind.Name, folder, {"once", "0"}).first, 0);

    // What a crash would leave at this moment: every file one of the two versions, whole.
    int looks = 0;
    const auto checkFiles = [&](const std::string& when) {
        ++looks;
        for (std::size_t i = 0; i < kind.Files.size(); ++i) {
            const std::string now = ReadAll(folder / kind.Files[i]);
            if (now != versions[0][i] && now != versions[1][i]) {
                ADD_FAILURE() << kind.Files[i] << " " << when << ": " << now.size() << " bytes";
                return false;
            }
        }
        return true;
    };

    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    constexpr int Kills = 20;
    int leftoversSeen = 0;
    const fs::path running = root_ / "writer-running";
    for (int round = 0; round < Kills; ++round) {
        fs::remove(running);
        const pid_t writer = StartWriter(kind.Name, folder, {"loop"});
        for (int waited = 0; !fs::exists(running) && waited < 10000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Until the kill the files are watched while the writer works on them.
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs(random));
        bool whole = true;
        while (whole && std::chrono::steady_clock::now() < killAt)
            whole = checkFiles("while saving");
        ::kill(writer, SIGKILL);
        Wait(writer);
        if (!whole || !checkFiles("after kill " + std::to_string(round)))
            break;
        leftoversSeen += TemporaryFiles(folder, kind).empty() ? 0 : 1;
    }

    // The next save clears what the killed writers left, and the file is whole again.
    ASSERT_EQ(RunWriter(kind.Name, folder, {"once", "1"}).first, 0);
    EXPECT_EQ(TemporaryFiles(folder, kind), std::vector<std::string>{})
        << leftoversSeen << " of the kills left some, " << looks << " looks";
    for (std::size_t i = 0; i < kind.Files.size(); ++i)
        EXPECT_EQ(ReadAll(folder / kind.Files[i]), versions[1][i]) << kind.Files[i];
}

TEST_P(SaveSafetyTest, AFullDiskShowsTheReasonAndKeepsTheOldFile)
{
    const Kind& kind = GetParam();
    const fs::path folder = root_ / "game";
    ASSERT_EQ(RunWriter(kind.Name, folder, {"once", "0"}).first, 0);
    std::vector<std::string> before;
    for (const auto& file : kind.Files)
        before.push_back(ReadAll(folder / file));
    const auto names = [&] {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(folder))
            all.push_back(entry.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    };
    const auto namesBefore = names();

    const auto [status, messages] = RunWriter(kind.Name, folder, {"full", "1"});
    EXPECT_EQ(status, 1);
    EXPECT_NE(messages.find("File too large"), std::string::npos) << messages;
    EXPECT_NE(messages.find(folder.string()), std::string::npos) << messages;
    for (std::size_t i = 0; i < kind.Files.size(); ++i)
        EXPECT_EQ(ReadAll(folder / kind.Files[i]), before[i]) << kind.Files[i];
    EXPECT_EQ(names(), namesBefore);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SaveSafetyTest, ::testing::ValuesIn(Kinds), [](const auto& info) {
    std::string name = info.param.Name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

} // namespace
} // namespace quaderon
