# Cross-compiles for 64-bit Windows with MinGW-w64 on Linux (Debian: g++-mingw-w64-x86-64-posix).
#
#   cmake --preset windows-cross && cmake --build --preset windows-cross && ctest --preset windows-cross
#
# cmake/windows-cross.cmake, read by the top CMakeLists.txt, adds what the build needs beyond the compilers:
# Boost's headers, GoogleTest from sources, the Qt for MinGW-w64 and Wine to run the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix thread model, as the Qt for MinGW-w64 was built with.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries, headers and packages only from the MinGW root (and the roots added to CMAKE_FIND_ROOT_PATH,
# such as the unpacked Qt): nothing of the host's /usr is linked into a Windows program by mistake.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
