# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the build into a fresh prefix and checks the result as a desktop would read it.
# In: BUILD_DIR, PREFIX, APP_ID, VERSION, DESKTOP_FILE_VALIDATE, APPSTREAMCLI.

function(fail)
    string(JOIN "" text ${ARGN})
    message(FATAL_ERROR "${text}")
endfunction()

# Runs a command; it must succeed and print nothing but what `allowed` matches (empty: nothing at all).
function(run_clean what allowed)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    set(rest "${out}")
    if(NOT allowed STREQUAL "")
        string(REGEX REPLACE "${allowed}" "" rest "${out}")
    endif()
    string(STRIP "${rest}" rest)
    if(NOT rc EQUAL 0 OR NOT rest STREQUAL "")
        fail("${what} failed (${rc}):\n${out}")
    endif()
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    fail("cmake --install failed:\n${out}")
endif()

set(desktop "${PREFIX}/share/applications/${APP_ID}.desktop")
set(metainfo "${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml")
foreach(f bin/quaderon
          share/applications/${APP_ID}.desktop
          share/icons/hicolor/256x256/apps/${APP_ID}.png
          share/icons/hicolor/scalable/apps/${APP_ID}.svg
          share/metainfo/${APP_ID}.metainfo.xml
          share/mime/packages/${APP_ID}.xml
          share/man/man6/quaderon.6.gz
          share/doc/quaderon/copyright)
    if(NOT EXISTS "${PREFIX}/${f}")
        fail("not installed: ${f}")
    endif()
endforeach()

# The icons are what their names promise.
file(READ "${PREFIX}/share/icons/hicolor/256x256/apps/${APP_ID}.png" png HEX LIMIT 24)
if(NOT png MATCHES "^89504e470d0a1a0a0000000d4948445200000100") # PNG signature, IHDR, width 256
    fail("the 256 px icon is no 256 pixel wide PNG: ${png}")
endif()
file(READ "${PREFIX}/share/icons/hicolor/scalable/apps/${APP_ID}.svg" svg)
if(NOT svg MATCHES "<svg[^>]*viewBox")
    fail("the scalable icon is no SVG document")
endif()

if(NOT DESKTOP_FILE_VALIDATE)
    fail("desktop-file-validate is missing (Debian package desktop-file-utils)")
endif()
if(NOT APPSTREAMCLI)
    fail("appstreamcli is missing (Debian package appstream)")
endif()
run_clean("desktop-file-validate" "" "${DESKTOP_FILE_VALIDATE}" "${desktop}")
# The reverse-DNS id uses the project's own example domain, which the validator cannot know.
# AppStream before 1.0 does not know the <developer> tag yet.
run_clean("appstreamcli validate"
          "I: ${APP_ID}:[0-9]+: (cid-maybe-not-rdns ${APP_ID}|unknown-tag developer)|✔ Validation was successful[^\n]*"
          "${APPSTREAMCLI}" validate --no-net --no-color "${metainfo}")

# The menu entry starts the installed program, by its full path (quoted: the prefix has a blank).
file(STRINGS "${desktop}" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=\"${PREFIX}/bin/quaderon\" %f")
    fail("the menu entry does not start the installed program: ${exec}")
endif()
file(STRINGS "${metainfo}" licence REGEX "<project_license>")
if(NOT licence MATCHES "<project_license>GPL-3.0-or-later</project_license>")
    fail("the AppStream data does not name the licence: ${licence}")
endif()
file(STRINGS "${metainfo}" release REGEX "<release ")
if(NOT release MATCHES "version=\"${VERSION}\"")
    fail("the AppStream release is not version ${VERSION}: ${release}")
endif()

# The installed program runs, here without a display.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                        "${PREFIX}/bin/quaderon" --version
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "Quaderon ${VERSION}\n")
    fail("the installed program does not answer --version (${rc}): ${out}${err}")
endif()

# Installed without DESTDIR, the MIME database of the prefix was brought up to date: the level types
# are known by their file names.
set(globs "${PREFIX}/share/mime/globs2")
if(NOT EXISTS "${globs}")
    fail("the MIME database of the prefix was not updated (update-mime-database, Debian package shared-mime-info)")
endif()
file(READ "${globs}" globs)
foreach(pattern "application/x-quaderon-level:\\*\\.xsb" "application/x-quaderon-collection:\\*\\.xsc"
                "application/x-quaderon-collection:\\*\\.sok")
    if(NOT globs MATCHES "${pattern}")
        fail("the MIME database does not know ${pattern}")
    endif()
endforeach()
message(STATUS "installed into ${PREFIX}: all checks passed")
file(REMOVE_RECURSE "${PREFIX}")
