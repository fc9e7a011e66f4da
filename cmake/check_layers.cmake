# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when a folder of the program includes a layer above its own, or when the model includes Qt.
#   cmake -DSOURCE_DIR=<checkout>/src -P check_layers.cmake
# The layers, lowest first. The model (core < solver < levels < records) is standard C++ only; the renderer
# (view) and the Qt shell (ui/...) build on it, each shell folder only on the ones before it.
# The solver sits above core because the game's dead-square marks and deadlock warnings (core/assistance)
# use the puzzle analysis in core/deadlock.h, which the solver builds on too. It sees the puzzle, never the
# game: of core/ it includes only the puzzle analysis and the step rule, so it builds without the rest of
# core (the level tool compiles it on its own).
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "check_layers: SOURCE_DIR not given")
endif()

set(layers core solver levels records view ui/texts ui/settings ui/audio ui/platform ui/dialogs ui/window)
set(model_layers core solver levels records)
set(solver_sees_of_core core/deadlock.h core/step_rule.h)
set(violations "")
set(above "${layers}")
foreach(layer IN LISTS layers)
    list(REMOVE_AT above 0) # the layers above this one
    file(GLOB_RECURSE files LIST_DIRECTORIES false "${SOURCE_DIR}/${layer}/*")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" target "${line}")
            set(bad "")
            if(layer IN_LIST model_layers AND target MATCHES "^Qt|^Q[A-Z]")
                set(bad "Qt header in the model")
            endif()
            if(target MATCHES "^app/")
                set(bad "app/ is gone")
            endif()
            if(layer IN_LIST model_layers AND target MATCHES "^ui/")
                set(bad "ui/ is above ${layer}/")
            endif()
            if(layer STREQUAL "solver" AND target MATCHES "^core/" AND NOT target IN_LIST solver_sees_of_core)
                set(bad "the solver includes of core/ only the puzzle analysis and the step rule")
            endif()
            foreach(name IN LISTS above)
                if(target MATCHES "^${name}/")
                    set(bad "${name}/ is above ${layer}/")
                endif()
            endforeach()
            if(bad)
                file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
                list(APPEND violations "  src/${rel}: #include ${target} (${bad})")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n" text)
    message(FATAL_ERROR "An include runs up a layer:\n${text}")
endif()
