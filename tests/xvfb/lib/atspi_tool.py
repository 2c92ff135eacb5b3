#!/usr/bin/python3
"""Reads and drives the program through AT-SPI, as a screen reader does.

  atspi_tool.py wait APP              until APP's window is on the bus
  atspi_tool.py tree APP              the window's tree: role 'name' value='...' [states]
  atspi_tool.py dialog APP            the tree of the program's dialog
  atspi_tool.py value APP ROLE NAME   the value (text) of the first node of that role and name,
                                      in any window of the program
  atspi_tool.py states APP ROLE NAME  its states
  atspi_tool.py extents APP ROLE NAME its screen rectangle: x y width height
  atspi_tool.py action APP ROLE NAME ACTION   does the action (case does not matter)
  atspi_tool.py settext APP ROLE NAME TEXT    sets an editable text's contents
  atspi_tool.py events SECONDS        prints focus, name and state events for that long
"""
import sys
import time

import pyatspi
from gi.repository import GLib

# The states a reader announces; the others (sensitive, showing, ...) are their opposites.
SHOWN_STATES = [
    (pyatspi.STATE_FOCUSED, "focused"),
    (pyatspi.STATE_FOCUSABLE, "focusable"),
    (pyatspi.STATE_CHECKED, "checked"),
    (pyatspi.STATE_EXPANDABLE, "expandable"),
    (pyatspi.STATE_EXPANDED, "expanded"),
    (pyatspi.STATE_SELECTED, "selected"),
]


def states_of(node):
    s = node.getState()
    words = [w for st, w in SHOWN_STATES if s.contains(st)]
    if not s.contains(pyatspi.STATE_SENSITIVE):
        words.append("disabled")
    if not s.contains(pyatspi.STATE_SHOWING):
        words.append("invisible")
    return words


def value_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


def describe(node):
    line = "%s '%s'" % (node.getRoleName(), node.name)
    value = value_of(node)
    if value:
        line += " value='%s'" % value
    words = states_of(node)
    if words:
        line += " [%s]" % " ".join(words)
    return line


def windows(app_name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == app_name:
            return list(app)
    return []


def window(app_name):
    found = windows(app_name)
    return found[0] if found else None


def find(app_name, role, name):
    for top in windows(app_name):
        found = pyatspi.findDescendant(top, lambda n: n.getRoleName() == role and n.name == name)
        if found is not None:
            return found
    sys.exit("no %s '%s'" % (role, name))


def print_tree(node, depth):
    for child in node:
        print("  " * depth + describe(child))
        print_tree(child, depth + 1)


def watch_events(seconds):
    def show(event):
        source = event.source
        what = event.type
        if what.startswith("object:state-changed:"):
            what += "=%d" % event.detail1
        try:
            print("%s %s '%s'" % (what, source.getRoleName(), source.name), flush=True)
        except GLib.GError:
            print("%s (gone)" % what, flush=True)  # the object went before the event was read

    for kind in ("focus:", "object:state-changed:focused", "object:state-changed:expanded",
                 "object:state-changed:sensitive", "object:property-change:accessible-name"):
        pyatspi.Registry.registerEventListener(show, kind)
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    print("listening", flush=True)
    pyatspi.Registry.start()


def main(argv):
    cmd = argv[1]
    if cmd == "wait":
        for _ in range(300):
            if window(argv[2]) is not None:
                return
            time.sleep(0.1)
        sys.exit("%s did not appear on the accessibility bus" % argv[2])
    elif cmd == "tree":
        frame = window(argv[2])
        print(describe(frame))
        print_tree(frame, 1)
    elif cmd == "dialog":
        for top in windows(argv[2]):
            try:
                if top.getRoleName() == "dialog":
                    print(describe(top))
                    print_tree(top, 1)
            except GLib.GError:
                pass  # a dialog closing while it is read is gone
    elif cmd == "value":
        print(value_of(find(argv[2], argv[3], argv[4])) or "")
    elif cmd == "states":
        print(" ".join(states_of(find(argv[2], argv[3], argv[4]))))
    elif cmd == "extents":
        e = find(argv[2], argv[3], argv[4]).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(e.x, e.y, e.width, e.height)
    elif cmd == "action":
        action = find(argv[2], argv[3], argv[4]).queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        for i, name in enumerate(names):
            if name.lower() == argv[5].lower():
                action.doAction(i)
                return
        sys.exit("no action %s among %s" % (argv[5], names))
    elif cmd == "settext":
        find(argv[2], argv[3], argv[4]).queryEditableText().setTextContents(argv[5])
    elif cmd == "events":
        watch_events(float(argv[2]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
