#!/usr/bin/env bash
# Project1.exe under Wine on a private Xvfb, used as a player uses it, from the Linux side with XTest
# (xdotool) and the X clipboard (xclip):
#   - the window maps with its caption and its fixed size, and a screenshot of each page is kept
#     (page-1.png to page-4.png in the work dir), in which btn1's and Button1's captions are drawn in
#     solid black and red;
#   - the stall page: prices typed into the boxes, the proceeds read back as a player copies them
#     (double-click a proceeds box, Ctrl+C), for both worked examples of the page;
#   - the crafting page: the start button, then a click on the result label copies the result with its
#     heading, and the copy holds the worked example of the defaults (extended precision in the window);
#     the confirmation box keeps its size (a fixed frame), its button's caption is solid black, and
#     Return closes it;
#   - the clicker with the win32 back end: the hot keys (PageUp, PageDown, Insert) sent while a Wine
#     window has the X focus, and the key 1 and the clicks of a two-tool cycle arrive at game_window.exe,
#     a Wine window standing for the game (Wine's synthesised input reaches only Wine windows);
#   - a run with the player clicking into a box of the window before each renewal: the game still gets
#     every key 1, and the box only the player's typing.
# Usage: project1_session.sh <Project1.exe> <game_window.exe> <Wine prefix> <DLL folders, ':'-separated>
#                            <work dir> <window_screenshots.exe>
set -euo pipefail
program=$1
game=$2
screenshots=$6
mkdir -p "$5"
work=$(cd "$5" && pwd)
# shellcheck source=tests/wine/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
wine_env "$3" "$4"
wine_prefix_ready

caption="岚砂理财计算器[青橙版 ]  by 【石榴坡 岚砂-长夜 青石巷巷主】 v 2.1"
width=563 height=310

failures=0
check() {
  local what=$1 seen=$2 wanted=$3
  if [ "$seen" = "$wanted" ]; then
    echo "ok: $what"
  else
    echo "FAIL: $what: got [$seen], want [$wanted]"
    failures=$((failures + 1))
  fi
}

