# Cross build for 64-bit Windows (x86_64): kept building with warnings as errors, and its smoke
# set runs in a 64-bit prefix (build/wine64).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MOONLEAF_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
