# Cross build: moonleaf.dll, todayhost.exe, labelsmith.exe and the Wine tests, at the device's
# 32-bit width (i686) or at 64 bits (x86_64).
find_program(MAGICK_CONVERT NAMES convert PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# The width of this build, for the scripts that run its programs under Wine (scripts/wine-env.sh
# reads it from the build directory); ctest runs every program through the same script.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(MOONLEAF_WINE_ARCH win32)
    # The library's exports: at 32 bits the stdcall entry's symbol is named with its decoration.
    set(MOONLEAF_DEF resources/moonleaf-i686.def)
else()
    set(MOONLEAF_WINE_ARCH win64)
    set(MOONLEAF_DEF resources/moonleaf.def)
endif()
file(WRITE ${CMAKE_BINARY_DIR}/wine-arch "${MOONLEAF_WINE_ARCH}\n")
set(CMAKE_CROSSCOMPILING_EMULATOR
    env MOONLEAF_WINE_ARCH=${MOONLEAF_WINE_ARCH} ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh)

# Shell sources: the Win32 side of every subsystem folder, without the library entry, which
# only the DLL carries (the Wine tests link the shell directly and call the entry steps).
file(GLOB SHELL_SOURCES CONFIGURE_DEPENDS
    calendar/*_win32.cpp settings/*_win32.cpp item/*_win32.cpp dialogs/*_win32.cpp)
list(FILTER SHELL_SOURCES EXCLUDE REGEX "dllmain_win32\\.cpp$")

add_library(moonleaf_shell STATIC ${CORE_SOURCES} ${SHELL_SOURCES})
target_include_directories(moonleaf_shell PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(moonleaf_shell PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(moonleaf_shell PUBLIC comctl32 comdlg32 shell32 ole32 gdi32 user32 advapi32)

# Icons: the committed pixel art (XPM text) becomes .ico at build time.
file(GLOB ICON_ART CONFIGURE_DEPENDS resources/icons/*.xpm)
set(ICON_FILES)
foreach(art ${ICON_ART})
    get_filename_component(stem ${art} NAME_WE)
    set(ico ${CMAKE_BINARY_DIR}/icons/${stem}.ico)
    add_custom_command(OUTPUT ${ico}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
        COMMAND ${MAGICK_CONVERT} ${art} ${ico}
        DEPENDS ${art} VERBATIM)
    list(APPEND ICON_FILES ${ico})
endforeach()
add_custom_target(moonleaf_icons DEPENDS ${ICON_FILES})
set(RC_FLAGS "-I${CMAKE_BINARY_DIR}/icons -I${CMAKE_SOURCE_DIR}")
# The item's script includes the dialog scripts and the identifiers header.
file(GLOB RC_INCLUDES CONFIGURE_DEPENDS resources/dialogs_*.rc resources/moonleaf_ids.h)
set_source_files_properties(resources/moonleaf.rc PROPERTIES
    OBJECT_DEPENDS "${ICON_FILES};${RC_INCLUDES}" COMPILE_FLAGS "${RC_FLAGS}")

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

add_library(moonleaf SHARED item/dllmain_win32.cpp resources/moonleaf.rc ${MOONLEAF_DEF})
set_target_properties(moonleaf PROPERTIES PREFIX "" OUTPUT_NAME moonleaf)
target_link_libraries(moonleaf PRIVATE moonleaf_shell)
add_dependencies(moonleaf moonleaf_icons)

add_executable(todayhost WIN32 host/todayhost_win32.cpp)
target_include_directories(todayhost PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(todayhost PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_options(todayhost PRIVATE -municode)
target_link_libraries(todayhost PRIVATE gdi32 user32 advapi32 shell32)

# GoogleTest from Debian's sources, built with the cross compiler.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

file(GLOB WINE_TEST_SOURCES CONFIGURE_DEPENDS tests/wine/*.cpp)
add_executable(moonleaf_wine_tests ${WINE_TEST_SOURCES} resources/moonleaf.rc)
target_link_libraries(moonleaf_wine_tests PRIVATE moonleaf_shell gtest gtest_main psapi)
add_dependencies(moonleaf_wine_tests moonleaf moonleaf_icons todayhost)
# gtest's own headers are not ours to keep warning-free.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)

include(GoogleTest)
# Every test runs on the default screen; the suites named Screen* run on every device screen,
# each in the prefix of that screen. The tests of one screen hold that screen's lock, so they
# run one at a time in its prefix; each prefix has an X display of its own
# (scripts/wine-ctest.sh), so that the real-input suites (ScreenRealInput*), which move that
# display's pointer and type on its keyboard, share pointer and focus only with tests that never
# run beside them, and the screens' real-input tests run in parallel. Within a screen the tests
# run in any order: a real-input test ends with the pointer at rest where Wine also sees it, on
# the desktop's top left pixel (tests/wine/real_input.h), so that it leaves no hover behind.
set(MOONLEAF_DEFAULT_SCREEN "480x640@192")
set(MOONLEAF_SCREENS "240x320@96;320x240@96;480x640@192;640x480@192")
if(MOONLEAF_WINE_ARCH STREQUAL win32)
    foreach(screen ${MOONLEAF_SCREENS})
        if(screen STREQUAL MOONLEAF_DEFAULT_SCREEN)
            set(screen_filter "*")
        else()
            set(screen_filter "Screen*")
        endif()
        gtest_discover_tests(moonleaf_wine_tests
            TEST_PREFIX "${screen}/" TEST_FILTER "${screen_filter}"
            PROPERTIES ENVIRONMENT "MOONLEAF_SCREEN=${screen}" RESOURCE_LOCK "${screen}"
            DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
    endforeach()
    # The options dialogs also on a square screen.
    set(MOONLEAF_SQUARE_SCREEN "240x240@96")
    gtest_discover_tests(moonleaf_wine_tests
        TEST_PREFIX "${MOONLEAF_SQUARE_SCREEN}/" TEST_FILTER "ScreenDialogs*"
        PROPERTIES ENVIRONMENT "MOONLEAF_SCREEN=${MOONLEAF_SQUARE_SCREEN}" RESOURCE_LOCK "${MOONLEAF_SQUARE_SCREEN}"
        DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
else()
    # The 64-bit build's smoke set, on the default screen: the host loads the item by its
    # ordinal, one paint, one options dialog, labelsmith starts from the item's command.
    set(MOONLEAF_SMOKE_TESTS
        TodayHost.LoadsTheItemByOrdinalAndStacksItOnceTheShellIsReady
        ScreenPaint.TextIsDrawnTransparentlyOverTheHostsBackground
        DialogTest.OkStoresWhatTheControlsShow
        LabelsmithFromTheItem.TheItemsCommandStartsItWithTheLaunchCode)
    # A renamed test would leave the set silently smaller: each must still be defined.
    set(wine_test_text "")
    foreach(source ${WINE_TEST_SOURCES})
        file(READ ${source} text)
        string(APPEND wine_test_text "${text}")
    endforeach()
    foreach(test ${MOONLEAF_SMOKE_TESTS})
        string(REPLACE "." ", " declared "${test}")
        string(FIND "${wine_test_text}" "(${declared})" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "the 64-bit smoke set names ${test}, which no Wine test defines")
        endif()
    endforeach()
    list(JOIN MOONLEAF_SMOKE_TESTS ":" smoke_filter)
    gtest_discover_tests(moonleaf_wine_tests
        TEST_PREFIX "${MOONLEAF_DEFAULT_SCREEN}/" TEST_FILTER "${smoke_filter}"
        PROPERTIES ENVIRONMENT "MOONLEAF_SCREEN=${MOONLEAF_DEFAULT_SCREEN}" RESOURCE_LOCK "${MOONLEAF_DEFAULT_SCREEN}"
        DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
endif()

# Stand-ins for the programs that the item starts, each recording its command line: the device
# calendar beside the tests (where the shell looks first), and one program that the tests copy
# under Program Files as the schedulers of other makers and labelsmith.
foreach(standin poutlook standin-recorder)
    add_executable(${standin} WIN32 tests/wine/standin/recorder_win32.cpp)
    target_compile_definitions(${standin} PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
    target_link_options(${standin} PRIVATE -municode)
    add_dependencies(moonleaf_wine_tests ${standin})
endforeach()

# The first installation: the ready-made options are read from the source tree, and make run's
# install step is tried on a fresh prefix of a 240 x 320 screen, where moonleaf_installed_tests
# then checks the item as installed.
target_compile_definitions(moonleaf_wine_tests PRIVATE MOONLEAF_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_executable(moonleaf_installed_tests tests/wine/installed/installed_test.cpp
    tests/wine/linked_item.cpp tests/wine/wine_support.cpp resources/moonleaf.rc)
target_include_directories(moonleaf_installed_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/wine)
target_link_libraries(moonleaf_installed_tests PRIVATE moonleaf_shell gtest gtest_main)
add_dependencies(moonleaf_installed_tests moonleaf moonleaf_icons)
if(MOONLEAF_WINE_ARCH STREQUAL win32)
    add_test(NAME install/240x320@96/FreshInstall
        COMMAND bash ${CMAKE_SOURCE_DIR}/tests/wine/fresh_install_test.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(install/240x320@96/FreshInstall PROPERTIES TIMEOUT 300)
    # Days of a calendar imported as custom days and painted, on a prefix of its own.
    add_test(NAME marks/240x320@96/ImportMarks
        COMMAND bash ${CMAKE_SOURCE_DIR}/tests/wine/import_marks_test.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(marks/240x320@96/ImportMarks PROPERTIES TIMEOUT 300)
endif()

# labelsmith.exe, the rename program, beside the library: its Win32 side, the shell calls of
# platform/ mapped for the desktop, and the core and registry layer from the shell library. The
# Wine tests start it, and also call its painter and the mapped shell calls themselves.
file(GLOB LABELSMITH_SOURCES CONFIGURE_DEPENDS labelsmith/*_win32.cpp)
add_executable(labelsmith WIN32 ${LABELSMITH_SOURCES} platform/wm_shell_win32.cpp
    resources/labelsmith.rc)
target_link_options(labelsmith PRIVATE -municode)
target_link_libraries(labelsmith PRIVATE moonleaf_shell)
set_source_files_properties(resources/labelsmith.rc PROPERTIES
    OBJECT_DEPENDS "${ICON_FILES}" COMPILE_FLAGS "${RC_FLAGS}")
add_dependencies(labelsmith moonleaf_icons)
target_sources(moonleaf_wine_tests PRIVATE platform/wm_shell_win32.cpp labelsmith/painter_win32.cpp)
add_dependencies(moonleaf_wine_tests labelsmith)

# The fault agent, a test-only library that the labelsmith fault sweep puts into the shipped
# labelsmith.exe as it starts: it patches the program's imports with the same counting wrappers
# that the sweeps of the library use.
add_library(fault_agent SHARED tests/wine/agent/fault_agent_win32.cpp tests/wine/fault_injection.cpp)
set_target_properties(fault_agent PROPERTIES PREFIX "" OUTPUT_NAME fault_agent)
target_include_directories(fault_agent PRIVATE ${CMAKE_SOURCE_DIR}/tests/wine)
target_compile_definitions(fault_agent PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(fault_agent PRIVATE shell32 gdi32 user32 advapi32)
add_dependencies(moonleaf_wine_tests fault_agent)

# The Wine benchmark of make bench (not a test): the shell linked in directly as the Wine tests
# link it, with the program's own operator new counting heap allocations.
add_executable(moonleaf_wine_bench tests/bench/wine_bench.cpp tests/bench/allocation_count.cpp
    tests/wine/wine_support.cpp resources/moonleaf.rc)
target_link_libraries(moonleaf_wine_bench PRIVATE moonleaf_shell)
add_dependencies(moonleaf_wine_bench moonleaf_icons)

# The device's lines (UNDER_CE): every Win32 source of the item and of labelsmith compiled once
# more as the device build sees it, against the desktop headers, our declarations of the
# Windows Mobile shell in platform/, and platform/wince_device.h for what the device declares
# otherwise; warnings are errors here too. Objects only, unoptimised: nothing is linked or run.
if(MOONLEAF_WINE_ARCH STREQUAL win32)
    add_library(moonleaf_device_check OBJECT ${SHELL_SOURCES} item/dllmain_win32.cpp
        ${LABELSMITH_SOURCES} platform/wm_shell_win32.cpp)
    target_include_directories(moonleaf_device_check PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_definitions(moonleaf_device_check PRIVATE
        UNDER_CE _WIN32_WCE=0x501 UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
    target_compile_options(moonleaf_device_check PRIVATE
        -O0 -include ${CMAKE_SOURCE_DIR}/platform/wince_device.h)
endif()
