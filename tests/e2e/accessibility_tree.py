# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Reads the game's accessibility tree over AT-SPI, as a screen reader does.

  accessibility_tree.py check PID TITLE    every shown control of the window called TITLE (or, if there
                                           is none, the first whose name starts so) has a name
  accessibility_tree.py focus PID ROLE     waits until an object of ROLE (e.g. canvas) has the focus
  accessibility_tree.py selected PID TITLE TEXT
                                           waits until the table of the window TITLE has its row
                                           starting with the cell TEXT selected, and that row alone
  accessibility_tree.py text PID TITLE TEXT
                                           the text of the window TITLE holds TEXT and reads as plain
                                           lines (no frame marks between table cells)
  accessibility_tree.py describe PID       prints the board's description
  accessibility_tree.py wait-description PID TEXT
                                           waits until the board's description starts with TEXT

Waits poll for up to QUADERON_A11Y_WAIT seconds (default 60): a loaded machine is slow, never wrong.
Exit status 0 when the check holds, 1 with the reasons on stderr otherwise, 77 without pyatspi.
"""

import os
import sys
import time

try:
    import pyatspi
    from gi.repository import Atspi
except ImportError:
    print("SKIP: python3-pyatspi is not installed (scripts/setup.sh test installs it)", file=sys.stderr)
    sys.exit(77)

WAIT = float(os.environ.get("QUADERON_A11Y_WAIT", "60"))

# Objects a player operates: each needs a name a screen reader can say.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_TABLE,
    pyatspi.ROLE_TREE,
    pyatspi.ROLE_TREE_TABLE,
    pyatspi.ROLE_LIST,
    pyatspi.ROLE_COLUMN_HEADER,
    pyatspi.ROLE_TABLE_COLUMN_HEADER,
    pyatspi.ROLE_CANVAS,
}
# What a list or table holds is its content: an empty cell is an empty score, not a missing name.
CONTENT_ROLES = {pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TREE_ITEM}
# The parts of a combo box are read through the combo box.
COMPOSITE_ROLES = {pyatspi.ROLE_COMBO_BOX}


def fresh(obj):
    """The object with nothing remembered from an earlier look."""
    try:
        obj.clear_cache()
    except Exception:
        pass
    return obj


def game(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                app.set_cache_mask(Atspi.Cache.NONE)
                return fresh(app)
        except Exception:
            continue
    return None


def children(obj):
    try:
        return [child for child in fresh(obj) if child is not None]
    except Exception:
        return []


def states(obj):
    try:
        return fresh(obj).getState()
    except Exception:
        return None


def walk(obj, depth=0, inside=None):
    """Every object under obj with the role of the nearest composite above it."""
    yield obj, inside
    if depth > 30:
        return
    try:
        role = obj.getRole()
    except Exception:
        return
    below = role if role in COMPOSITE_ROLES else inside
    for child in children(obj):
        yield from walk(child, depth + 1, below)


def poll(what, seconds=WAIT):
    end = time.monotonic() + seconds
    while True:
        result = what()
        if result or time.monotonic() > end:
            return result
        time.sleep(0.2)


def window(pid, title):
    def find():
        app = game(pid)
        if app is None:
            return None
        shown = []
        for top in children(app):
            state = states(top)
            try:
                name = top.name or ""
            except Exception:
                continue
            if state is not None and state.contains(pyatspi.STATE_SHOWING):
                shown.append((name, top))
        # The help is called "Quaderon 3", the main window "Quaderon 3 [player] - Level ...".
        for name, top in shown:
            if name == title:
                return top
        for name, top in shown:
            if name.startswith(title):
                return top
        return None

    return poll(find)


def describe_object(obj):
    try:
        return "%s %r" % (obj.getRoleName(), obj.name)
    except Exception:
        return "(gone)"


def check(pid, title):
    top = window(pid, title)
    if top is None:
        names = [describe_object(t) for t in children(game(pid))] if game(pid) else []
        fail("no shown window named %r; the game has %s" % (title, names or "no windows"))
    unnamed = []
    controls = 0
    for obj, inside in walk(top):
        state = states(obj)
        if state is None or not state.contains(pyatspi.STATE_SHOWING):
            continue
        try:
            role = obj.getRole()
            name = (obj.name or "").strip()
        except Exception:
            continue
        if inside in COMPOSITE_ROLES or role in CONTENT_ROLES:
            continue
        if role in CONTROL_ROLES or state.contains(pyatspi.STATE_FOCUSABLE):
            controls += 1
            if not name:
                unnamed.append(obj.getRoleName())
    if controls == 0:
        fail("the window %r shows no controls at all" % title)
    if unnamed:
        fail("%d of %d controls in %r have no name: %s" % (len(unnamed), controls, title, ", ".join(unnamed)))
    print("%s: %d controls, all named" % (title, controls))


def selected_row(pid, title):
    """The first cells of the selected rows of the window's table, as a screen reader hears them."""
    top = window(pid, title)
    if top is None:
        return None
    for obj, _ in walk(top):
        try:
            if obj.getRole() != pyatspi.ROLE_TABLE:
                continue
            table = obj.queryTable()
            return [table.getAccessibleAt(row, 0).name for row in table.getSelectedRows()]
        except Exception:
            continue
    return None


