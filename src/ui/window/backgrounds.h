#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace quaderon {

enum class BackgroundChoice { Next, Previous, Random };

// The pictures of a folder that can serve as background: "*.jpg" and then "*.bmp", sorted.
std::vector<std::string> BackgroundPictures(const std::filesystem::path& folder);

// The picture to show instead of `current` (a full path): the next or previous one of its folder,
// wrapping round, or one at random. Empty when the folder holds no picture.
std::filesystem::path ChooseBackground(const std::filesystem::path& current, BackgroundChoice choice,
                                       std::mt19937& random);

// The choice the change flags ask for (bit 0 next, bit 1 previous, bit 2 random).
BackgroundChoice ChoiceOfFlags(int flags);

} // namespace quaderon
