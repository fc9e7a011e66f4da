#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Every file of the source tree says under which licence it is (REUSE). Usage: reuse_lint.sh SOURCE_DIR.
# Exit 77 (skipped) when reuse is missing.
set -euo pipefail
if ! command -v reuse >/dev/null; then
    echo "SKIPPED: reuse is not installed (Debian package reuse; scripts/setup.sh test installs it)"
    exit 77
fi
reuse --root "$1" lint
