"""Prints what a screen reader finds of one application over AT-SPI.

    atspi_tree.py APP_NAME [TIMEOUT_SECONDS]

Waits until the application is on the accessibility bus with a window that holds controls, then
prints one line per window and per control directly inside it, tab-separated:
depth (0 for the window, 1 for a control), role, name, description, and the text it holds where
it has a text interface and is not one to type into (a combo box's value). Exits 1 if it does not
appear in time. Needs Debian's python3-pyatspi (run it with /usr/bin/python3).
"""

import sys
import time

import pyatspi


def find_app(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def one_line(text):
    return (text or "").replace("\t", " ").replace("\n", " ")


def held_text(node):
    if node.getRole() == pyatspi.ROLE_TEXT:
        return ""
    try:
        text = node.queryText()
    except NotImplementedError:
        return ""
    return text.getText(0, -1)


def describe(depth, node):
    return "\t".join([str(depth), node.getRoleName(), one_line(node.name), one_line(node.description),
                      one_line(held_text(node))])


def snapshot(app):
    lines = []
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is None:
            continue
        lines.append(describe(0, window))
        for j in range(window.childCount):
            control = window.getChildAtIndex(j)
            if control is not None:
                lines.append(describe(1, control))
    return lines


def main():
    name = sys.argv[1]
    limit = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
    deadline = time.monotonic() + limit
    lines = []
    while time.monotonic() < deadline:
        try:
            app = find_app(name)
            lines = snapshot(app) if app is not None else []
        except Exception as error:  # the tree changes while the window comes up
            print(f"atspi_tree: retrying after {error!r}", file=sys.stderr)
            lines = []
        if any(line.startswith("1\t") for line in lines):
            print("\n".join(lines))
            return 0
        time.sleep(0.2)
    print(f"atspi_tree: no application '{name}' with controls within {limit:g} s", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
