// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The texts the generator writes: the level file, the solutions, the table and the summary of the sets.
#include "generator.hpp"

#include "search.hpp"

#include <algorithm>
#include <map>
#include <sstream>

namespace levelgen {

namespace {

std::string joinTags(char letter, const std::vector<int>& tags)
{
    std::string s(1, letter);
    for (int t : tags) {
        s.push_back(' ');
        s.append(std::to_string(t));
    }
    return s;
}

} // namespace

std::string levelFileText(const std::vector<Rated>& levels)
{
    std::string out;
    for (size_t i = 0; i < levels.size(); ++i) {
        const Rated& r = levels[i];
        out += i < 60 ? "; Quaderon " + std::to_string(i + 1) : "; Quaderon Plus " + std::to_string(i - 59);
        out += "\r\n";
        for (const auto& row : formatRows(r.level))
            out += row + "\r\n";
        if (r.level.tagged()) {
            const std::string b = joinTags('b', r.level.boxTags);
            const std::string g = joinTags('g', r.level.goalTags);
            out += r.goalLineFirst ? g + "\r\n" + b + "\r\n" : b + "\r\n" + g + "\r\n";
        }
    }
    out += ";\r\n";
    return out;
}

std::string solutionsText(const std::vector<Rated>& levels)
{
    std::string out;
    for (size_t i = 0; i < levels.size(); ++i)
        out += std::to_string(i + 1) + "\t" + levels[i].solution + "\n";
    return out;
}

std::string tableText(const std::vector<Rated>& levels)
{
    std::ostringstream os;
    os << "| Level | Label | Size | Boxes | Moves | Pushes | Fewest pushes proven | Search effort | Pushes "
          "without numbers |\n";
    os << "| ---: | --- | ---: | ---: | ---: | ---: | --- | ---: | ---: |\n";
    for (size_t i = 0; i < levels.size(); ++i) {
        const Rated& r = levels[i];
        const auto [w, h] = boardSize(r.level);
        os << "| " << i + 1 << " | "
           << (i < 60 ? "Quaderon " + std::to_string(i + 1) : "Quaderon Plus " + std::to_string(i - 59))
           << " | " << w << "x" << h << " | " << r.level.boxCount() << " | " << r.moves << " | " << r.pushes
           << " | " << (r.optimal ? "yes" : "no") << " | " << r.effort << " | "
           << (r.level.tagged() ? std::to_string(r.plainPushes) : "-") << " |\n";
    }
    return os.str();
}

std::string summaryText(const std::vector<Rated>& levels)
{
    std::ostringstream os;
    auto part = [&](const char* name, size_t a, size_t b) {
        if (b > levels.size())
            return;
        std::vector<int> boxes, pushes;
        for (size_t i = a; i < b; ++i) {
            boxes.push_back(levels[i].level.boxCount());
            pushes.push_back(levels[i].pushes);
        }
        auto stats = [&](std::vector<int> v) {
            std::sort(v.begin(), v.end());
            std::ostringstream s;
            s << "min " << v.front() << ", median " << v[v.size() / 2] << ", max " << v.back();
            return s.str();
        };
        std::map<int, int> hist;
        for (int x : boxes)
            ++hist[x];
        os << "- " << name << " (levels " << a + 1 << "-" << b << "): boxes " << stats(boxes) << "; pushes "
           << stats(pushes) << "\n  - levels by box count:";
        for (auto [k, v] : hist)
            os << " " << k << ":" << v;
        os << "\n  - pushes by tens of levels:";
        for (size_t i = a; i < b; i += 10) {
            int sum = 0, cnt = 0;
            for (size_t j = i; j < std::min(b, i + 10); ++j, ++cnt)
                sum += levels[j].pushes;
            os << " " << i + 1 << "-" << std::min(b, i + 10) << ": mean " << sum / cnt << ";";
        }
        os << "\n";
    };
    part("Standard set", 0, 60);
    part("Plus set", 60, 80);
    return os.str();
}

} // namespace levelgen
