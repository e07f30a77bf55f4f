#!/usr/bin/env bash
# The players' zip: CPack builds it from the Windows build, it is unpacked into a fresh folder, its licence
# texts and notes and the resources of Project1.exe are checked, and Project1.exe from there starts under
# Wine on a private Xvfb with nothing on Wine's path but the unpacked folder: its window maps with its
# caption.
# Usage: zip_check.sh <Windows build dir> <Wine prefix> <work dir>
set -euo pipefail
build=$1
mkdir -p "$3"
work=$(cd "$3" && pwd)
# shellcheck source=tests/wine/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
wine_env "$2"
wine_prefix_ready

program_pid=""
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  timeout 20 wineserver -k 2>/dev/null
  stop_xvfb
  return 0
}
trap cleanup EXIT

rm -rf "$work/package" "$work/unpacked"
cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
zip=$(ls "$work"/package/*.zip)
echo "built $zip ($(du -k "$zip" | cut -f1) KB)"
mkdir -p "$work/unpacked"
(cd "$work/unpacked" && unzip -q "$zip")
folder=$(ls -d "$work"/unpacked/*/)
missing=""
for file in Project1.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll libstdc++-6.dll \
  libgcc_s_seh-1.dll libwinpthread-1.dll; do
  [ -f "$folder/$file" ] || missing+=" $file"
done
for file in LICENSE.txt 使用说明.txt licences/README.txt licences/GPL-3.txt licences/LGPL-3.txt licences/Qt.txt \
  licences/GCC-runtime.txt licences/winpthreads.txt licences/qt-mingw/plugins.patch \
  licences/qt-mingw/build-qt-mingw.sh licences/qt-mingw/mingw-w64-x86_64.cmake licences/qt-mingw/install-deps.sh \
  licences/qt-mingw/debian-packages.txt; do
  [ -s "$folder/$file" ] || missing+=" $file"
done
if [ -n "$missing" ]; then
  echo "FAIL: the zip's folder lacks:$missing" >&2
  exit 1
fi
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The licence texts are the licences they are named for, and the note names every DLL the folder holds.
grep -q "MIT License" "$folder/LICENSE.txt" || fail "LICENSE.txt is not the MIT licence"
grep -q "GNU GENERAL PUBLIC LICENSE" "$folder/licences/GPL-3.txt" && grep -q "Version 3" "$folder/licences/GPL-3.txt" ||
  fail "licences/GPL-3.txt is not the GPL version 3"
grep -q "GNU LESSER GENERAL PUBLIC LICENSE" "$folder/licences/LGPL-3.txt" &&
  grep -q "Version 3" "$folder/licences/LGPL-3.txt" || fail "licences/LGPL-3.txt is not the LGPL version 3"
grep -q "LGPL-3" "$folder/licences/Qt.txt" || fail "licences/Qt.txt does not name Qt's licence"
grep -q "GCC RUNTIME LIBRARY EXCEPTION" "$folder/licences/GCC-runtime.txt" ||
  fail "licences/GCC-runtime.txt lacks the GCC Runtime Library Exception"
grep -q "winpthreads" "$folder/licences/winpthreads.txt" || fail "licences/winpthreads.txt does not cover winpthreads"
while IFS= read -r dll; do
  grep -qF "$dll" "$folder/licences/README.txt" || fail "licences/README.txt does not name $dll"
done < <(find "$folder" -name '*.dll' -printf '%P\n')
grep -q "双击 Project1.exe" "$folder/使用说明.txt" || fail "使用说明.txt does not tell how to start the program"
for text in "64 位的 Windows 10 或 Windows 11" "以管理员身份运行" "PageUp、PageDown、Insert、Delete、Home" "487KB"; do
  grep -qF "$text" "$folder/使用说明.txt" || fail "使用说明.txt does not say $text"
done
grep -q "补充字体" "$folder/使用说明.txt" && fail "使用说明.txt sends players after supplemental fonts they do not need"
# The players' text files end their lines as Windows text files do; the Qt build's files are for Linux.
while IFS= read -r text; do
  lines=$(grep -c '' "$folder/$text")
  crlf=$(grep -c $'\r$' "$folder/$text" || true)
  [ "$lines" -eq "$crlf" ] || fail "$text has $((lines - crlf)) of its $lines lines without a carriage return"
