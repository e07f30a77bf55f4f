# The Windows build from Linux (toolchain cmake/mingw-w64-x86_64.cmake): Boost's headers from the host,
# the Qt for MinGW-w64 unpacked into the build tree, and Wine as the emulator that runs every
# cross-built test (ctest --preset windows-cross).

# Boost is used for its headers only, and those are the same for every target. The host's headers are lent
# through a folder in the build tree that holds nothing but a link to them, so that the rest of the host's
# /usr/include stays out of sight of the cross compiler.
if(NOT Boost_INCLUDE_DIR AND EXISTS /usr/include/boost/version.hpp)
  set(calc_host_boost "${CMAKE_BINARY_DIR}/host-boost")
  file(MAKE_DIRECTORY "${calc_host_boost}")
  if(NOT EXISTS "${calc_host_boost}/boost")
    file(CREATE_LINK /usr/include/boost "${calc_host_boost}/boost" SYMBOLIC)
  endif()
  set(Boost_INCLUDE_DIR "${calc_host_boost}" CACHE PATH "Boost headers")
endif()

# The MinGW run-time DLLs that every program of this build needs beside it (or on Wine's path).
set(calc_mingw_runtime_dlls "")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE calc_dll
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${calc_dll}" OR NOT EXISTS "${calc_dll}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
  endif()
  list(APPEND calc_mingw_runtime_dlls "${calc_dll}")
endforeach()
set(CALC_MINGW_RUNTIME_DLLS "${calc_mingw_runtime_dlls}" CACHE INTERNAL "MinGW run-time DLLs")

include(${CMAKE_CURRENT_LIST_DIR}/mingw-qt.cmake)

# Every cross-built test runs under Wine, in a prefix of this build tree, with the DLL folders on Wine's
# path. tests/wine/wine-run.sh makes the prefix on first use.
find_program(CALC_WINE wine)
if(CALC_WINE)
  set(calc_wine_path "")
  foreach(dll IN LISTS CALC_MINGW_RUNTIME_DLLS)
    get_filename_component(calc_dir "${dll}" DIRECTORY)
    get_filename_component(calc_dir "${calc_dir}" REALPATH)
    list(APPEND calc_wine_path "${calc_dir}")
  endforeach()
  if(CALC_WITH_QT)
    list(APPEND calc_wine_path "${CALC_QT_MINGW_DIR}/bin")
  endif()
  list(REMOVE_DUPLICATES calc_wine_path)
  set(CALC_WINE_DLL_FOLDERS "${calc_wine_path}")
  string(REPLACE ";" ":" calc_wine_path "${calc_wine_path}")
  set(CALC_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")
  set(CMAKE_CROSSCOMPILING_EMULATOR
      "${PROJECT_SOURCE_DIR}/tests/wine/wine-run.sh;--prefix;${CALC_WINE_PREFIX};--path;${calc_wine_path};--")
else()
  message(STATUS "Wine not found: the cross-built tests are built and not registered")
endif()
