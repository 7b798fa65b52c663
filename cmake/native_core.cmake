# The core with the in-memory registry and the POSIX file reader, and moonleaf-tool over it: what
# the native build and the benchmark build share.
add_library(moonleaf_core STATIC ${CORE_SOURCES} settings/registry_memory.cpp
    calendar/user_file_posix.cpp)
target_include_directories(moonleaf_core PUBLIC ${CMAKE_SOURCE_DIR})

file(GLOB TOOL_SOURCES CONFIGURE_DEPENDS tools/*.cpp)
add_executable(moonleaf-tool ${TOOL_SOURCES})
# The iCalendar commands stand on libical; the item's core does not.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBICAL REQUIRED IMPORTED_TARGET libical)
target_link_libraries(moonleaf-tool PRIVATE moonleaf_core PkgConfig::LIBICAL)
