// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// QUADERON.INI: the profile reader and every setting read from it.
#include "core/game.h"
#include "core/null_frontend.h"
#include "fuzz_input.h"
#include "ui/settings/ini_file.h"
#include "ui/settings/settings.h"
#include "ui/texts/string_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quaderon;
    IniFile ini;
    ini.Parse(fuzz::Bytes(data, size));

    NullFrontend ui;
    Game game{ui};
    Settings settings;
    Texts texts;
    SettingsEnvironment env{fuzz::WorkFolder(), "de_DE.UTF-8"};
    SettingsHost host;
    ReadSettings(game, settings, texts, ini, true, env, host);
    StoreSettings(game, settings, texts, ini);

    // What was written reads back the same.
    IniFile again;
    again.Parse(ini.Text());
    if (again.Text() != ini.Text())
        __builtin_trap();
    return 0;
}