program_pid="" game_pid=""
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
  local status=$?
  [ "$status" -ne 0 ] && command -v import >/dev/null && import -window root "$work/failed.png" 2>/dev/null
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  timeout 20 wineserver -k 2>/dev/null
  stop_xvfb
  return 0
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for log in "$work"/*.log; do
    echo "--- $log" >&2
    tail -n 20 "$log" >&2
  done
  exit 1
}

# Waits up to $1 seconds for the command in the remaining arguments to succeed.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
}

XVFB_LOG=$work/xvfb.log start_xvfb 1024x768x24 -noreset
wine_server_ready 1
echo "Xvfb on $DISPLAY, WINEPREFIX=$WINEPREFIX"

# ---- Where the controls lie ----
# window_screenshots.exe shows the same window under this Wine, with the same Qt, style and fonts as
# Project1.exe, and writes each control's geometry by object name (layout/geometry.txt, client
# coordinates; "tab:<page>" for a page's tab). The clicks below aim at the centres it gives, so that a
# control moved in Unit1.ui moves them too. The host build's offscreen geometry is not quite this one:
# under Wine's Windows style each page's controls lie a pixel lower.
(cd "$work" && exec timeout 120 wine "$screenshots" layout >layout.log 2>&1) ||
  fail "window_screenshots.exe did not write the window's geometry"
geometry=$work/layout/geometry.txt
declare -A centre_x centre_y
while read -r name x y w h; do
  centre_x[$name]=$((x + w / 2)) centre_y[$name]=$((y + h / 2))
done <"$geometry"
# The centre of a control into cx and cy; a name the window lacks fails the session.
centre_of() {
  [ -n "${centre_x[$1]:-}" ] || fail "no control $1 in $geometry"
  cx=${centre_x[$1]} cy=${centre_y[$1]}
}
# ---- end of where the controls lie ----

# The game first: the window started later lies above it.
: >"$work/game.log"
(cd "$work" && exec timeout 300 wine "$game" 280 >game.log 2>game.err) &
game_pid=$!
# Wine can take over a minute to bring a program up while other suites load the machine.
wait_for 150 grep -q '^ready' "$work/game.log" || fail "game_window.exe did not start"
game_window=$(wait_for_window 30 --name '^Game stand-in$') || fail "game_window.exe's window did not appear"

(cd "$work" && exec timeout 300 wine "$program" >program.log 2>&1) &
program_pid=$!
window=$(wait_for_window 60 --onlyvisible --name ' v 2\.1$') || fail "Project1's window did not map"
check "caption" "$(xdotool getwindowname "$window")" "$caption"
read -r origin_x origin_y shown_width shown_height < <(xwininfo -id "$window" |
  awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } /Width:/ { w = $NF }
       /Height:/ { h = $NF } END { print x, y, w, h }')
check "size" "${shown_width}x$shown_height" "${width}x$height"

# Clicks at a point of the window (client coordinates), as the pointer would.
click_at() {
  xdotool mousemove --sync $((origin_x + $1)) $((origin_y + $2)) click "${3:-1}"
  sleep 0.2
}
# The controls used below: the pages, then the stall page's price and proceeds boxes (brick, gold,
# silver, copper).
pages=(TabSheet1 TabSheet2 ts1 ts2)
price_boxes=(Edit9 Edit11 Edit12 Edit13)
proceeds_boxes=(Edit14 Edit15 Edit16 Edit17)
show_page() {
  centre_of "tab:${pages[$1 - 1]}"
  click_at "$cx" "$cy"
  sleep 0.5
}

clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }
# A shown window of the program other than the main one (a message box) into $box.
message_box() {
  box=$(xdotool search --onlyvisible --classname '^project1\.exe$' 2>/dev/null | grep -vx "$window" | head -n1 || true)
  [ -n "$box" ]
}
# What a player copies from a box: double-click selects its figure, Ctrl+C copies it.
copy_box() {
  xdotool mousemove --sync $((origin_x + $1)) $((origin_y + $2)) click --repeat 2 --delay 80 1
  xdotool key ctrl+c
  local _
  for _ in $(seq 20); do
    [ -n "$(clipboard)" ] && break
    sleep 0.1
  done
  clipboard
}
xdotool windowfocus --sync "$window"
for page in 1 2 3 4; do
  show_page "$page"
  import -window "$window" "$work/page-$page.png"
done

# How a caption's strokes come out on the screen: of the pixels in the screenshot's area (x, y, width,
# height) that stand out from its commonest colour (the face), the share in per cent that have the
# caption's colour (r,g,b). Strokes a pixel wide drawn smoothed come out as greys or pinks instead.
stroke_share() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 -colorspace sRGB txt:- | awk -v want="$6" '
    function apart(a, b,   x, y, i, d, most) {
      split(a, x, ","); split(b, y, ","); most = 0
      for (i = 1; i <= 3; i++) { d = x[i] - y[i]; if (d < 0) d = -d; if (d > most) most = d }
      return most
    }
    NR > 1 { c = $2; gsub(/[()]/, "", c); seen[c]++ }
    END {
      for (c in seen) if (face == "" || seen[c] > seen[face]) face = c
      for (c in seen) if (apart(c, face) > 96) { ink += seen[c]; if (apart(c, want) <= 48) solid += seen[c] }
      print ink < 20 ? "no strokes" : int(100 * solid / ink)
    }'
}
solid() {
  case "$1" in
  [0-9]*) if [ "$1" -ge 90 ]; then echo solid; else echo "$1 %"; fi ;;
  *) echo "$1" ;;
  esac
}
# btn1 (快速计算) in the button text colour, Button1 (开始计算) in its red; each looked at in an area
# about the button's centre, inside its frame.
centre_of btn1
check "btn1's caption is black" "$(solid "$(stroke_share "$work/page-4.png" $((cx - 28)) $((cy - 7)) 56 16 0,0,0)")" solid
centre_of Button1
check "Button1's caption is red" "$(solid "$(stroke_share "$work/page-1.png" $((cx - 156)) $((cy - 8)) 313 18 255,0,0)")" solid

# The stall page: 1 gold sells for 95 silver; 2 brick 35 gold 60 silver 75 copper for 2 brick 23 gold
# 82 silver 71 copper.
show_page 2
sale_rows=("0 1 0 0" "0 0 95 0" "2 35 60 75" "2 23 82 71")
for row in 0 2; do
  read -r -a price <<<"${sale_rows[row]}"
  for i in 0 1 2 3; do
    centre_of "${price_boxes[i]}"
    xdotool mousemove --sync $((origin_x + cx)) $((origin_y + cy)) click --repeat 2 --delay 80 1
    xdotool type --delay 60 "${price[i]}"
  done
  sleep 0.3
  proceeds=""
  for i in 0 1 2 3; do
    printf '' | xclip -selection clipboard
    centre_of "${proceeds_boxes[i]}"
    proceeds+="${proceeds:+ }$(copy_box "$cx" "$cy")"
  done
  check "proceeds of ${sale_rows[row]}" "$proceeds" "${sale_rows[row + 1]}"
done
import -window "$window" "$work/stall.png"

# The crafting page: the defaults' plan, copied by a click on the result label.
show_page 1
printf '' | xclip -selection clipboard
centre_of Button1
click_at "$cx" "$cy"
centre_of Label7
click_at "$cx" "$cy"
wait_for 10 test -n "$(clipboard)" || true
box=""
wait_for 10 message_box || true
expected_plan=$(printf '%s\n' "完成熟练度:40000" ">>>单击复制分享<<<" "所需制作装备总数:" "607(件)" "材料⑴总价:" \
  "995.48(金)" "材料⑴数量:" ">>>60(组)140(个)<<<" "材料⑵总价:" "529.304(金)" "材料⑵数量:" \
  ">>>24(组)56(个)<<<" "总共技能耗金:" "15(砖)24(金)78(银)40(铜)" "可兑换为仙玉:36(手)" "所需仙玉换金:39(手)")
check "crafting result copied from the label" "$(clipboard | tr -d '\r')" "$expected_plan"
import -window root "$work/crafting-copied.png"
check "confirmation box shown" "$([ -n "$box" ] && echo yes)" yes
if [ -n "$box" ]; then
  # A fixed frame: Wine tells the X server that a window without a sizing border keeps its size.
  hints=$(xprop -id "$box" WM_NORMAL_HINTS 2>/dev/null || true)
  min_size=$(sed -n 's/.*minimum size: *//p' <<<"$hints")
  max_size=$(sed -n 's/.*maximum size: *//p' <<<"$hints")
  check "confirmation box keeps its size" "${min_size:-none}" "${max_size:-none}"
  check "confirmation box has a size limit" "$([ -n "$max_size" ] && echo yes)" yes
  import -window "$box" "$work/confirmation.png"
  # Its button (75 x 23) ends 11 px from the box's right and bottom edges; the area lies inside its frame.
  read -r box_width box_height < <(identify -format '%w %h\n' "$work/confirmation.png")
  check "confirmation box's button caption is black" \
    "$(solid "$(stroke_share "$work/confirmation.png" $((box_width - 84)) $((box_height - 32)) 71 19 0,0,0)")" solid
  xdotool windowfocus --sync "$box"
  xdotool key Return
  wait_for 10 sh -c "! xwininfo -id $box 2>/dev/null | grep -q IsViewable" || true
  check "confirmation box closed by Return" "$(xwininfo -id "$box" 2>/dev/null | grep -c IsViewable || true)" 0
