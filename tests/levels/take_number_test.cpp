// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/take_number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quaderon {
namespace {

struct TakeCase {
    std::string Text;
    std::int32_t Value;
    std::string Rest;
};

TEST(TakeNumberTest, ReadsLeadingDigitsAndOneSeparator)
{
    const TakeCase cases[] = {
        {"123 45", 123, "45"},
        {"200/80", 200, "80"},
        {"7", 7, ""},
        {"007x9", 7, "9"},
        {"12  3", 12, " 3"}, // only one separator goes
        {"0 5", 0, "5"},     // a zero is read like any number
        {"", 0, ""},
        {"abc", 0, "bc"},   // no digit: one character goes
        {":1 2", 0, "1 2"}, // the colon of "boxorder: 1 2" stops the list
        {"-4", 0, "4"},
        {"99999999999 1", 2147483647, "1"}, // too long for 32 bits: the largest value, no wrap
        {std::string(500, '9'), 2147483647, ""},
    };
    for (const auto& c : cases) {
        std::string text = c.Text;
        EXPECT_EQ(TakeNumber(text), c.Value) << "text: " << c.Text;
        EXPECT_EQ(text, c.Rest) << "text: " << c.Text;
    }
}

std::vector<std::int32_t> Leading(const std::array<std::int32_t, 60>& list)
{
    std::vector<std::int32_t> out;
    for (auto v : list) {
        if (v == 0)
            break;
        out.push_back(v);
    }
    return out;
}

TEST(TakeNumberTest, OrderTextFillsListUntilFirstZero)
{
    struct Case {
        std::string Text;
        std::vector<std::int32_t> Expected;
    };
    const Case cases[] = {
        {"3 1 2", {3, 1, 2}},   {"3 1 2 ", {3, 1, 2}},
        {"1 2 0 4", {1, 2}},    {"1  2", {1}}, // a double blank reads as a 0
        {": 1 2", {}},          {"", {}},
        {"5 70 1", {5, 70, 1}}, // large numbers are kept here; tag assignment clears them
    };
    for (const auto& c : cases) {
        std::array<std::int32_t, 60> list;
        list.fill(99); // leftovers of the previous level must go
        ParseOrderText(c.Text, list);
        EXPECT_EQ(Leading(list), c.Expected) << "text: " << c.Text;
        EXPECT_EQ(list[c.Expected.size()], 0) << "text: " << c.Text;
    }
}

TEST(TakeNumberTest, OrderTextStoresAtMost59Numbers)
{
    std::string text;
    for (int i = 1; i <= 70; ++i)
        text += std::to_string(i) + " ";
    std::array<std::int32_t, 60> list{};
    ParseOrderText(text, list);
    EXPECT_EQ(list[58], 59);
    EXPECT_EQ(list[59], 0); // the last entry always ends the list
}

} // namespace
} // namespace quaderon
