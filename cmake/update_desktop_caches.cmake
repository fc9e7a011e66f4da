# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Run while installing straight onto this machine (no DESTDIR, as a package build uses): the desktop
# learns of the new file types and menu entry at once. Missing tools or failures change nothing else.
# In: DATADIR (relative to the install prefix, or absolute).
if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
endif()
set(datadir "${DATADIR}")
if(NOT IS_ABSOLUTE "${datadir}")
    set(datadir "${CMAKE_INSTALL_PREFIX}/${datadir}")
endif()
find_program(UPDATE_MIME_DATABASE update-mime-database)
find_program(UPDATE_DESKTOP_DATABASE update-desktop-database)
if(UPDATE_MIME_DATABASE)
    execute_process(COMMAND "${UPDATE_MIME_DATABASE}" "${datadir}/mime" OUTPUT_QUIET ERROR_QUIET)
endif()
if(UPDATE_DESKTOP_DATABASE)
    execute_process(COMMAND "${UPDATE_DESKTOP_DATABASE}" "${datadir}/applications" OUTPUT_QUIET ERROR_QUIET)
endif()