done < <(cd "$folder" && find . -name '*.txt' -not -path './licences/qt-mingw/*' -printf '%P\n')
grep -q $'\r' "$folder/licences/qt-mingw/build-qt-mingw.sh" && fail "build-qt-mingw.sh has carriage returns"
# The note's size of the folder is what Explorer shows for it: the files' bytes in MB of 1024, three
# significant digits, cut.
bytes=$(find "$folder" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
shown=$(awk -v b="$bytes" 'BEGIN { m = b / 1048576; d = m < 10 ? 100 : m < 100 ? 10 : 1;
  printf (d == 100 ? "%.2f MB" : d == 10 ? "%.1f MB" : "%d MB"), int(m * d) / d }')
grep -qF "解压后有 $shown（" "$folder/使用说明.txt" ||
  fail "使用说明.txt does not give the folder's size as Explorer shows it, $shown ($bytes bytes): \
$(grep -o '解压后有 [^（]*' "$folder/使用说明.txt")"
echo "使用说明.txt: the folder's $bytes bytes, $shown"
# The Qt build's script runs from the unpacked folder: every file it takes from beside itself is there.
for file in $(grep -o '\$here/[A-Za-z0-9_][A-Za-z0-9_.-]*' "$folder/licences/qt-mingw/build-qt-mingw.sh" | sort -u); do
  [ -s "$folder/licences/qt-mingw/${file#\$here/}" ] || fail "build-qt-mingw.sh needs ${file#\$here/} beside it"
done
bash -n "$folder/licences/qt-mingw/build-qt-mingw.sh" || fail "build-qt-mingw.sh from the zip does not parse"
grep -qF "GCC $(dpkg-query -W -f='${Version}' "$(dpkg-query -S "$(realpath "$(x86_64-w64-mingw32-g++-posix \
  -print-file-name=libstdc++-6.dll)")" | cut -d: -f1)" | grep -o '^[0-9.]*[0-9]')" "$folder/licences/README.txt" ||
  fail "licences/README.txt does not name the GCC version of the run-time's package"

# What Explorer and Windows read from Project1.exe: the icon in four sizes, the version information and
# the manifest.
exe=$folder/Project1.exe
wrestool -x --type=14 "$exe" >"$work/Project1.ico"
sizes=$({ icotool -l "$work/Project1.ico" || true; } | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
[ "$sizes" = "16 32 48 256 " ] || fail "Project1.exe's icon has the sizes ${sizes:-none}, not 16 32 48 256"
version=$(wrestool -x --raw --type=16 "$exe" | iconv -c -f UTF-16LE -t UTF-8 | tr -d '\0')
for text in "ProductName岚砂理财计算器" "FileDescription岚砂理财计算器" "ProductVersion2.1" "FileVersion2.1"; do
  grep -qF "$text" <<<"$version" || fail "Project1.exe's version information lacks ${text}"
done
manifest=$(wrestool -x --raw --type=24 "$exe")
for text in 'level="asInvoker"' '>PerMonitorV2<' 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"'; do
  grep -qF "$text" <<<"$manifest" || fail "Project1.exe's manifest lacks $text"
done
echo "Project1.exe: icon of ${sizes% } px, version information and manifest"

XVFB_LOG=$work/xvfb.log start_xvfb 1024x768x24 -noreset
wine_server_ready 1
(cd "$folder" && exec timeout 120 wine ./Project1.exe >"$work/program.log" 2>&1) &
program_pid=$!
if ! window=$(wait_for_window 60 --onlyvisible --name ' v 2\.1$'); then
  echo "FAIL: Project1.exe from the unpacked zip did not map its window" >&2
  cat "$work/program.log" >&2
  exit 1
fi
# Painted, not only mapped: the page's captions and boxes give the picture many colours.
colours=0
for _ in $(seq 40); do
  import -window "$window" "$work/window.png"
  colours=$(convert "$work/window.png" -format %k info:)
  [ "$colours" -gt 16 ] && break
  sleep 0.25
done
if [ "$colours" -le 16 ]; then
  echo "FAIL: the window of Project1.exe from the unpacked zip stays blank ($work/window.png)" >&2
  exit 1
fi
echo "PASS: unpacked from $(basename "$zip"), Project1.exe shows \"$(xdotool getwindowname "$window")\""
