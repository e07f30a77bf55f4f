# Cross-compiles for 64-bit Windows with MinGW-w64 on Linux (Debian: g++-mingw-w64-x86-64).
#
#   cmake --workflow --preset windows-cross      the rooms without Qt and their tests, as .exe files
#
# For the whole program, give CMake a Qt 6 built for MinGW-w64 and the host's Qt tools:
#   -DCALC_WITH_QT=ON -DCMAKE_PREFIX_PATH=/path/to/Qt/6.x/mingw_64 -DQT_HOST_PATH=/usr
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix thread model, as Qt's own MinGW builds use.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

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
