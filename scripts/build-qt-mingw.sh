#!/usr/bin/env bash
# Builds the Qt 6 for MinGW-w64 that the Windows build uses (Core, Gui, Widgets, Test, the windows
# platform plug-in; shared, release, POSIX threads) from Debian 12's own qt6-base source package, and packs
# it as qt6-mingw-6.4.2.tar.xz. Its version is the host's Qt, so the host's moc, uic and rcc serve the
# cross build. About an hour on two cores; not part of the test command.
#
#   scripts/build-qt-mingw.sh [--source-only] [work dir]     (default work dir: build/qt-mingw)
#   CALC_QT_MINGW=build/qt-mingw/qt6-mingw-6.4.2.tar.xz cmake --preset windows-cross
#
# --source-only stops once the source is fetched, unpacked and patched. Needs root or sudo for the
# deb-src entry it adds when apt has none, and the packages of debian-packages.txt.
#
# It runs from the repository (scripts/) and from the players' zip (licences/qt-mingw/, where the files
# it uses lie beside it and the default work dir is qt-mingw in the current folder).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -f "$here/../packaging/qt-mingw/plugins.patch" ]; then
  root=$(cd "$here/.." && pwd)
  patch_file=$root/packaging/qt-mingw/plugins.patch
  toolchain=$root/cmake/mingw-w64-x86_64.cmake
  install_deps=$root/scripts/install-deps.sh
  default_work=$root/build/qt-mingw
else
  patch_file=$here/plugins.patch
  toolchain=$here/mingw-w64-x86_64.cmake
  install_deps=$here/install-deps.sh
  default_work=$PWD/qt-mingw
fi
source_only=0
if [ "${1:-}" = --source-only ]; then
  source_only=1
  shift
fi
work=${1:-$default_work}
mkdir -p "$work"
work=$(cd "$work" && pwd)
version=6.4.2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

"$install_deps"
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
case $host_version in
  "$version"+*) ;;
  *) echo "the host's Qt is $host_version, not $version: its moc, uic and rcc would not fit" >&2; exit 1 ;;
esac

# apt-get source needs a deb-src entry: one for Debian 12's main archive, beside the deb entries.
if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
  echo "adding a deb-src entry for Debian 12 (/etc/apt/sources.list.d/debian-src.sources)"
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm bookworm-updates" \
    "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
    $sudo tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  $sudo apt-get update -qq
fi

cd "$work"
source_dir=$work/qtbase-everywhere-src-$version
if [ ! -d "$source_dir" ]; then
  apt-get source --download-only "qt6-base=$host_version"
  tar xJf qt6-base_$version+dfsg.orig.tar.xz
  # Debian's source has no src/3rdparty/wintab, and the windows plug-in of 6.4.2 does not build without
  # OpenGL: the patch leaves out the Wacom tablet sources of the windows and direct2d plug-ins and guards
  # one dynamic-GL check; the tablet code of three more files is turned off in place.
  patch -d "$source_dir" -p1 <"$patch_file"
  for file in qwindowscontext.cpp qwindowspointerhandler.cpp qwindowspointerhandler.h; do
    sed -i 's/QT_CONFIG(tabletevent)/0/g' "$source_dir/src/plugins/platforms/windows/$file"
  done
fi
echo "source ready: $source_dir"
[ "$source_only" -eq 1 ] && exit 0

prefix=$work/qt6-mingw
cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
  -DFEATURE_opengl=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_testlib=ON \
  -DFEATURE_xml=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_vulkan=OFF
cmake --build "$work/build" -j "$(nproc)"
rm -rf "$prefix"
cmake --install "$work/build"

# The text files of the tree (pkg-config, qmake and Qt's build-internal files, which a CMake consumer does
# not read) name the build folders: placeholders instead, so that the tarball names no machine.
grep -rlI -e "$work/build" -e "$prefix" "$prefix" | while IFS= read -r file; do
  sed -i -e "s|$work/build|QT_BUILD_DIR|g" -e "s|$prefix|QT_PREFIX|g" "$file"
done
tar -C "$work" -cJf "$work/qt6-mingw-$version.tar.xz" qt6-mingw
echo "built $work/qt6-mingw-$version.tar.xz"
echo "use it: CALC_QT_MINGW=$work/qt6-mingw-$version.tar.xz cmake --preset windows-cross"