fi

# set_cycle N M: the clicker's seconds per tool into Edit39 and its number of tools into Edit40, each box
# selected by a double click and typed over, as a player does.
set_cycle() {
  local name text
  for box_and_text in "Edit39 $1" "Edit40 $2"; do
    read -r name text <<<"$box_and_text"
    centre_of "$name"
    xdotool mousemove --sync $((origin_x + cx)) $((origin_y + cy)) click --repeat 2 --delay 80 1
    xdotool type --delay 60 "$text"
  done
}
# The clicker: N = 1 second per tool into Edit39, M = 2 tools into Edit40.
xdotool windowfocus --sync "$window"
show_page 3
set_cycle 1 2
sleep 0.3
import -window "$window" "$work/clicker.png"

# The hot keys go to the game's window, as they would while the player is in the game; each one held
# by a separate press and release.
# The player clicks into the game first: without a window manager only that makes the game Wine's
# foreground window, which the synthesised key 1 goes to (the X focus alone does not).
craft_x=150 craft_y=120 bag_x=900 bag_y=650
xdotool windowfocus --sync "$game_window"
xdotool mousemove --sync 20 740 click 1
sleep 0.5
hot_key() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
  sleep 0.5
}
xdotool mousemove --sync "$craft_x" "$craft_y"
hot_key Prior
xdotool mousemove --sync "$bag_x" "$bag_y"
hot_key Next
before_start=$(wc -l <"$work/game.log")
hot_key Insert

