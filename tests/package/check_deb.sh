#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package of a build folder into a temporary folder and checks it: its content list,
# the stripped program, the dependencies that dpkg-shlibdeps found, the menu entry, and lintian.
# Usage: check_deb.sh BUILD_DIR APP_ID VERSION. Exit 77 (skipped) when lintian or dpkg-shlibdeps is missing.
set -euo pipefail
build=$1
app=$2
version=$3

for tool in lintian:lintian dpkg-shlibdeps:dpkg-dev fakeroot:fakeroot; do
    if ! command -v "${tool%%:*}" >/dev/null; then
        echo "SKIPPED: ${tool%%:*} is not installed (Debian package ${tool#*:}; scripts/setup.sh test installs it)"
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quaderon-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack -G DEB"
fi
deb=("$work"/quaderon_"$version"_*.deb)
[ -f "${deb[0]}" ] || fail "no quaderon_${version}_*.deb in $(ls "$work")"
deb=${deb[0]}
echo "built $(basename "$deb") ($(stat -c %s "$deb") bytes)"

# What a desktop and a distribution need, all under /usr.
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/content"
for f in ./usr/games/quaderon \
    "./usr/share/applications/$app.desktop" \
    "./usr/share/icons/hicolor/256x256/apps/$app.png" \
    "./usr/share/icons/hicolor/scalable/apps/$app.svg" \
    "./usr/share/metainfo/$app.metainfo.xml" \
    "./usr/share/mime/packages/$app.xml" \
    ./usr/share/man/man6/quaderon.6.gz \
    ./usr/share/doc/quaderon/copyright \
    ./usr/share/doc/quaderon/changelog.gz; do
    grep -qxF "$f" "$work/content" || fail "the package lacks $f"
done
if grep -v '^\./usr/' "$work/content" | grep -v '^\./$' | grep -q .; then
    fail "files outside /usr: $(grep -v '^\./usr/' "$work/content" | grep -v '^\./$' | tr '\n' ' ')"
fi

# Owned by root, the program stripped and where Debian wants a game, the menu entry naming it there.
if dpkg-deb -c "$deb" | awk '{print $2}' | grep -qv '^root/root$'; then
    fail "files not owned by root/root"
fi
dpkg-deb -x "$deb" "$work/root"
if readelf -S "$work/root/usr/games/quaderon" | grep -qE '\.symtab|\.debug_'; then
    fail "usr/games/quaderon is not stripped"
fi
[ ! -e "$work/root/usr/bin" ] || fail "usr/bin is in the package: $(ls -A "$work/root/usr/bin")"
grep -qxF 'Exec="/usr/games/quaderon" %f' "$work/root/usr/share/applications/$app.desktop" ||
    fail "the menu entry does not start /usr/games/quaderon: $(grep '^Exec=' "$work/root/usr/share/applications/$app.desktop")"
# It runs: the version, without a display.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/root/usr/games/quaderon" --version) ||
    fail "the packed program does not run"
[ "$out" = "Quaderon $version" ] || fail "the packed program says: $out"
zcat "$work/root/usr/share/doc/quaderon/changelog.gz" | head -1 | grep -qF "quaderon ($version)" ||
    fail "the change log is not of version $version"

# The libraries come from dpkg-shlibdeps, the plugins and fonts from the list of our own.
depends=$(dpkg-deb -f "$deb" Depends)
for d in libc6 libqt6core6 libqt6widgets6 libasound2 libpulse0 libfluidsynth libcurl libqt6svg6 fonts-dejavu-core; do
    grep -q "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"

# lintian: no error; warnings and notes are shown.
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || {
    cat "$work/lintian.log" >&2
    fail "lintian reports errors"
}
cat "$work/lintian.log"
echo "package checked: $(wc -l <"$work/content") entries, lintian without error"
