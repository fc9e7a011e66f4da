#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages that are missing: `setup.sh play` what building and playing need,
# `setup.sh test` that and what the tests and benchmarks need.
# As root it runs apt-get itself; otherwise it prints the exact command and fails.
set -euo pipefail

play_packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6
    libgl-dev libjpeg62-turbo
    fonts-liberation fonts-dejavu-core
    libfluidsynth-dev timgm6mb-soundfont libasound2-dev libpulse-dev
    libcurl4-openssl-dev
)
test_packages=(
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    desktop-file-utils appstream shared-mime-info
    reuse lintian dpkg-dev
    python3-aiosmtpd openssl
    clang libclang-rt-dev clang-format clang-tidy
    xvfb openbox xdotool wmctrl x11-utils
    at-spi2-core python3-pyatspi dbus-daemon dbus-bin
)

case "${1:-play}" in
    play) packages=("${play_packages[@]}") ;;
    test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
    *)
        echo "usage: $0 [play|test]" >&2
        exit 2
        ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing Debian packages. Please run:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
