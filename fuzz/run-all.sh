#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds every fuzz target with clang and runs each for SECONDS (default 60) on its seeds and dictionary.
# New inputs go to a corpus folder under build-fuzz/ that later runs start from; a crash, a sanitizer
# report or a leak ends that target's run and makes the script fail after the others have run.
#   fuzz/run-all.sh [SECONDS] [target ...]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=${QUADERON_FUZZ_BUILD:-build-fuzz}
jobs=$(nproc 2>/dev/null || echo 2)

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUADERON_FUZZ=ON \
    -DQUADERON_BENCH=OFF -DQUADERON_TOOLS=OFF >/dev/null || exit 1

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(level_text clipboard history level_history position browser folder_scan settings string_table
             hand_over level_file web_link mail picture)
fi
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}" || exit 1

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1
export QT_QPA_PLATFORM=offscreen
failed=()
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    artifacts="$build/artifacts/$target/"
    mkdir -p "$corpus" "$artifacts"
    log="$build/fuzz_$target.log"
    echo "== fuzz_$target: $seconds s"
    # Each run gets its own temporary folder: the file readers write their input there. In memory when
    # possible, as the history target saves what it repairs.
    work=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
    TMPDIR=$work "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -rss_limit_mb=4096 -dict="fuzz/dict/$target.dict" -artifact_prefix="$artifacts" \
        "$corpus" "fuzz/seeds/$target" >"$log" 2>&1
    status=$?
    rm -rf "$work"
    grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1
    if [ $status -ne 0 ]; then
        failed+=("$target")
        grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$log" | head -5
    fi
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzzing found faults in: ${failed[*]} (see $build/fuzz_<target>.log and $build/artifacts/)" >&2
    exit 1
fi
echo "fuzzing: no faults"
