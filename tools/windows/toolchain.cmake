# Cross-building for 64-bit Windows with Debian's mingw-w64 (the -posix
# compilers: they have std::thread). Libraries built for Windows (SDL2) lie
# under WIN_DEPS; everything else comes from the mingw root.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(WIN_DEPS "" CACHE PATH "prefix of the libraries cross-built for Windows")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WIN_DEPS)
# find_* re-roots every path under these, so a plain CMAKE_PREFIX_PATH would
# not find WIN_DEPS.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${WIN_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
