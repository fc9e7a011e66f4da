# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by the target `uninstall`: removes the files of the last install and then the desktop's caches
# learn that they are gone. In: MANIFEST.
if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "Nothing to remove: ${MANIFEST} is missing (run cmake --install first)")
endif()
file(STRINGS "${MANIFEST}" files)
set(datadir "")
foreach(f IN LISTS files)
    if(EXISTS "${f}" OR IS_SYMLINK "${f}")
        message(STATUS "Removing ${f}")
        file(REMOVE "${f}")
    endif()
    if(f MATCHES "^(.*)/applications/[^/]*\\.desktop$")
        set(datadir "${CMAKE_MATCH_1}")
    endif()
endforeach()
if(datadir)
    set(DATADIR "${datadir}")
    include("${CMAKE_CURRENT_LIST_DIR}/update_desktop_caches.cmake")
endif()
