# Finds the Qt 6 for MinGW-w64 of a Windows cross build. The first of these that exists is taken:
#   CALC_QT_MINGW (cache variable, else the environment variable of that name): the Qt tarball, or a folder
#     holding an unpacked MinGW Qt (the one with lib/cmake/Qt6);
#   the tarball beside the checkout, ../shared/qt6-mingw/qt6-mingw-6.4.2.tar.xz;
#   a MinGW Qt already on CMAKE_PREFIX_PATH.
# A tarball is unpacked into the build tree (again when it changes). The host's moc, uic and rcc serve,
# as the Qt versions match (QT_HOST_PATH). Where no Qt is found, the build goes on with the rooms that
# need none (CALC_WITH_QT off).
if(NOT CALC_WITH_QT)
  return()
endif()

set(calc_qt_default_archive "${PROJECT_SOURCE_DIR}/../shared/qt6-mingw/qt6-mingw-6.4.2.tar.xz")
if(NOT DEFINED CACHE{CALC_QT_MINGW})
  if(DEFINED ENV{CALC_QT_MINGW})
    set(calc_qt_source "$ENV{CALC_QT_MINGW}")
  elseif(EXISTS "${calc_qt_default_archive}")
    get_filename_component(calc_qt_source "${calc_qt_default_archive}" ABSOLUTE)
  else()
    set(calc_qt_source "")
  endif()
  set(CALC_QT_MINGW "${calc_qt_source}" CACHE PATH
      "Qt 6 for MinGW-w64: its tarball or an unpacked folder (empty: a Qt on CMAKE_PREFIX_PATH)")
endif()

set(QT_HOST_PATH "/usr" CACHE PATH "Host Qt of the same version: its moc, uic and rcc serve the cross build")
set(QT_HOST_PATH_CMAKE_DIR "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/cmake" CACHE PATH "CMake files of the host Qt")
if(NOT EXISTS "${QT_HOST_PATH_CMAKE_DIR}/Qt6CoreTools")
  # CMAKE_LIBRARY_ARCHITECTURE is the target's in a cross build; the host's Qt lives under Debian's triplet.
  set(QT_HOST_PATH_CMAKE_DIR "/usr/lib/x86_64-linux-gnu/cmake" CACHE PATH "CMake files of the host Qt" FORCE)
endif()

set(calc_qt_dir "")
if(CALC_QT_MINGW AND IS_DIRECTORY "${CALC_QT_MINGW}")
  set(calc_qt_dir "${CALC_QT_MINGW}")
elseif(CALC_QT_MINGW AND EXISTS "${CALC_QT_MINGW}")
  set(calc_qt_unpacked "${CMAKE_BINARY_DIR}/qt6-mingw")
  file(SHA256 "${CALC_QT_MINGW}" calc_qt_hash)
  set(calc_qt_stamp "${calc_qt_unpacked}/.unpacked-from")
  set(calc_qt_stamp_text "${CALC_QT_MINGW} ${calc_qt_hash}")
  if(EXISTS "${calc_qt_stamp}")
    file(READ "${calc_qt_stamp}" calc_qt_stamp_seen)
  else()
    set(calc_qt_stamp_seen "")
  endif()
  if(NOT calc_qt_stamp_seen STREQUAL calc_qt_stamp_text)
    message(STATUS "Unpacking ${CALC_QT_MINGW}")
    file(REMOVE_RECURSE "${calc_qt_unpacked}" "${CMAKE_BINARY_DIR}/qt6-mingw.unpacking")
    file(ARCHIVE_EXTRACT INPUT "${CALC_QT_MINGW}" DESTINATION "${CMAKE_BINARY_DIR}/qt6-mingw.unpacking")
    file(GLOB calc_qt_top LIST_DIRECTORIES true "${CMAKE_BINARY_DIR}/qt6-mingw.unpacking/*")
    list(LENGTH calc_qt_top calc_qt_top_count)
    if(NOT calc_qt_top_count EQUAL 1 OR NOT IS_DIRECTORY "${calc_qt_top}/lib/cmake/Qt6")
      message(FATAL_ERROR "${CALC_QT_MINGW} does not hold one Qt folder with lib/cmake/Qt6")
    endif()
    file(RENAME "${calc_qt_top}" "${calc_qt_unpacked}")
    file(REMOVE_RECURSE "${CMAKE_BINARY_DIR}/qt6-mingw.unpacking")
    file(WRITE "${calc_qt_stamp}" "${calc_qt_stamp_text}")
  endif()
  set(calc_qt_dir "${calc_qt_unpacked}")
elseif(CALC_QT_MINGW)
  message(FATAL_ERROR "CALC_QT_MINGW is ${CALC_QT_MINGW}, which does not exist")
endif()

if(calc_qt_dir)
  if(NOT EXISTS "${calc_qt_dir}/lib/cmake/Qt6/Qt6Config.cmake")
    message(FATAL_ERROR "${calc_qt_dir} holds no Qt 6 (lib/cmake/Qt6/Qt6Config.cmake)")
  endif()
  # A root of its own, so that the find modes of the toolchain (only the target's roots) reach it.
  list(PREPEND CMAKE_FIND_ROOT_PATH "${calc_qt_dir}")
  list(PREPEND CMAKE_PREFIX_PATH "${calc_qt_dir}")
endif()

find_package(Qt6 6.4 QUIET COMPONENTS Core)
if(NOT Qt6_FOUND)
  message(STATUS "No Qt for MinGW-w64 found (set CALC_QT_MINGW to its tarball or folder): "
                 "the Windows build holds only the rooms without Qt")
  set(CALC_WITH_QT OFF)
  return()
endif()
get_filename_component(calc_qt_dir "${Qt6_DIR}/../../.." ABSOLUTE)
set(CALC_QT_MINGW_DIR "${calc_qt_dir}" CACHE INTERNAL "The MinGW Qt in use")
message(STATUS "Qt for MinGW-w64: ${CALC_QT_MINGW_DIR}")
