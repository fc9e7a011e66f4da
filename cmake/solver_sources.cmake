# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The solver's sources, relative to the checkout: the game builds them, and so does the level tool when it
# builds on its own.
set(QUADERON_SOLVER_SOURCES
    src/solver/corrals.cpp
    src/solver/feature_search.cpp
    src/solver/floor_parts.cpp
    src/solver/goal_macros.cpp
    src/solver/goals.cpp
    src/solver/matching_bound.cpp
    src/solver/move_search.cpp
    src/solver/packing_order.cpp
    src/solver/search.cpp
    src/solver/search_ground.cpp
    src/solver/solution_letters.cpp
    src/solver/solver.cpp
)
