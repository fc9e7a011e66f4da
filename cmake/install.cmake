# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the game as a desktop application: the program, a menu entry, icons, AppStream metadata,
# the level file types, the manual page and the licence. `cmake --install build --prefix ~/.local --strip`
# installs for one user; the target `uninstall` removes what the last install put in.
include(GNUInstallDirs)

set(QUADERON_APP_ID example.quaderon.Quaderon)
set(QUADERON_DIST ${CMAKE_SOURCE_DIR}/dist)
set(QUADERON_DESKTOP_FILE ${CMAKE_BINARY_DIR}/dist/${QUADERON_APP_ID}.desktop)

install(TARGETS quaderon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The menu entry starts the program by its full path, so an install below ~/.local works without a PATH
# that names it. The prefix is known only when installing (cmake --install --prefix), so the entry is
# written then.
install(CODE "
    set(DESKTOP_IN \"${QUADERON_DIST}/${QUADERON_APP_ID}.desktop.in\")
    set(DESKTOP_OUT \"${QUADERON_DESKTOP_FILE}\")
    set(BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    include(\"${CMAKE_SOURCE_DIR}/cmake/write_desktop_entry.cmake\")
")
install(FILES ${QUADERON_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/images/quaderon.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        RENAME ${QUADERON_APP_ID}.png)
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/quaderon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QUADERON_APP_ID}.svg)
install(FILES ${QUADERON_DIST}/${QUADERON_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QUADERON_DIST}/${QUADERON_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${QUADERON_APP_ID}.xml)

# The manual page and the change log compressed as Debian wants them (gzip -9n: no name, no time stamp),
# and the licence with them.
find_program(QUADERON_GZIP gzip REQUIRED)
configure_file(${QUADERON_DIST}/changelog.in ${CMAKE_BINARY_DIR}/dist/changelog @ONLY)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/dist/quaderon.6.gz ${CMAKE_BINARY_DIR}/dist/changelog.gz
    COMMAND ${QUADERON_GZIP} -9nc ${QUADERON_DIST}/quaderon.6 > ${CMAKE_BINARY_DIR}/dist/quaderon.6.gz
    COMMAND ${QUADERON_GZIP} -9nc ${CMAKE_BINARY_DIR}/dist/changelog > ${CMAKE_BINARY_DIR}/dist/changelog.gz
    DEPENDS ${QUADERON_DIST}/quaderon.6 ${CMAKE_BINARY_DIR}/dist/changelog
    VERBATIM)
add_custom_target(quaderon_dist_files ALL
                  DEPENDS ${CMAKE_BINARY_DIR}/dist/quaderon.6.gz ${CMAKE_BINARY_DIR}/dist/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/dist/quaderon.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
set(QUADERON_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quaderon)
install(FILES ${QUADERON_DIST}/copyright ${CMAKE_BINARY_DIR}/dist/changelog.gz DESTINATION ${QUADERON_DOC_DIR})

install(CODE "
    set(DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    include(\"${CMAKE_SOURCE_DIR}/cmake/update_desktop_caches.cmake\")
")

# Removes every file the last install wrote (CMake lists them in install_manifest.txt).
add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
            -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
    COMMENT "Removing the installed files"
    VERBATIM)

include(${CMAKE_SOURCE_DIR}/cmake/package.cmake)
