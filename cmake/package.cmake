# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A Debian package of the install: `cpack -G DEB` in the build folder writes quaderon_<version>_<arch>.deb.
# The libraries it needs come from dpkg-shlibdeps (Debian package dpkg-dev); the program is stripped and,
# as Debian wants it for a game, in /usr/games.
set(CPACK_PACKAGE_NAME quaderon)
set(CPACK_PACKAGE_VENDOR "The Quaderon developers")
set(CPACK_PACKAGE_CONTACT "The Quaderon developers <developers@quaderon.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.quaderon.example/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "box-pushing puzzle game")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_layout.cmake)
# Installed with DESTDIR into the prefix /usr, so the menu entry names /usr/bin/quaderon.
set(CPACK_SET_DESTDIR ON)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the SVG picture plugin, the fonts without
# which no text is drawn, the synthesizer (opened when the music first plays), the sound server's and
# ALSA's libraries (opened with the first sound) and libcurl (opened for the first mail). The General MIDI
# SoundFont is only for the music.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6svg6, fonts-dejavu-core, fonts-liberation, libfluidsynth3, libasound2, libpulse0, libcurl4 | libcurl3-gnutls")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont | fluid-soundfont-gm | musescore-general-soundfont")
# The first line of the package's description is the summary above; CPack indents these lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Walk the pusher round the walls of a warehouse and push every box onto a
goal. A box can be pushed but never pulled, so every push needs thought.

The game has 80 levels of its own in two sets, the second with numbered
boxes and goals, and plays levels and collections in the common plain-text
level format from files, the clipboard or dropped on the window. Undo, redo
and bookmarks, walking and pushing by mouse, records and replays per player,
saved positions, a level editor, hints and a solver; texts in German,
English and Spanish.")

include(CPack)
