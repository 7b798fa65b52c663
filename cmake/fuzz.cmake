# Fuzzing build (clang, libFuzzer): the core with coverage and the sanitizers, and one fuzzer per
# reader of outside input. make fuzz runs them; make test runs each for a few seconds.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                    -fno-omit-frame-pointer)
add_library(moonleaf_fuzz_core STATIC ${CORE_SOURCES} tests/fuzz/registry_flat.cpp
    calendar/user_file_posix.cpp)
# The flat registry of tests/fuzz stands in for the device's; coverage of its lookups only slows
# the fuzzers down without telling them anything about the item.
set_source_files_properties(tests/fuzz/registry_flat.cpp PROPERTIES
    COMPILE_OPTIONS -fno-sanitize=fuzzer-no-link)
target_include_directories(moonleaf_fuzz_core PUBLIC ${CMAKE_SOURCE_DIR})

# moonleaf-tool's commands but its main, on libical, for the iCalendar import's fuzzer.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBICAL REQUIRED IMPORTED_TARGET libical)
file(GLOB FUZZ_TOOL_SOURCES CONFIGURE_DEPENDS tools/*.cpp)
list(FILTER FUZZ_TOOL_SOURCES EXCLUDE REGEX "moonleaf_tool\\.cpp$")
add_library(moonleaf_fuzz_tools STATIC ${FUZZ_TOOL_SOURCES})
target_link_libraries(moonleaf_fuzz_tools PUBLIC moonleaf_fuzz_core PkgConfig::LIBICAL)

file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS tests/fuzz/*_fuzz.cpp)
foreach(source ${FUZZ_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE moonleaf_fuzz_core)
    if(name MATCHES "^(import_ics|ics_encoding)_fuzz$")
        target_link_libraries(${name} PRIVATE moonleaf_fuzz_tools)
    endif()
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endforeach()
