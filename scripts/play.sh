#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds the game into build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh play
# Tests and benchmarks need packages that playing does not.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUADERON_TESTS=OFF -DQUADERON_BENCH=OFF >/dev/null
cmake --build build --target quaderon
exec ./build/quaderon "$@"
