#!/usr/bin/env bash
# Installs what is missing, builds everything into build/ and runs every test.
# A second configuration builds the model alone, without Qt, under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the model tests there too.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh test
jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUADERON_TESTS=ON -DQUADERON_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

cmake -S . -B build-model-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUADERON_MODEL_ONLY=ON \
      -DQUADERON_SANITIZE=ON -DQUADERON_TESTS=ON -DQUADERON_BENCH=OFF -DQUADERON_TOOLS=OFF >/dev/null
cmake --build build-model-asan -j "$jobs"
(cd build-model-asan && ctest --output-on-failure -j "$jobs")
