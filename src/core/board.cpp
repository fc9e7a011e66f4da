// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/board.h"

namespace quaderon {

SizeLimits LimitsForSizeMode(int sizeMode, const BoardShape& shape)
{
    if (!shape.Classic())
        return {shape.Cols - 1, shape.Rows - 1};
    if (sizeMode == 0)
        return {32, 24};
    return {18, 16};
}

} // namespace quaderon
