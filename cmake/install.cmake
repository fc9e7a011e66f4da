# Installs the game as a desktop application: the program, a menu entry, icons, AppStream metadata,
# the level file types and the manual page. `cmake --install build --prefix ~/.local` installs for one user.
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
install(FILES ${QUADERON_DIST}/quaderon.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

install(CODE "
    set(DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    include(\"${CMAKE_SOURCE_DIR}/cmake/update_desktop_caches.cmake\")
")
