# Native build: the core, moonleaf-tool and the native tests, with ASan and UBSan when
# MOONLEAF_SANITIZE is on (make test turns it on).
option(MOONLEAF_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" ON)
if(MOONLEAF_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

include(cmake/native_core.cmake)

find_package(GTest REQUIRED)
include(GoogleTest)
file(GLOB NATIVE_TEST_SOURCES CONFIGURE_DEPENDS tests/native/*.cpp)
add_executable(moonleaf_native_tests ${NATIVE_TEST_SOURCES})
target_link_libraries(moonleaf_native_tests PRIVATE moonleaf_core GTest::gtest_main)
target_compile_definitions(moonleaf_native_tests PRIVATE
    MOONLEAF_TOOL="$<TARGET_FILE:moonleaf-tool>"
    MOONLEAF_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(moonleaf_native_tests moonleaf-tool)
# The tests' temporary files (gtest's TempDir) lie in this build's own folder: several checkouts
# may run their tests at once, and a file name under /tmp would be shared between them.
set(MOONLEAF_TEST_TMPDIR ${CMAKE_BINARY_DIR}/test-tmp/)
file(MAKE_DIRECTORY ${MOONLEAF_TEST_TMPDIR})
gtest_discover_tests(moonleaf_native_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TEST_TMPDIR=${MOONLEAF_TEST_TMPDIR}")

# The scripts' own checks of what a person types, run as a person runs them.
add_test(NAME Scripts.ScreenChoice COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/screen_choice_test.sh)
