"""What the accessibility-tree tests share: finding Project1 in the tree, walking it, waiting, and
pressing a page's tab through its accessible action, as a screen reader's user does."""
import time

import pyatspi


def wait_for(find, seconds=15.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    return None


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Project1":
            return app
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def press_tab(tab):
    action = tab.queryAction()
    action.doAction(next(i for i in range(action.nActions) if action.getName(i).lower() in ("press", "click")))
