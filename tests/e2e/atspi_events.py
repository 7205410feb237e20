"""Prints the focus events a screen reader hears from one application over AT-SPI.

    atspi_events.py APP_NAME SECONDS

Listens for SECONDS and prints one line per object that gains the focus in APP_NAME,
tab-separated, as soon as it comes: role, name, index in its parent, the parent's child count,
the parent's name, and "selected" when the object is selected. Prints "listening" on standard
error once it listens. Needs Debian's python3-pyatspi (run it with /usr/bin/python3).
"""

import sys

import pyatspi
from gi.repository import GLib


def one_line(text):
    return (text or "").replace("\t", " ").replace("\n", " ")


def on_focus(event):
    if not event.detail1:
        return
    node = event.source
    try:
        if node.getApplication().name != sys.argv[1]:
            return
        parent = node.parent
        states = node.getState()
        fields = [
            node.getRoleName(),
            one_line(node.name),
            str(node.getIndexInParent()),
            str(parent.childCount if parent is not None else -1),
            one_line(parent.name if parent is not None else ""),
            "selected" if states.contains(pyatspi.STATE_SELECTED) else "",
        ]
    except Exception as error:  # the object went away before it was read
        print(f"atspi_events: {error!r}", file=sys.stderr)
        return
    print("\t".join(fields), flush=True)


def main():
    seconds = float(sys.argv[2])
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    print("listening", file=sys.stderr, flush=True)
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
