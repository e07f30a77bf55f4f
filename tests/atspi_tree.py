#!/usr/bin/python3
"""Reads the running Project1 window through AT-SPI, as a screen reader does: every page in turn, the
names of the boxes it shows, the two result labels, and the context menu of a price box."""
import subprocess
import sys
import time

import pyatspi
from atspi_common import application, press_tab, showing, wait_for, walk
from gi.repository import GLib

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what, flush=True)


def boxes(app):
    return [n for n in walk(app) if n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and showing(n)]


app = wait_for(application)
if app is None:
    print("FAIL: Project1 is not in the accessibility tree", flush=True)
    sys.exit(1)
tabs = wait_for(lambda: [n for n in walk(app) if n.getRole() == pyatspi.ROLE_PAGE_TAB])
check(tabs is not None and len(tabs) == 4, "the page control with its four pages")


def show_page(tab):
    """Shows the page as a screen reader's user does, and waits until it is shown."""
    press_tab(tab)
    wait_for(lambda: tab.getState().contains(pyatspi.STATE_SELECTED), 5)
    time.sleep(0.3)


names = {}
for page, tab in enumerate(tabs or []):
    show_page(tab)
    title = tab.name
    shown = boxes(app)
    check(len(shown) > 0, title + ": boxes are shown")
    for box in shown:
        check(box.name != "", title + ": a box without a name, text '" + box.queryText().getText(0, -1) + "'")
        check(box.name not in names, title + ": two boxes named " + box.name)
        names[box.name] = box
    if page == 0:
        result = next((n for n in walk(app) if n.name == "等待计算......"), None)
        check(result is not None and "单击复制" in result.description, "Label7 says a click copies it")
    if page == 3:
        result = next((n for n in walk(app) if n.name == "等待计算："), None)
        check(result is not None and "单击复制" in result.description, "lbl13 says a click copies it")

for expected in ["需要摆摊的物品单价：砖", "需要摆摊的物品单价：铜", "成功交易后你所获得：砖", "成功收购后你得支付：铜",
                 "如果是相同物品你将从中获得利润：砖", "制作20件装备所需时间（秒）", "工具个数（个）", "全部熟练度",
                 "材料⑴单价：银", "仙玉充值打折(如9.1折)", "100元能买多少金【以您所了解的金价】：砖"]:
    check(expected in names, "a box named " + expected)
check(len(names) == 36, "36 boxes with names, found %d" % len(names))

# The context menu of the stall page's brick box: Qt's own entries in Chinese, and no shortcut that the
# box's filter swallows.
if tabs:
    show_page(tabs[1])
brick = next((b for b in boxes(app) if b.name == "需要摆摊的物品单价：砖"), None)
check(brick is not None, "the brick box of the sale price is shown")
if brick is not None:
    x, y, w, h = brick.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    # A popup is no top-level window of the application's tree: a screen reader meets the menu through
    # the focus, which goes to its first entry on Down.
    focused = []

    def on_focus(event):
        if event.detail1 == 1:
            focused.append(event.source)

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "3"], check=True)
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "Down"], check=True)
    context = GLib.MainContext.default()

    def popup():
        while context.iteration(False):
            pass
        item = next((n for n in focused if n.getRole() == pyatspi.ROLE_MENU_ITEM), None)
        return item.parent if item is not None else None

    menu = wait_for(popup, 5)
    check(menu is not None, "the context menu opens")
    if menu is not None:
        entries = []
        for i in range(menu.childCount):
            entry = menu.getChildAtIndex(i)
            if entry.getRole() == pyatspi.ROLE_SEPARATOR:
                continue
            action = entry.queryAction()
            keys = " ".join(action.getKeyBinding(a) for a in range(action.nActions))
            entries.append((entry.name, keys))
        print("menu: " + " | ".join(name + " [" + keys + "]" for name, keys in entries), flush=True)
        check(any(name.startswith("粘贴") for name, _ in entries), "the menu pastes in Chinese")
        check(not any("Ctrl" in name + keys for name, keys in entries), "the menu names no shortcut")
        subprocess.run(["xdotool", "key", "Escape"], check=True)

sys.exit(1 if failures else 0)
