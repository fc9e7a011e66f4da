// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QUrl>

#include <string>
#include <string_view>

namespace quaderon {

// File names are bytes; not all of them are valid UTF-8. These carry them through QString without loss:
// a byte that is not part of a valid UTF-8 character becomes one of the unpaired surrogates U+DC80 to
// U+DCFF and turns back into that byte.
QString FileNameToQString(std::string_view bytes);
std::string QStringToFileName(const QString& text);

// The bytes of a local file URL's path, percent escapes decoded as bytes.
std::string LocalFileOfUrl(const QUrl& url);

} // namespace quaderon
