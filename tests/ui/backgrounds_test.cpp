#include "support/temp_folder.h"
#include "ui/window/backgrounds.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quaderon::testing {
namespace {

class BackgroundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = UniqueTempFolder("quaderon-bg");
        for (auto name : {"c.jpg", "a.jpg", "b.bmp", "notes.txt", "d.JPG"})
            std::ofstream(folder / name) << "x";
        std::filesystem::create_directories(folder / "e.jpg"); // a folder, not a picture
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    std::mt19937 random{7};
};

TEST_F(BackgroundsTest, PicturesAreSortedAndOnlyPictures)
{
    EXPECT_EQ(BackgroundPictures(folder), (std::vector<std::string>{"a.jpg", "b.bmp", "c.jpg", "d.JPG"}));
    EXPECT_TRUE(BackgroundPictures(folder / "missing").empty());
}

TEST_F(BackgroundsTest, NextAndPreviousWrapAndAMissingCurrentCountsAsTheFirst)
{
    EXPECT_EQ(ChooseBackground(folder / "d.JPG", BackgroundChoice::Next, random), folder / "a.jpg");
    EXPECT_EQ(ChooseBackground(folder / "a.jpg", BackgroundChoice::Previous, random), folder / "d.JPG");
    // The picture in use is gone: next gives the second of the list.
    EXPECT_EQ(ChooseBackground(folder / "gone.jpg", BackgroundChoice::Next, random), folder / "b.bmp");
    const auto picked = ChooseBackground(folder / "a.jpg", BackgroundChoice::Random, random);
    EXPECT_EQ(picked.parent_path(), folder);
    EXPECT_TRUE(std::filesystem::is_regular_file(picked));
    EXPECT_TRUE(ChooseBackground(folder / "missing" / "x.jpg", BackgroundChoice::Next, random).empty());
}

TEST(BackgroundFlags, ChoiceFollowsTheLowBits)
{
    EXPECT_EQ(ChoiceOfFlags(9), BackgroundChoice::Next);
    EXPECT_EQ(ChoiceOfFlags(26), BackgroundChoice::Previous);
    EXPECT_EQ(ChoiceOfFlags(28), BackgroundChoice::Random);
}

} // namespace
} // namespace quaderon::testing
