#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs clang-tidy with the checks of .clang-tidy over the model's sources (the Qt-free layers), with the
# compile commands of a configured build folder (default build-model-asan, which the test command makes).
# Fails on the first finding; `clang-tidy -p BUILD FILE` shows one file's findings.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-model-asan}
if [ ! -f "$build/compile_commands.json" ]; then
    echo "no $build/compile_commands.json: configure $build with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON" >&2
    exit 2
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! run-clang-tidy -p "$build" -quiet -j "$(nproc 2>/dev/null || echo 2)" \
    "$PWD/src/(core|levels|records|solver)/" >"$log" 2>&1; then
    sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E 'error:|warning:' | sort -u >&2 || cat "$log" >&2
    echo "clang-tidy found the above in the model's sources" >&2
    exit 1
fi
echo "clang-tidy: no findings in the model's sources"
