# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by CPack after it installed into its staging folder, before it packs: in a Debian package a game's
# program lives in /usr/games, and the menu entry names it there.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(NOT EXISTS "${root}/usr/bin/quaderon")
    message(FATAL_ERROR "no usr/bin/quaderon in ${root}")
endif()
file(MAKE_DIRECTORY "${root}/usr/games")
file(RENAME "${root}/usr/bin/quaderon" "${root}/usr/games/quaderon")
file(GLOB rest "${root}/usr/bin/*")
if(NOT rest)
    file(REMOVE_RECURSE "${root}/usr/bin")
endif()
file(GLOB desktop "${root}/usr/share/applications/*.desktop")
foreach(entry IN LISTS desktop)
    file(READ "${entry}" text)
    string(REPLACE "Exec=\"/usr/bin/quaderon\"" "Exec=\"/usr/games/quaderon\"" text "${text}")
    file(WRITE "${entry}" "${text}")
endforeach()
