// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace quaderon::testing {

// The public collections in the repository (tests/data/levels, see its SOURCES.md).
std::filesystem::path CorpusFolder();
// The folder of more collections that QUADERON_EXTRA_LEVELS names; empty when there is none.
std::filesystem::path ExtraLevelsFolder();

// A collection with known solutions: `<Name>.txt` and `<Name>.solutions.txt` in its folder.
struct CorpusCollection {
    std::string Name;
    std::filesystem::path Folder;
    std::filesystem::path Levels() const { return Folder / (Name + ".txt"); }
    std::filesystem::path Solutions() const { return Folder / (Name + ".solutions.txt"); }
    friend void PrintTo(const CorpusCollection& c, std::ostream* out) { *out << c.Name; }
};

// Every `<name>.txt` with a `<name>.solutions.txt` beside it, the repository's first, each folder's by
// name; a collection of the extra folder whose name the repository already has is left out.
std::vector<CorpusCollection> CollectionsWithSolutions();

struct CorpusSolution {
    int Level;
    std::string Steps;
};

// A solutions file as it stands: one line per level, its number, a tab and the steps.
std::vector<CorpusSolution> ReadSolutions(const std::filesystem::path& file);

// Every level of every collection file of both folders (solutions files left out), in the order of the
// file names, as text rows; '-' and '_' are floor.
const std::vector<std::vector<std::string>>& CorpusLevelRows();

// The stored solutions of the built-in levels (tests/data/builtin_solutions.txt), by level number.
std::map<int, std::string> BuiltInSolutions();
// The stored solution of one built-in level; empty when there is none.
std::string BuiltInSolution(int level);

} // namespace quaderon::testing
