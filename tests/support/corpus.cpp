// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/corpus.h"

#include "levels/level_text.h"
#include "support/file_util.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace quaderon::testing {

namespace fs = std::filesystem;

fs::path CorpusFolder()
{
    return QUADERON_CORPUS_DIR;
}

fs::path ExtraLevelsFolder()
{
    return QUADERON_EXTRA_LEVELS_DIR;
}

std::vector<CorpusCollection> CollectionsWithSolutions()
{
    std::vector<CorpusCollection> collections;
    for (const fs::path& folder : {CorpusFolder(), ExtraLevelsFolder()}) {
        if (folder.empty())
            continue;
        std::vector<CorpusCollection> found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            const std::string stem = name.size() > 4 ? name.substr(0, name.size() - 4) : "";
            const bool known = std::any_of(collections.begin(), collections.end(),
                                           [&stem](const CorpusCollection& c) { return c.Name == stem; });
            if (name.ends_with(".txt") && !name.ends_with(".solutions.txt") &&
                fs::exists(folder / (stem + ".solutions.txt")) && !known)
                found.push_back({stem, folder});
        }
        std::sort(found.begin(), found.end(),
                  [](const CorpusCollection& a, const CorpusCollection& b) { return a.Name < b.Name; });
        collections.insert(collections.end(), found.begin(), found.end());
    }
    return collections;
}

std::vector<CorpusSolution> ReadSolutions(const fs::path& file)
{
    std::vector<CorpusSolution> out;
    for (const auto& line : SplitLines(ReadAll(file))) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        out.push_back({std::stoi(line.substr(0, tab)), line.substr(tab + 1)});
    }
    return out;
}

namespace {

fs::path TestDataFile(const std::string& name)
{
    return fs::path(QUADERON_TEST_DATA_DIR) / name;
}

std::vector<std::vector<std::string>> ReadCorpusLevelRows()
{
    std::vector<std::vector<std::string>> levels;
    std::vector<fs::path> files;
    for (const fs::path& folder : {CorpusFolder(), ExtraLevelsFolder()}) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            auto name = entry.path().filename().string();
            if (entry.path().extension() == ".txt" && name.find(".solutions.") == std::string::npos)
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string line;
        std::vector<std::string> level;
        auto flush = [&] {
            if (!level.empty())
                levels.push_back(level);
            level.clear();
        };
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            bool boardLine = line.find('#') != std::string::npos &&
                             line.find_first_not_of(" #@+$*.-_") == std::string::npos;
            if (!boardLine) {
                flush();
                continue;
            }
            std::replace(line.begin(), line.end(), '-', ' ');
            std::replace(line.begin(), line.end(), '_', ' ');
            level.push_back(line);
        }
        flush();
    }
    return levels;
}

} // namespace

const std::vector<std::vector<std::string>>& CorpusLevelRows()
{
    static const auto levels = ReadCorpusLevelRows();
    return levels;
}

std::map<int, std::string> BuiltInSolutions()
{
    std::map<int, std::string> solutions;
    for (auto& solution : ReadSolutions(TestDataFile("builtin_solutions.txt")))
        solutions[solution.Level] = std::move(solution.Steps);
    return solutions;
}

std::string BuiltInSolution(int level)
{
    const auto solutions = BuiltInSolutions();
    const auto it = solutions.find(level);
    return it == solutions.end() ? std::string() : it->second;
}

} // namespace quaderon::testing
