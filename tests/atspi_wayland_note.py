#!/usr/bin/python3
"""Project1 as a Wayland client, read through AT-SPI: its clicker page shows the note that the hot keys
cannot work there."""
import sys

import pyatspi
from atspi_common import application, press_tab, showing, wait_for, walk

NOTE = "注意：当前桌面不支持全局热键与模拟按键（需要X11或Windows），本页自动制造不可用。"

app = wait_for(application, 20)
if app is None:
    print("FAIL: Project1 did not start as a Wayland client", flush=True)
    sys.exit(1)
tabs = wait_for(lambda: [n for n in walk(app) if n.getRole() == pyatspi.ROLE_PAGE_TAB], 20)
clicker = next((t for t in tabs or [] if t.name == "前台自动练生活技能"), None)
if clicker is None:
    print("FAIL: no clicker page", flush=True)
    sys.exit(1)
press_tab(clicker)
note = wait_for(lambda: next((n for n in walk(app) if n.name == NOTE and showing(n)), None), 10)
if note is None:
    print("FAIL: the clicker page does not show its note", flush=True)
    sys.exit(1)
print("shown: " + note.name, flush=True)
