// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A background picture: any bytes under a picture's name, checked for size before they are decoded.
#include "fuzz_input.h"
#include "ui/window/backgrounds.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quaderon;
    std::string_view bytes = fuzz::Bytes(data, size);
    // The first byte chooses the name: the readers go by content, the choice of pictures by name.
    const char* name = !bytes.empty() && (bytes.front() & 1) ? "picture.bmp" : "picture.jpg";
    if (!bytes.empty())
        bytes.remove_prefix(1);
    const auto file = fuzz::WorkFolder() / name;
    fuzz::PutFile(file, bytes);
    // Small limits keep every input quick: a header may promise a picture of any size.
    constexpr long long MaxPixels = 1 << 20;
    const PictureRead read = ReadBackgroundPicture(file.string(), 1u << 20, MaxPixels);
    if (!read.Picture.isNull() &&
        static_cast<long long>(read.Picture.width()) * read.Picture.height() > MaxPixels)
        __builtin_trap(); // a picture larger than the limit was decoded
    if (read.TooLarge && read.Size.empty())
        __builtin_trap();
    return 0;
}
