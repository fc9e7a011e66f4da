// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/collection_memory.h"

#include "levels/history.h"
#include "levels/level_parser.h"
#include "records/level_browser.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quaderon::testing {
namespace {

namespace fs = std::filesystem;

class CollectionMemoryTest : public ::testing::Test {
protected:
    TempFolder temp{"quaderon-memory"};
    fs::path folder = temp.Path();
};

TEST_F(CollectionMemoryTest, TheLastLevelOfEachFileTheMostRecentFirst)
{
    EXPECT_EQ(RememberedCollectionLevel(folder, "/a.xsc", 1), 0); // no index yet
    ASSERT_TRUE(RememberCollection(folder, {3, 1, "/a.xsc"}));
    ASSERT_TRUE(RememberCollection(folder, {7, 0xFFFFFFFFFFFFFFFFull, "/levels/b c.txt"}));
    ASSERT_TRUE(RememberCollection(folder, {4, 1, "/a.xsc"})); // the same file again: one entry, first
    const auto entries = ReadCollectionMemory(folder);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Path, "/a.xsc");
    EXPECT_EQ(entries[0].Level, 4);
    EXPECT_EQ(entries[1].Path, "/levels/b c.txt");
    EXPECT_EQ(entries[1].Hash, 0xFFFFFFFFFFFFFFFFull);

    EXPECT_EQ(RememberedCollectionLevel(folder, "/a.xsc", 1), 4);
    EXPECT_EQ(RememberedCollectionLevel(folder, "/a.xsc", 2), 0); // the text changed since
    EXPECT_EQ(RememberedCollectionLevel(folder, "/A.xsc", 1), 0); // names are compared as written

    // What cannot stand in the index is refused and changes nothing.
    EXPECT_FALSE(RememberCollection(folder, {2, 1, "/new\nline.xsc"}));
    EXPECT_FALSE(RememberCollection(folder, {0, 1, "/z.xsc"}));
    EXPECT_FALSE(RememberCollection({}, {2, 1, "/z.xsc"}));
    EXPECT_EQ(ReadCollectionMemory(folder).size(), 2u);
}

TEST_F(CollectionMemoryTest, TheIndexKeepsTheMostRecentAndSkipsBrokenLines)
{
    for (int i = 1; i <= static_cast<int>(CollectionMemoryEntries) + 5; ++i)
        ASSERT_TRUE(RememberCollection(folder, {i, 9, "/c" + std::to_string(i) + ".xsc"}));
    auto entries = ReadCollectionMemory(folder);
    ASSERT_EQ(entries.size(), CollectionMemoryEntries);
    EXPECT_EQ(entries.front().Path, "/c105.xsc");
    EXPECT_EQ(RememberedCollectionLevel(folder, "/c5.xsc", 9), 0); // dropped as the oldest

    std::ofstream(folder / CollectionMemoryFileName, std::ios::binary | std::ios::trunc)
        << "2\t1f\t/good.xsc\r\n"
           "x\t1f\t/bad-level.xsc\r\n"
           "2\tzz\t/bad-hash.xsc\r\n"
           "-1\t1f\t/negative.xsc\r\n"
           "3\t1f\t\r\n"
           "just words\r\n"
           "5\t2a\t/also good.txt";
    entries = ReadCollectionMemory(folder);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Path, "/good.xsc");
    EXPECT_EQ(entries[1].Level, 5);
    EXPECT_EQ(entries[1].Hash, 0x2Au);
}

TEST_F(CollectionMemoryTest, ProgressCountsTheLevelsSolvedAndTheLevelItOpensAt)
{
    const fs::path levels = folder / "levels";
    fs::create_directories(levels / "sol_ann");
    const std::string text = "; 1\r\n#####\r\n#@$.#\r\n#####\r\n\r\n; 2\r\n#####\r\n#@$.#\r\n#####\r\n\r\n"
                             "; 3\r\n#####\r\n#@$.#\r\n#####\r\n";
    std::ofstream(levels / "Trio.xsc", std::ios::binary) << text;
    std::ofstream(levels / "one.xsc", std::ios::binary) << "#####\r\n#@$.#\r\n#####\r\n";
    for (const char* history : {"trio.2.xht", "Trio.3.xht", "Trio.4.xht", "Trio.xht"})
        std::ofstream(levels / "sol_ann" / history) << "x\r\n";
    std::ofstream(levels / "sol_ann" / "Trio.3.xht") << "lrud\r\n";

    const std::string path = (levels / "Trio.xsc").string();
    CollectionProgress progress = CollectionProgressOf(path, (levels / "sol_ann").string(), folder);
    EXPECT_EQ(progress.Levels, 3);
    EXPECT_EQ(progress.Solved, 2); // levels 2 and 3; there is no level 4, and Trio.xht is no level's
    EXPECT_EQ(progress.Opens, 1);
    EXPECT_EQ(progress.OpensHistory, levels / "sol_ann" / "Trio.1.xht");

    ASSERT_TRUE(RememberCollection(
        folder, {3,
                 CollectionTextHash({"; 1", "#####", "#@$.#", "#####", "", "; 2", "#####", "#@$.#", "#####",
                                     "", "; 3", "#####", "#@$.#", "#####"}),
                 path}));
    progress = CollectionProgressOf(path, (levels / "sol_ann").string(), folder);
    EXPECT_EQ(progress.Opens, 3);
    EXPECT_EQ(progress.OpensHistory, levels / "sol_ann" / "Trio.3.xht");

    // Levels solved while the folder could not be written have their histories in the mirror.
    const fs::path mirror = MirrorFolder(folder, levels) / "sol_ann";
    fs::create_directories(mirror);
    std::ofstream(mirror / "Trio.1.xht") << "r\r\n";
    progress = CollectionProgressOf(path, (levels / "sol_ann").string(), folder);
    EXPECT_EQ(progress.Solved, 3);
    EXPECT_EQ(progress.OpensHistory, levels / "sol_ann" / "Trio.3.xht")
        << "the history beside the level first";
    ASSERT_TRUE(
        RememberCollection(folder, {1, progress.Levels ? CollectionTextHash(SplitLines(text)) : 0, path}));
    EXPECT_EQ(CollectionProgressOf(path, (levels / "sol_ann").string(), folder).OpensHistory,
              mirror / "Trio.1.xht");

    // A file of one level, or none at all, is no collection here.
    EXPECT_EQ(CollectionProgressOf((levels / "one.xsc").string(), levels.string(), folder).Levels, 0);
    EXPECT_EQ(CollectionProgressOf((levels / "gone.xsc").string(), levels.string(), folder).Levels, 0);
}

} // namespace
} // namespace quaderon::testing
