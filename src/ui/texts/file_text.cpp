// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/texts/file_text.h"

#include "core/text_util.h"

namespace quaderon {

QString TextFromBytes(const std::string& bytes)
{
    // One rule for the whole program: the level reader shows titles the same way.
    return QString::fromStdString(ShownAsUtf8(bytes));
}

} // namespace quaderon
