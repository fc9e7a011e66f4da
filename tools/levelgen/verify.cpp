// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "verify.hpp"

#include "search.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

namespace levelgen {

namespace {

bool isBoardChar(char c)
{
    return std::string_view(" .$*@+#").find(c) != std::string_view::npos;
}

// "b 3 1 2": the letter, then decimal numbers each after exactly one space.
bool parseTagLine(const std::string& line, std::vector<int>& tags)
{
    tags.clear();
    size_t i = 1;
    if (line.size() < 3)
        return false;
    while (i < line.size()) {
        if (line[i] != ' ' || i + 1 >= line.size() || !std::isdigit(static_cast<unsigned char>(line[i + 1])))
            return false;
        ++i;
        long v = 0;
        while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
            v = v * 10 + (line[i] - '0');
            if (v > 1000000)
                return false;
            ++i;
        }
        tags.push_back(static_cast<int>(v));
    }
    return true;
}

bool isPermutation(std::vector<int> v, size_t n)
{
    if (v.size() != n)
        return false;
    std::sort(v.begin(), v.end());
    for (size_t i = 0; i < n; ++i)
        if (v[i] != static_cast<int>(i + 1))
            return false;
    return true;
}

} // namespace

bool readWholeFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

std::vector<FileLevel> readLevelFile(const std::string& text, std::vector<std::string>& errors)
{
    std::vector<FileLevel> levels;
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0)
        errors.push_back("the text does not end with CR LF");
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n') {
                errors.push_back("line " + std::to_string(lines.size() + 1) + ": CR without LF");
                continue;
            }
            lines.push_back(text.substr(start, i - start));
            ++i;
            start = i + 1;
        } else if (text[i] == '\n') {
            errors.push_back("line " + std::to_string(lines.size() + 1) + ": LF without CR");
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.push_back(text.substr(start));

    std::vector<size_t> headers;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty())
            errors.push_back("line " + std::to_string(i + 1) + " is empty");
        else if (lines[i][0] == ';')
            headers.push_back(i);
    }
    if (headers.empty() || headers[0] != 0)
        errors.push_back("the first line is not a ';' header");
    if (lines.empty() || lines.back() != ";")
        errors.push_back("the last line is not ';' alone");
    if (headers.size() != 81)
        errors.push_back(std::to_string(headers.size()) + " lines begin with ';' instead of 81");

    for (size_t k = 0; k + 1 < headers.size(); ++k) {
        const std::string where = "level " + std::to_string(k + 1);
        FileLevel fl;
        std::vector<int> boxTags, goalTags;
        int bLines = 0, gLines = 0;
        bool tagSeen = false;
        for (size_t i = headers[k] + 1; i < headers[k + 1]; ++i) {
            const std::string& line = lines[i];
            if (line.empty())
                continue;
            if (line[0] == 'b' || line[0] == 'g') {
                std::vector<int>& into = line[0] == 'b' ? boxTags : goalTags;
                if (!parseTagLine(line, into))
                    errors.push_back(where + ": malformed tag line \"" + line + "\"");
                if (line[0] == 'b')
                    ++bLines;
                else {
                    ++gLines;
                    if (bLines == 0)
                        fl.goalLineFirst = true;
                }
                tagSeen = true;
                continue;
            }
            if (tagSeen)
                errors.push_back(where + ": a board row follows a tag line");
            if (!std::all_of(line.begin(), line.end(), isBoardChar))
                errors.push_back(where + ": row \"" + line + "\" has a character outside the board code");
            if (line.back() == ' ')
                errors.push_back(where + ": row with trailing blanks");
            if (line.find('#') == std::string::npos)
                errors.push_back(where + ": row without a wall");
            fl.rows.push_back(line);
        }
        std::string err;
        auto parsed = parseRows(fl.rows, err);
        if (!parsed) {
            errors.push_back(where + ": " + err);
            levels.push_back(fl);
            continue;
        }
        fl.level = std::move(*parsed);
        const bool plus = k >= 60;
        if (plus) {
            if (bLines != 1 || gLines != 1)
                errors.push_back(where + ": needs one 'b' and one 'g' line");
            const size_t n = fl.level.boxes.size();
            if (!isPermutation(boxTags, n) || !isPermutation(goalTags, n))
                errors.push_back(where + ": tag lines are not permutations of 1.." + std::to_string(n));
            else {
                fl.level.boxTags = boxTags;
                fl.level.goalTags = goalTags;
            }
        } else if (bLines || gLines) {
            errors.push_back(where + ": a standard level has tag lines");
        }
        levels.push_back(std::move(fl));
    }
    return levels;
}

