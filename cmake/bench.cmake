# Benchmark build: the core in a release build without sanitizers, moonleaf-tool, and the native
# benchmarks with Google Benchmark. make bench builds and runs it beside the Windows build's
# Wine benchmark.
include(cmake/native_core.cmake)

find_package(benchmark REQUIRED)
add_executable(moonleaf_native_bench tests/bench/native_bench.cpp tests/bench/allocation_count.cpp)
target_link_libraries(moonleaf_native_bench PRIVATE moonleaf_core benchmark::benchmark)
