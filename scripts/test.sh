#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds everything into build/ and runs every test.
# A second configuration builds the model alone, without Qt, under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the model tests there too; clang-tidy then checks the model's
# sources. Last, every reader of outside files is fuzzed briefly (QUADERON_FUZZ_SECONDS each, 20 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh test

# Every C++ file in the house style (.clang-format); `clang-format -i FILE` puts one right.
git ls-files -z '*.cpp' '*.h' '*.hpp' | xargs -0 clang-format --dry-run -Werror
jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUADERON_TESTS=ON -DQUADERON_BENCH=ON \
      -DQUADERON_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

cmake -S . -B build-model-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUADERON_MODEL_ONLY=ON \
      -DQUADERON_SANITIZE=ON -DQUADERON_TESTS=ON -DQUADERON_BENCH=OFF -DQUADERON_TOOLS=OFF \
      -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build build-model-asan -j "$jobs"
(cd build-model-asan && ctest --output-on-failure -j "$jobs")

# The model's sources pass the checks of .clang-tidy.
./scripts/tidy.sh build-model-asan

fuzz/run-all.sh "${QUADERON_FUZZ_SECONDS:-20}"
