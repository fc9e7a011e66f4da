// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/window/backgrounds.h"

#include "core/file_io.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <system_error>

namespace quaderon {

namespace {

bool HasExtension(const std::filesystem::path& path, const char* extension)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == extension;
}

} // namespace

std::vector<std::string> BackgroundPictures(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const char* extension : {".jpg", ".bmp"}) {
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (it->is_regular_file(error) && HasExtension(it->path(), extension))
                names.push_back(it->path().filename().string());
        }
        error.clear();
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::filesystem::path ChooseBackground(const std::filesystem::path& current, BackgroundChoice choice,
                                       std::mt19937& random)
{
    const std::filesystem::path folder = current.parent_path();
    const std::vector<std::string> names = BackgroundPictures(folder);
    if (names.empty())
        return {};
    const auto found = std::find(names.begin(), names.end(), current.filename().string());
    const int count = static_cast<int>(names.size());
    int position = found == names.end() ? 0 : static_cast<int>(found - names.begin());
    switch (choice) {
    case BackgroundChoice::Next: position = (position + 1) % count; break;
    case BackgroundChoice::Previous: position = (position + count - 1) % count; break;
    case BackgroundChoice::Random: position = std::uniform_int_distribution<int>(0, count - 1)(random); break;
    }
    return folder / names[static_cast<std::size_t>(position)];
}

BackgroundChoice ChoiceOfFlags(int flags)
{
    if (flags & 2)
        return BackgroundChoice::Previous;
    if (flags & 4)
        return BackgroundChoice::Random;
    return BackgroundChoice::Next;
}

namespace {

std::string SizeText(std::uintmax_t bytes)
{
    constexpr std::uintmax_t Megabyte = 1u << 20;
    return bytes >= Megabyte ? std::to_string(bytes / Megabyte) + " MB"
                             : std::to_string((bytes + 1023) / 1024) + " KB";
}

} // namespace

PictureRead ReadBackgroundPicture(const std::string& path, std::uintmax_t maxBytes, long long maxPixels)
{
    PictureRead result;
    RegularFile file;
    if (file.Open(path) != RegularFile::Status::Open)
        return result;
    if (file.Size() > maxBytes) {
        result.TooLarge = true;
        result.Size = SizeText(file.Size()) + " (max. " + SizeText(maxBytes) + ")";
        return result;
    }
    std::string bytes;
    if (!file.ReadAll(bytes, maxBytes))
        return result;
    QByteArray data = QByteArray::fromStdString(bytes);
    bytes.clear();
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size(); // from the header, before anything is decoded
    if (size.isValid() && static_cast<long long>(size.width()) * size.height() > maxPixels) {
        result.TooLarge = true;
        result.Size = std::to_string(size.width()) + " x " + std::to_string(size.height());
        return result;
    }
    // A format that names no size in its header is held to the same limit by the reader.
    QImageReader::setAllocationLimit(static_cast<int>(std::min<long long>(maxPixels * 4 >> 20, 1 << 30)) + 1);
    QImage picture = reader.read();
    // A header that named no size, or another one than the picture has.
    if (static_cast<long long>(picture.width()) * picture.height() > maxPixels) {
        result.TooLarge = true;
        result.Size = std::to_string(picture.width()) + " x " + std::to_string(picture.height());
        return result;
    }
    result.Picture = std::move(picture);
    return result;
}

} // namespace quaderon
