# Benchmark build: the core in a release build without sanitizers, moonleaf-tool, and the native
# benchmarks with Google Benchmark. make bench builds and runs it beside the Windows build's
# Wine benchmark.
add_library(moonleaf_core STATIC ${CORE_SOURCES} settings/registry_memory.cpp
    calendar/user_file_posix.cpp)
target_include_directories(moonleaf_core PUBLIC ${CMAKE_SOURCE_DIR})

file(GLOB TOOL_SOURCES CONFIGURE_DEPENDS tools/*.cpp)
add_executable(moonleaf-tool ${TOOL_SOURCES})
target_link_libraries(moonleaf-tool PRIVATE moonleaf_core)

find_package(benchmark REQUIRED)
add_executable(moonleaf_native_bench tests/bench/native_bench.cpp tests/bench/allocation_count.cpp)
target_link_libraries(moonleaf_native_bench PRIVATE moonleaf_core benchmark::benchmark)
