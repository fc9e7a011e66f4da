// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Small helpers the level browser's files share: file names between Qt and the model, and the places list.
#include "ui/texts/file_text.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace quaderon::browser {

inline QString FromPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

inline std::string ToPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

inline std::string JoinFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

inline QString Joined(const std::vector<std::string>& lines)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& line : lines)
        list << TextFromBytes(line);
    return list.join('\n');
}

// The places a user keeps files, for the place list: home, the usual folders under it that exist, the
// root, and mounted volumes.
inline QStringList Places()
{
    QStringList places{QDir::homePath()};
    for (auto location : {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
                          QStandardPaths::DownloadLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        if (!path.isEmpty() && QFileInfo(path).isDir() && !places.contains(path))
            places << path;
    }
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (volume.isValid() && volume.isReady() && root != "/" &&
            (root.startsWith("/media/") || root.startsWith("/mnt/") || root.startsWith("/run/media/")) &&
            !places.contains(root))
            places << root;
    }
    places << "/";
    return places;
}

inline bool Under(const QString& path, const QString& place)
{
    return place == "/" || path == place || path.startsWith(place + "/");
}

} // namespace quaderon::browser
