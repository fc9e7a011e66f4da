#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Gives every file of the repository that lacks one the project's SPDX header, in the file's comment style.

    tools/add_spdx_headers.py           add the header where it is missing, name each file changed
    tools/add_spdx_headers.py --check   only name the files without one; status 1 when there are any

Files are those git tracks (and new ones it would track). A header goes after a "#!" line or an XML
declaration. Files that .reuse/dep5 covers (binary files, data read byte by byte, imported texts) are
left alone. A file of a kind without a known comment style is named, and the status is 1.
"""

import os
import subprocess
import sys

# Split, so that tools reading this file take no header from these lines.
TAG_COPYRIGHT = "SPDX-" + "FileCopyrightText:"
TAG_LICENCE = "SPDX-" + "License-Identifier:"
COPYRIGHT = TAG_COPYRIGHT + " 2026 The Quaderon developers"
LICENCE = TAG_LICENCE + " GPL-3.0-or-later"

# Covered by .reuse/dep5 or by REUSE itself.
SKIP_PREFIXES = ("resources/", "docs/", "fuzz/seeds/", "fuzz/dict/", "tests/data/", "LICENSES/", ".reuse/")
SKIP_FILES = {"LICENSE", ".gitattributes", "dist/copyright", "dist/changelog.in"}

HASH_NAMES = {"CMakeLists.txt", ".gitignore", ".editorconfig", ".clang-format", "run"}
HASH_SUFFIXES = (".cmake", ".sh", ".py", ".yml", ".yaml", ".toml", ".desktop.in", ".desktop", ".cfg", ".ini")
SLASH_SUFFIXES = (".cpp", ".h", ".hpp", ".c", ".cc")
MARKUP_SUFFIXES = (".md", ".xml", ".html", ".svg", ".qrc", ".ui")
ROFF_SUFFIXES = (".1", ".6", ".roff")


def header_lines(path, first_line):
    name = os.path.basename(path)
    if path.endswith(SLASH_SUFFIXES):
        return ["// " + COPYRIGHT, "// " + LICENCE]
    if name in HASH_NAMES or path.endswith(HASH_SUFFIXES) or first_line.startswith("#!"):
        return ["# " + COPYRIGHT, "# " + LICENCE]
    if path.endswith(MARKUP_SUFFIXES):
        return ["<!-- " + COPYRIGHT + " -->", "<!-- " + LICENCE + " -->"]
    if path.endswith(ROFF_SUFFIXES):
        return ['.\\" ' + COPYRIGHT, '.\\" ' + LICENCE]
    return None


def tracked_files(root):
    out = subprocess.run(["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard", "-z"],
                         check=True, capture_output=True).stdout
    return [f for f in out.decode().split("\0") if f]


def main():
    check = "--check" in sys.argv[1:]
    root = subprocess.run(["git", "rev-parse", "--show-toplevel"], check=True, capture_output=True,
                          text=True).stdout.strip()
    missing, unknown = [], []
    for path in sorted(tracked_files(root)):
        if path in SKIP_FILES or path.startswith(SKIP_PREFIXES):
            continue
        full = os.path.join(root, path)
        if not os.path.isfile(full) or os.path.islink(full):
            continue
        with open(full, "rb") as f:
            data = f.read()
        if TAG_LICENCE.encode() in data[:2000]:
            continue
        text = data.decode("utf-8")
        newline = "\r\n" if "\r\n" in text.split("\n", 1)[0] + "\n" else "\n"
        lines = text.split(newline) if text else []
        first = lines[0] if lines else ""
        header = header_lines(path, first)
        if header is None:
            unknown.append(path)
            continue
        missing.append(path)
        if check:
            continue
        # After a "#!" line or an XML declaration; a blank line between header and content
        at = 1 if first.startswith("#!") or first.startswith("<?xml") else 0
        body = lines[at:]
        # (roff would print a blank line as an empty line)
        blank = body and body[0].strip() and not path.endswith(ROFF_SUFFIXES)
        block = header + ([""] if blank else [])
        new_lines = lines[:at] + block + body
        with open(full, "w", encoding="utf-8", newline="") as f:
            f.write(newline.join(new_lines))
    for path in missing:
        print(("no header: " if check else "header added: ") + path)
    for path in unknown:
        print("no comment style known, add the header or a .reuse/dep5 entry by hand: " + path)
    return 1 if unknown or (check and missing) else 0


if __name__ == "__main__":
    sys.exit(main())
