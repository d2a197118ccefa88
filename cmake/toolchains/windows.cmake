# Build for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix: posix threads, which std::thread
# and std::mutex need); what it builds runs under Wine (wine64), headless. The deployable Windows build is
# MSVC's (README, Platforms): this one checks the source and the build on Windows' types and on PE.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# Wine's messages stay out of the tests' output; its prefix is WINEPREFIX's (tools/test-windows.sh makes one).
find_program(DRAVEL_WINE64 wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env WINEDEBUG=-all ${DRAVEL_WINE64})
