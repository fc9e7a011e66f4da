// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves one kind of file the way the game does, for the tests that kill a writer or fill its disk.
//
//   save_writer KIND FOLDER once VERSION   one save of version 0 or 1
//   save_writer KIND FOLDER loop           versions 0 and 1 in turn until killed; FOLDER/../writer-running
//                                          appears after the first save
//   save_writer KIND FOLDER full VERSION   one save with room for only a few bytes
//
// KIND: history, side, level-history, settings, position, level. Exit status 0 when the save
// succeeded; the messages the game showed go to standard output, one a line.
#include "core/game.h"
#include "levels/builtin_levels.h"
#include "levels/history.h"
#include "levels/level_writer.h"
#include "records/positions.h"
#include "support/fake_frontend.h"
#include "ui/settings/ini_file.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using namespace quaderon;

constexpr const char* Today = "14.12.2026";
// Room for a few bytes only: the disk is as good as full.
constexpr rlim_t FullDiskBytes = 8;
// Large files keep the writer busy writing for a while, so kills land inside the writes too.
constexpr std::size_t PaddingBytes = 1u << 20;

// The two versions differ in length, so a file cut short or mixed from both is recognised.
std::string Solution(int version, bool longOne)
{
    std::string moves = version == 0 ? "uuLLrrDD" : "rrUUlldduu";
    if (longOne)
        while (moves.size() <= PaddingBytes)
            moves += version == 0 ? "lr" : "udlr";
    return moves;
}

void Improved(Game& game, int version, bool longOne)
{
    game.MoveHistory = Solution(version, longOne);
    game.MoveCount = static_cast<std::int32_t>(game.MoveHistory.size());
    game.PushCount = 2;
    game.BestMovesImproved = true;
    game.BestPushesImproved = true;
    game.HistoryUnchanged = 0;
}

bool Save(const std::string& kind, const fs::path& folder, int version, Game& game)
{
    if (kind == "history" || kind == "side") {
        Improved(game, version, kind == "side");
        return WriteBuiltinHistory(game, folder, 1, Today);
    }
    if (kind == "level-history") {
        Improved(game, version, true);
        return WriteLevelHistory(game, folder / "level.xht", Today);
    }
    if (kind == "settings") {
        IniFile ini;
        ini.Load(folder / "QUADERON.INI");
        ini.WriteInteger("Quaderon", "Sprache", version == 0 ? 0 : 1000);
        ini.WriteString("Quaderon", "PlayerName", version == 0 ? "Ana" : "Bernardo");
        ini.WriteString("Notes", "Padding", std::string(PaddingBytes, 'n'));
        std::string error;
        if (ini.Save(folder / "QUADERON.INI", &error))
            return true;
        game.Ui().ShowErrorBox(error);
        return false;
    }
    if (kind == "position") {
        game.MoveHistory = Solution(version, true);
        TPositionHeader header = FillPositionHeader(game);
        header.ElapsedDays = 0;
        return WritePosition(game, header, folder / "saved.xbp");
    }
    if (kind == "level") {
        std::string text = version == 0 ? "#####\r\n#@$.#\r\n#####\r\n" : "######\r\n#@ $.#\r\n######\r\n";
        text += "Title: Version " + std::to_string(version) + "\r\nComment:\r\n" +
                std::string(PaddingBytes, 'c') + "\r\nComment-End:\r\n";
        return WriteLevelFile(game, (folder / "edited.xsb").string(), text);
    }
    std::cerr << "unknown kind " << kind << "\n";
    std::exit(2);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::cerr << "usage: save_writer KIND FOLDER once|loop|full [VERSION]\n";
        return 2;
    }
    const std::string kind = argv[1];
    const fs::path folder = argv[2];
    const std::string mode = argv[3];
    const int version = argc > 4 ? std::atoi(argv[4]) : 0;

    testing::FakeFrontend ui;
    Game game{ui};
    game.ProgramFolder = folder.string();
    StartBuiltInLevel(game, 1);

    if (mode == "loop") {
        // Says when the saves have begun, so the killer can aim at them rather than at the start-up.
        for (int i = 0;; ++i) {
            Save(kind, folder, i % 2, game);
            if (i == 0)
                std::ofstream(folder.parent_path() / "writer-running") << "1";
        }
    }
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit unlimited = limit;
    if (mode == "full") {
        // A write beyond the limit fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        limit.rlim_cur = FullDiskBytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    const bool saved = Save(kind, folder, version, game);
    ::setrlimit(RLIMIT_FSIZE, &unlimited); // room again for the report
    for (const auto& message : ui.Messages)
        std::cout << message << "\n";
    return saved ? 0 : 1;
}