def selected(pid, title, text):
    rows = poll(lambda: (lambda r: r if r == [text] else None)(selected_row(pid, title)))
    if rows is None:
        fail("the table of %r has not the row %r selected, but %r" % (title, text, selected_row(pid, title)))
    print("%s: row %r selected" % (title, text))


def plain_text(pid, title, wanted):
    top = window(pid, title)
    if top is None:
        fail("no shown window named %r" % title)
    for obj, _ in walk(top):
        try:
            content = obj.queryText()
            read = content.getText(0, content.characterCount)
        except Exception:
            continue
        if wanted not in read:
            continue
        marks = [hex(ord(c)) for c in set(read) if c in "\ufdd0\ufdd1"]
        if marks:
            fail("the text of %r holds the frame marks %s" % (title, ", ".join(marks)))
        print("%s: %d characters of plain text" % (title, len(read)))
        return
    fail("no text of %r holds %r" % (title, wanted))


def focused(pid):
    app = game(pid)
    if app is None:
        return None
    for obj, _ in walk(app):
        state = states(obj)
        if state is not None and state.contains(pyatspi.STATE_FOCUSED):
            # The focused object of a shown window, not a hidden one left behind.
            if state.contains(pyatspi.STATE_SHOWING):
                return obj
    return None


def focus(pid, role_name):
    obj = poll(lambda: (lambda o: o if o is not None and o.getRoleName() == role_name else None)(focused(pid)))
    if obj is None:
        fail("no %s has the focus; the focus is on %s" % (role_name, describe_object(focused(pid))))
    print("the focus is on the %s %r" % (role_name, obj.name))


def board(pid):
    app = game(pid)
    if app is None:
        return None
    for obj, _ in walk(app):
        try:
            if obj.getRole() == pyatspi.ROLE_CANVAS:
                return fresh(obj)
        except Exception:
            continue
    return None


def description(pid):
    obj = board(pid)
    try:
        return None if obj is None else fresh(obj).description or ""
    except Exception:
        return None


def wait_description(pid, text):
    seen = poll(lambda: (lambda d: d if d is not None and d.startswith(text) else None)(description(pid)))
    if seen is None:
        fail("the board's description does not start with %r: %r" % (text, description(pid)))
    print(seen)


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    command, pid = argv[1], int(argv[2])
    if poll(lambda: game(pid)) is None:
        fail("the game (process %d) does not show up on the accessibility bus" % pid)
    if command == "check" and len(argv) == 4:
        check(pid, argv[3])
    elif command == "focus" and len(argv) == 4:
        focus(pid, argv[3])
    elif command == "selected" and len(argv) == 5:
        selected(pid, argv[3], argv[4])
    elif command == "text" and len(argv) == 5:
        plain_text(pid, argv[3], argv[4])
    elif command == "describe":
        text = poll(lambda: description(pid))
        if not text:
            fail("the game shows no board with a description")
        print(text)
    elif command == "wait-description" and len(argv) == 4:
        wait_description(pid, argv[3])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
