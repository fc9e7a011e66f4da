// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <string>

namespace quaderon {

// Bytes of a file or of a name as text: UTF-8 when they are, else Windows-1252.
QString TextFromBytes(const std::string& bytes);

} // namespace quaderon
