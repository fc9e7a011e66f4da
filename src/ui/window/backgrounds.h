// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>

#include <cstdint>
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

// Pictures larger than these are refused before they are read or decoded.
constexpr std::uintmax_t MaxPictureFileBytes = 64u * 1024u * 1024u;
constexpr long long MaxPicturePixels = 64ll * 1024 * 1024;

// A background picture as read.
struct PictureRead {
    QImage Picture; // null when the file could not be read or decoded, or is too large
    bool TooLarge = false;
    std::string Size; // of a picture too large: "192 MB (max. 64 MB)" or "20000 x 20000"
};
// Reads and decodes a background picture: a regular file only, its size checked before it is read and
// the picture's dimensions (from its header) before it is decoded.
PictureRead ReadBackgroundPicture(const std::string& path, std::uintmax_t maxBytes = MaxPictureFileBytes,
                                  long long maxPixels = MaxPicturePixels);

// The choice the change flags ask for (bit 0 next, bit 1 previous, bit 2 random).
BackgroundChoice ChoiceOfFlags(int flags);

} // namespace quaderon
