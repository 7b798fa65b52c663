# Benchmark build: the core in a release build without sanitizers, moonleaf-tool, and the native
# benchmarks with Google Benchmark. make bench builds and runs it beside the Windows build's
# Wine benchmark.
include(cmake/native_core.cmake)

find_package(benchmark REQUIRED)
add_executable(moonleaf_native_bench tests/bench/native_bench.cpp tests/bench/allocation_count.cpp)
target_link_libraries(moonleaf_native_bench PRIVATE moonleaf_core benchmark::benchmark)
# The iCalendar import's benchmark runs moonleaf-tool's commands but its main, on libical.
set(BENCH_TOOL_SOURCES ${TOOL_SOURCES})
list(FILTER BENCH_TOOL_SOURCES EXCLUDE REGEX "moonleaf_tool\\.cpp$")
add_library(moonleaf_bench_tools STATIC ${BENCH_TOOL_SOURCES})
target_link_libraries(moonleaf_bench_tools PUBLIC moonleaf_core PkgConfig::LIBICAL)
target_link_libraries(moonleaf_native_bench PRIVATE moonleaf_bench_tools)
