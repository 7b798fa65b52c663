# The settings that both mingw-w64 toolchains share (posix threads). The including toolchain file
# sets MOONLEAF_MINGW_TRIPLE (i686-w64-mingw32 or x86_64-w64-mingw32) and CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${MOONLEAF_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MOONLEAF_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MOONLEAF_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MOONLEAF_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Static runtime: Wine then needs none of the mingw DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
