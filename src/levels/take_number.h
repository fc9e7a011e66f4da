// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quaderon {

// Reads the leading decimal number of text and removes it with the one character after it.
// Returns 0 (and removes one character) when the text is empty or does not start with a digit.
std::int32_t TakeNumber(std::string& text);
std::int32_t TakeNumber(std::string_view& text);

// Reads up to 59 numbers from an order line into list, stopping at the first number read as 0.
// The list is cleared first, so the entry after the last number is 0.
void ParseOrderText(std::string_view text, std::array<std::int32_t, 60>& list);

} // namespace quaderon
