# Shared build conventions: one shared library per folder, one test executable per
# library, fuzz targets with a replayed seed corpus, benchmarks.

include(GenerateExportHeader)

# Tests get a runtime folder of their own (0700, as Qt demands): without one Qt warns on
# every start, and nothing of theirs lands in a shared folder.
set(KEST_TEST_RUNTIME_DIR ${CMAKE_BINARY_DIR}/test-runtime)
file(MAKE_DIRECTORY ${KEST_TEST_RUNTIME_DIR})
file(CHMOD ${KEST_TEST_RUNTIME_DIR} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# kest_add_library(<name> [LINK <libs>...] [PRIVATE_LINK <libs>...]
#                  [EXCLUDE <regex>...] [EXTRA_SOURCES <files>...])
# Builds the shared library <name> from every source below the calling folder and
# generates <name-lowercase>_export.h with the <NAME>_EXPORT macro.
function(kest_add_library name)
    cmake_parse_arguments(ARG "" "" "LINK;PRIVATE_LINK;EXCLUDE;EXTRA_SOURCES" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    foreach(rx IN LISTS ARG_EXCLUDE)
        list(FILTER srcs EXCLUDE REGEX "${rx}")
    endforeach()
    add_library(${name} SHARED ${srcs} ${ARG_EXTRA_SOURCES})
    string(TOUPPER ${name} upper)
    string(TOLOWER ${name} lower)
    generate_export_header(${name}
        EXPORT_MACRO_NAME ${upper}_EXPORT
        EXPORT_FILE_NAME ${CMAKE_CURRENT_BINARY_DIR}/${lower}_export.h)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINK} PRIVATE ${ARG_PRIVATE_LINK})
    set_target_properties(${name} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# kest_add_test(<name> [LINK <libs>...] [ENVIRONMENT <VAR=value>...] [SOURCES <files>...]
#               [LABELS <label>] [WEBENGINE] [OTHER_ZONE <gtest filter>])
# One GoogleTest executable from every *.cpp of the calling folder (or SOURCES).
# The test main pins TZ (Hong Kong, or KEST_TEST_TZ); ENVIRONMENT takes one or more VAR=value
# entries. OTHER_ZONE registers the tests matching the filter ("*" for all) once more, named
# with the suffix "@LosAngeles", in a machine zone far from the markets' (America/Los_Angeles):
# whatever shows or sends a market's time must not pass only because the machine sits in Hong Kong.
# LABELS marks every discovered test, e.g. "screenshots" for the executables that
# save pictures of their main states (ctest -L screenshots).
# WEBENGINE: the tests show real Qt WebEngine pages; they run on an X display (the suite
# runs under xvfb-run) without Chromium's sandbox.
function(kest_add_test name)
    cmake_parse_arguments(ARG "WEBENGINE" "OTHER_ZONE" "LINK;ENVIRONMENT;SOURCES;LABELS" ${ARGN})
    if(ARG_SOURCES)
        set(srcs ${ARG_SOURCES})
    else()
        file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
            ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
            ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    endif()
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE KestTestMain KestTestSupport ${ARG_LINK})
    if(ARG_WEBENGINE)
        # Chromium's processes never finish their start-up under AddressSanitizer, so these
        # tests would only run into their time-out there: the sanitizer build compiles them
        # and leaves them out of the suite.
        if(KEST_SANITIZE)
            return()
        endif()
        list(PREPEND ARG_ENVIRONMENT
            QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu)
    endif()
    # Test discovery re-splits the property list twice before it writes the test file,
    # so the separator between variables is escaped for both passes; unescaped, every
    # variable after the first became a property name and shifted TIMEOUT and LABELS.
    set(test_env "QT_QPA_PLATFORM=offscreen\\\\\\\\\\\\\\;XDG_RUNTIME_DIR=${KEST_TEST_RUNTIME_DIR}")
    foreach(var IN LISTS ARG_ENVIRONMENT)
        string(APPEND test_env "\\\\\\\\\\\\\\;${var}")
    endforeach()
    # The sanitized build runs the demo's heavier tests (whole lists, a year of days) several
    # times slower.
    if(KEST_SANITIZE)
        set(timeout 900)
    else()
        set(timeout 300)
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        PROPERTIES ENVIRONMENT "${test_env}"
                   TIMEOUT ${timeout}
                   LABELS "${ARG_LABELS}")
    if(ARG_OTHER_ZONE)
        gtest_discover_tests(${name}
            DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT 120
            TEST_FILTER "${ARG_OTHER_ZONE}"
            TEST_SUFFIX "@LosAngeles"
            PROPERTIES ENVIRONMENT "${test_env}\\\\\\\;KEST_TEST_TZ=America/Los_Angeles"
                       TIMEOUT ${timeout}
                       LABELS "${ARG_LABELS}")
    endif()
endfunction()

# kest_add_fuzzer(<name> SOURCES <files>... [LINK <libs>...])
# With KEST_FUZZ: a libFuzzer binary. Always: a ctest replaying corpus/<name> of the calling folder.
# scripts/fuzz.sh finds every target by that test name and its corpus by that folder.
# Sources may include the helpers at the top of fuzz/ (FuzzScratchDir.h).
function(kest_add_fuzzer name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
    set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
    if(KEST_FUZZ)
        add_executable(${name} ${ARG_SOURCES})
        target_link_libraries(${name} PRIVATE ${ARG_LINK})
        target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        add_test(NAME fuzz_replay.${name} COMMAND ${name} -runs=0 ${corpus})
    else()
        add_executable(${name}_replay ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
        target_link_libraries(${name}_replay PRIVATE ${ARG_LINK})
        target_include_directories(${name}_replay PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
        add_test(NAME fuzz_replay.${name} COMMAND ${name}_replay ${corpus})
    endif()
    set_tests_properties(fuzz_replay.${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Asia/Hong_Kong;XDG_RUNTIME_DIR=${KEST_TEST_RUNTIME_DIR}" TIMEOUT 300)
endfunction()

# kest_add_benchmark(<name> SOURCES <files>... [LINK <libs>...])
function(kest_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE benchmark::benchmark KestBenchSupport ${ARG_LINK})
endfunction()

# Adds every subfolder of the calling folder that has a CMakeLists.txt.
function(kest_add_subfolders)
    file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
           AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
