# Cross build for the device's width: 32-bit Windows (i686), the build that the Wine suite,
# make run and the pictures use. Wine runs it in 32-bit prefixes (build/wine).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MOONLEAF_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
