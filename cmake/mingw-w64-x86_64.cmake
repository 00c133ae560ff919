# Cross build for 64-bit Windows with the MinGW-w64 compilers (posix threads variant, which
# std::thread and std::mutex need). Everything is linked statically, so the programs run without
# extra DLLs; tests and tools run through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TABRELO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TABRELO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TABRELO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TABRELO_MINGW_TRIPLE}-windres)

# Callers add their own cross-built dependencies to CMAKE_FIND_ROOT_PATH.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TABRELO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest runs the programs through Wine (see wine-run.sh for why through a wrapper).
find_program(TABRELO_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TABRELO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
endif()