int verifyFiles(const std::string& levelPath, const std::string& solutionPath, std::ostream& out)
{
    std::string text, solText;
    if (!readWholeFile(levelPath, text)) {
        out << "cannot read " << levelPath << "\n";
        return 1;
    }
    if (!readWholeFile(solutionPath, solText)) {
        out << "cannot read " << solutionPath << "\n";
        return 1;
    }
    std::vector<std::string> errors;
    const auto levels = readLevelFile(text, errors);

    std::map<std::string, size_t> keys;
    int minStd = 1000, maxStd = 0, minPlus = 1000, maxPlus = 0, goalFirst = 0;
    for (size_t k = 0; k < levels.size(); ++k) {
        const FileLevel& fl = levels[k];
        const Level& lv = fl.level;
        const std::string where = "level " + std::to_string(k + 1);
        if (lv.cells.empty())
            continue;
        const bool plus = k >= 60;
        const int maxW = plus ? 16 : 19, maxH = plus ? 15 : 17;
        const int w = lv.width - 2, h = lv.height - 2;
        if (w > maxW || h > maxH)
            errors.push_back(where + ": " + std::to_string(w) + "x" + std::to_string(h) + " exceeds " +
                             std::to_string(maxW) + "x" + std::to_string(maxH));
        const int n = lv.boxCount();
        const int goals = static_cast<int>(lv.goals().size());
        if (goals != n)
            errors.push_back(where + ": " + std::to_string(n) + " boxes but " + std::to_string(goals) +
                             " goals");
        if (plus) {
            minPlus = std::min(minPlus, n);
            maxPlus = std::max(maxPlus, n);
            if (n < 2 || n > 10)
                errors.push_back(where + ": " + std::to_string(n) + " boxes, outside 2..10");
        } else {
            minStd = std::min(minStd, n);
            maxStd = std::max(maxStd, n);
            if (n < 4 || n > 26)
                errors.push_back(where + ": " + std::to_string(n) + " boxes, outside 4..26");
        }
        goalFirst += fl.goalLineFirst;

        const auto area = pusherArea(lv);
        bool open = false;
        for (size_t i = 0; i < area.size(); ++i)
            open = open || (area[i] && lv.cells[i] == Cell::Outside);
        if (open)
            errors.push_back(where + ": the pusher can leave the walled area");
        for (int b : lv.boxes)
            if (!area[b])
                errors.push_back(where + ": a box lies outside the pusher's area");
        for (int g : lv.goals())
            if (!area[g])
                errors.push_back(where + ": a goal lies outside the pusher's area");
        int loose = 0;
        for (int r = 1; r + 1 < lv.height; ++r)
            for (int c = 1; c + 1 < lv.width; ++c) {
                if (lv.cells[r * lv.width + c] != Cell::Wall)
                    continue;
                bool touches = false;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc) {
                        const int q = (r + dr) * lv.width + c + dc;
                        touches = touches || (area[q] && lv.cells[q] == Cell::Floor);
                    }
                loose += !touches;
            }
        if (loose)
            errors.push_back(where + ": " + std::to_string(loose) + " walls touch no reachable square");
        const std::string key = canonicalKey(lv);
        const auto [it, fresh] = keys.emplace(key, k + 1);
        if (!fresh)
            errors.push_back(where + ": same layout as level " + std::to_string(it->second) +
                             " up to turning and mirroring");
    }
    if (levels.size() >= 80) {
        if (minStd != 4 || maxStd != 26)
            errors.push_back("standard box counts run " + std::to_string(minStd) + ".." +
                             std::to_string(maxStd) + ", not 4..26");
        if (minPlus != 2 || maxPlus != 10)
            errors.push_back("numbered box counts run " + std::to_string(minPlus) + ".." +
                             std::to_string(maxPlus) + ", not 2..10");
        if (goalFirst == 0)
            errors.push_back("no numbered level has its 'g' line first");
    }

    // Solutions: LF lines "<number><TAB><steps>", one per level in order.
    if (solText.find('\r') != std::string::npos)
        errors.push_back("the solutions file has CR characters");
    std::istringstream sol(solText);
    std::string line;
    size_t expected = 1;
    int replayed = 0;
    while (std::getline(sol, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || line.substr(0, tab) != std::to_string(expected)) {
            errors.push_back("solution line " + std::to_string(expected) + " is not \"" +
                             std::to_string(expected) + "<TAB><steps>\"");
            ++expected;
            continue;
        }
        if (expected <= levels.size() && !levels[expected - 1].level.cells.empty()) {
            const ReplayResult r = replay(levels[expected - 1].level, line.substr(tab + 1), true);
            if (!r.ok)
                errors.push_back("solution of level " + std::to_string(expected) + ": " + r.error);
            else
                ++replayed;
        }
        ++expected;
    }
    if (expected - 1 != levels.size() || levels.size() != 80)
        errors.push_back(std::to_string(expected - 1) + " solutions for " + std::to_string(levels.size()) +
                         " levels; 80 of each expected");

    for (const auto& e : errors)
        out << "error: " << e << "\n";
    out << levels.size() << " levels read, " << replayed << " solutions replayed to the solved position, "
        << errors.size() << " errors\n";
    return static_cast<int>(errors.size());
}

} // namespace levelgen