# The cycle: key 1, a second later the craft-all click, the bag clicks of the tool's second, and the
# same again for the second tool after the renewal.
# What the game received from the start on.
cycle_log() { tail -n +$((before_start + 1)) "$work/game.log" | tr -d '\r'; }
count() { cycle_log | grep -c -x "$1" || true; }
wait_for 40 test "$(count "left $craft_x $craft_y")" -ge 2 || true
sleep 4
check "key 1 presses" "$(count "key 49")" 2
check "craft-all clicks" "$(count "left $craft_x $craft_y")" 2
right=$(count "right $bag_x $bag_y")
check "bag clicks arrived" "$([ "$right" -ge 2 ] && echo yes || echo "no ($right)")" yes
cycle_log >"$work/game.txt"
check "nothing else arrived" "$(grep -v -x -e "key 49" -e "left $craft_x $craft_y" -e "right $bag_x $bag_y" \
  "$work/game.txt" || true)" ""
first_key=$(grep -n -x "key 49" "$work/game.txt" | head -n1 | cut -d: -f1)
first_left=$(grep -n -x "left $craft_x $craft_y" "$work/game.txt" | head -n1 | cut -d: -f1)
check "key 1 before the first craft-all click" "$([ "${first_key:-0}" -gt 0 ] && [ "${first_key:-0}" -lt "${first_left:-0}" ] && echo yes)" yes
import -window root "$work/after-cycle.png"

# The player at the window during a run: N = 2, M = 3, and before each renewal the player brings this
# window to the front, clicks into 已完成熟练度 (Edit2) on the first page and types 7. The renewal's key 1
# still reaches the game, whose window the back end brings to the front first, and the box holds only
# what the player typed (the box itself is checked by the X11 test).
xdotool windowraise "$window"
xdotool windowfocus --sync "$window"
show_page 3
set_cycle 2 3
show_page 1
centre_of Edit2
edit2_x=$((origin_x + cx)) edit2_y=$((origin_y + cy))
xdotool windowfocus --sync "$game_window"
xdotool mousemove --sync 20 740 click 1
sleep 0.5
before_start=$(wc -l <"$work/game.log")
hot_key Insert
in_time=0
for tool in 1 2; do
  # The tool's last bag click; the renewal follows 0.7 to 0.9 s later.
  wait_for 30 test "$(count "right $bag_x $bag_y")" -ge $((2 * tool)) || true
  keys_before=$(count "key 49")
  xdotool windowraise "$window" windowfocus --sync "$window" mousemove --sync "$edit2_x" "$edit2_y" click 1 type 7
  [ "$(count "key 49")" -eq "$keys_before" ] && in_time=$((in_time + 1))
done
wait_for 40 test "$(count "right $bag_x $bag_y")" -ge 6 || true
sleep 2
if [ "$in_time" -eq 0 ]; then
  echo "note: the player's click never came before a renewal on this machine; the case was not shown"
else
  check "key 1 presses with the player in our box" "$(count "key 49")" 3
  check "craft-all clicks with the player in our box" "$(count "left $craft_x $craft_y")" 3
  check "bag clicks with the player in our box" "$(count "right $bag_x $bag_y")" 6
fi
# What the box holds afterwards is not read back here: under Wine the copy through the clipboard right
# after the window came back to the front came back empty at times. The X11 test
# (X11ClickerWithThePlayerAtTheWindowTest) checks that the box holds only the player's digits.
import -window root "$work/player-at-the-window.png"

if [ "$failures" -ne 0 ]; then
  fail "$failures checks of Project1.exe under Wine"
fi
echo "PASS: Project1.exe under Wine: window, pages, stall session, crafting copy, clicker cycle, the player at the window"
