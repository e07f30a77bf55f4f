#!/usr/bin/python3
"""Project1 in a Wayland session, read through AT-SPI. As a Wayland client (no X display) its clicker
page shows the note that the hot keys cannot work there. With an X display beside the Wayland one
(CALC_X_DISPLAY set: XWayland in a Wayland session) it opens X11, where the hot keys and the clicks work:
its window is on the X display, PageUp pressed there captures, and the page shows the note on what
XWayland leaves out."""
import os
import subprocess
import sys

import pyatspi
from atspi_common import application, press_tab, showing, wait_for, walk

UNAVAILABLE = "注意：当前桌面不支持全局热键与模拟按键（需要X11或Windows），本页自动制造不可用。"
XWAYLAND = "Wayland：热键(含Delete)只在游戏或本窗口在前台时有效；否则键1丢失而点击照常；指针看似不动。"
x_display = os.environ.get("CALC_X_DISPLAY")


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def on_x(*command):
    return subprocess.run(["xdotool", *command], env=dict(os.environ, DISPLAY=x_display),
                          capture_output=True, text=True, check=False)


app = wait_for(application, 60)
if app is None:
    fail("Project1 did not start")
tabs = wait_for(lambda: [n for n in walk(app) if n.getRole() == pyatspi.ROLE_PAGE_TAB], 20)
clicker = next((t for t in tabs or [] if t.name == "前台自动练生活技能"), None)
if clicker is None:
    fail("no clicker page")
press_tab(clicker)
expected, other = (XWAYLAND, UNAVAILABLE) if x_display else (UNAVAILABLE, XWAYLAND)
note = wait_for(lambda: next((n for n in walk(app) if n.name == expected and showing(n)), None), 10)
if note is None:
    fail("the clicker page does not show its note " + expected)
if any(n.name == other for n in walk(app)):
    fail("the clicker page also shows " + other)
print("shown: " + note.name, flush=True)
if x_display:
    if not wait_for(lambda: on_x("search", "--onlyvisible", "--name", "岚砂").stdout.strip(), 20):
        fail("the window is not on the X display")
    on_x("mousemove", "321", "234")
    on_x("key", "Prior")
    captured = wait_for(lambda: next((n for n in walk(app) if "321.234" in n.name), None), 10)
    if captured is None:
        fail("PageUp on the X display captured nothing")
    print("captured: " + captured.name.replace("\n", " "), flush=True)
