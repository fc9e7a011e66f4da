// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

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
        for (auto name : {"c.jpg", "a.jpg", "b.bmp", "notes.txt", "d.JPG"})
            std::ofstream(folder / name) << "x";
        std::filesystem::create_directories(folder / "e.jpg"); // a folder, not a picture
    }
    TempFolder temp{"quaderon-bg"};
    std::filesystem::path folder = temp.Path();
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

// A picture too large for a background is refused before it is read whole or decoded, with its size.
TEST_F(BackgroundsTest, PicturesOverTheLimitsAreRefusedBeforeTheyAreDecoded)
{
    const auto save = [this](const char* name, const QImage& image) {
        const std::string path = (folder / name).string();
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
        return path;
    };
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::blue);
    const std::string png = save("small.png", small);
    const std::string bmp = save("small.bmp", small);

    PictureRead read = ReadBackgroundPicture(png);
    EXPECT_FALSE(read.TooLarge);
    EXPECT_EQ(read.Picture.size(), QSize(40, 30));

    // Over the byte limit: not read at all.
    read = ReadBackgroundPicture(bmp, 1024);
    EXPECT_TRUE(read.TooLarge);
    EXPECT_TRUE(read.Picture.isNull());
    EXPECT_NE(read.Size.find(" KB (max. 1 KB)"), std::string::npos) << read.Size;

    // Within the byte limit, but its header promises more pixels than allowed: not decoded.
    read = ReadBackgroundPicture(png, 1u << 20, 40 * 29);
    EXPECT_TRUE(read.TooLarge);
    EXPECT_TRUE(read.Picture.isNull());
    EXPECT_EQ(read.Size, "40 x 30");

    // What is no picture, or no file, is no background either, and not too large.
    for (const auto& path : {(folder / "notes.txt").string(), (folder / "e.jpg").string()}) {
        read = ReadBackgroundPicture(path);
        EXPECT_FALSE(read.TooLarge) << path;
        EXPECT_TRUE(read.Picture.isNull()) << path;
    }
}

} // namespace
} // namespace quaderon::testing
