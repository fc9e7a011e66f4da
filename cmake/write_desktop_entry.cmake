# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Run while installing: writes the desktop entry with the full path of the installed program.
# In: DESKTOP_IN, DESKTOP_OUT, BINDIR (relative to the install prefix, or absolute).
set(bindir "${BINDIR}")
if(NOT IS_ABSOLUTE "${bindir}")
    set(bindir "${CMAKE_INSTALL_PREFIX}/${bindir}")
endif()
set(exec "${bindir}/quaderon")
# Inside a quoted argument of Exec, these four take a backslash (the backslash first, so that the
# added ones stay single)...
foreach(special [[\]] [["]] [[`]] [[$]])
    string(REPLACE "${special}" "\\${special}" exec "${exec}")
endforeach()
# ...then the whole value is a desktop entry string, where a backslash is written twice and a percent
# sign would start a field code.
string(REPLACE [[\]] [[\\]] exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(QUADERON_EXEC "\"${exec}\"")
configure_file("${DESKTOP_IN}" "${DESKTOP_OUT}" @ONLY)
