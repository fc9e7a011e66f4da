// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/take_number.h"

#include <algorithm>
#include <limits>

namespace quaderon {

std::int32_t TakeNumber(std::string_view& text)
{
    std::size_t digits = 0;
    std::int64_t value = 0;
    constexpr std::int64_t maxValue = std::numeric_limits<std::int32_t>::max();
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        // A run of digits too long for 32 bits reads as the largest value instead of wrapping.
        value = std::min(value * 10 + (text[digits] - '0'), maxValue);
        ++digits;
    }
    // The digits and one separator go; without digits, one character goes.
    text.remove_prefix(std::min(text.size(), digits + 1));
    return static_cast<std::int32_t>(value);
}

std::int32_t TakeNumber(std::string& text)
{
    std::string_view rest = text;
    const std::int32_t value = TakeNumber(rest);
    text.erase(0, text.size() - rest.size());
    return value;
}

void ParseOrderText(std::string_view text, std::array<std::int32_t, 60>& list)
{
    list.fill(0);
    for (std::size_t i = 0; i < list.size() - 1; ++i) {
        std::int32_t number = TakeNumber(text);
        if (number == 0)
            break;
        list[i] = number;
    }
}

} // namespace quaderon
