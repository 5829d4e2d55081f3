# tvk_add_test: one call declares a test, its tier and what it needs.
#
#   tvk_add_test(<name>
#       LABELS <tier> [label...]      unit, backend, endtoend, desktop, package or fuzz, and any
#                                     other (threads); the test's own name is added as a label
#       [COMMAND <command> [arg...]]  the test is this command (a script, a Java program); no
#                                     C++ program is built for it
#       [SOURCES <file>...]           the test program's sources (tests/<name>.cpp by default)
#       [NEEDS <need>...]             jar: tvk.jar is built first, TVK_JAR and TVK_JAVA name it
#                                     and the java launcher; display: the program runs under
#                                     tests/desktop/with-display.sh
#       [PROGRAMS <DEFINITION>=<target>...]   programs the test runs: built first, their
#                                     paths given to the test program as these definitions
#       [DEPENDS <target>...]         other targets built first
#       [DEFINITIONS <definition>...] [LINK_OPTIONS <option>...]
#       [FUZZ_OPTIONS <flag>...]      a fuzzer's libFuzzer flags (-max_len=8192)
#       [SERIAL_CASES <case>...]      cases of a GoogleTest program (Suite.Case) that share
#                                     something outside their own folders: ctest never runs
#                                     two of them at the same time
#       [TIMEOUT <seconds>])          300 unless given
#
# The tiers, which ctest -L selects (ctest -L '^unit$'):
#   unit      the library's components, on the scripted back end or none
#   backend   the Java back end, driven with command lines or by its own unit
#             tests in Java; a test that also runs programs built with the
#             library is endtoend as well
#   endtoend  programs built with the library, run against tvk.jar
#   desktop   real windows under a virtual X display
#   package   the library installed and used by another project
#   fuzz      the libFuzzer targets, from their seeds for TVK_FUZZ_SECONDS each,
#             and the back end's command fuzzer (a command, with backend)
# and threads for the tests that start threads (the ThreadSanitizer build).
#
# What a configuration declares: TVK_FUZZ builds the libFuzzer targets alone
# (the back end's own command fuzzer runs in the plain build);
# TVK_SKIP_JAVA_ONLY_TESTS leaves out the tests that exercise nothing but the
# Java side (backend without endtoend), the same in every build of the
# library; TVK_TEST_LABELS, when set, keeps only the tests carrying one of
# its labels.
include_guard(GLOBAL)

option(TVK_FUZZ "Build the library with clang's fuzzing instrumentation, and only the fuzzers" OFF)
option(TVK_SKIP_JAVA_ONLY_TESTS "Leave out the tests that exercise only the Java back end" OFF)
set(TVK_TEST_LABELS "" CACHE STRING "Declare only the tests carrying one of these labels (all when empty)")
set(TVK_FUZZ_SECONDS 10 CACHE STRING "How long each fuzzer runs in the test suite")
set(TVK_TEST_SOURCE_DIR ${PROJECT_SOURCE_DIR}/tests)

# Whether this configuration declares a test with these labels; a command
# is no program of the library's.
function(_tvk_test_wanted result labels command)
    set(fuzzer FALSE)
    if(("fuzz" IN_LIST labels) AND NOT command)
        set(fuzzer TRUE)
    endif()
    set(wanted TRUE)
    if((fuzzer AND NOT TVK_FUZZ) OR (TVK_FUZZ AND NOT fuzzer))
        # A fuzzer needs the fuzzing build, which builds nothing else.
        set(wanted FALSE)
    elseif(TVK_SKIP_JAVA_ONLY_TESTS AND ("backend" IN_LIST labels) AND NOT ("endtoend" IN_LIST labels))
        set(wanted FALSE)
    elseif(TVK_TEST_LABELS)
        set(wanted FALSE)
        foreach(label ${labels})
            if(label IN_LIST TVK_TEST_LABELS)
                set(wanted TRUE)
            endif()
        endforeach()
    endif()
    set(${result} ${wanted} PARENT_SCOPE)
endfunction()

# tvk_add_test_program(<name> [SOURCES <file>...] [COMPILE_OPTIONS <option>...] [NO_PROJECT_FLAGS])
# A program built with the library's own entry, as a student's is, from
# tests/<name>.cpp, into the build folder beside tvk.jar where it finds its
# back end. Tests run it through PROGRAMS. NO_PROJECT_FLAGS builds it without
# the project's own warnings and sanitizer instrumentation (the runtimes
# still come with the library).
function(tvk_add_test_program name)
    cmake_parse_arguments(PARSE_ARGV 1 PROGRAM "NO_PROJECT_FLAGS" "" "SOURCES;COMPILE_OPTIONS")
    if(TARGET ${name})
        return()
    endif()
    if(NOT PROGRAM_SOURCES)
        set(PROGRAM_SOURCES ${TVK_TEST_SOURCE_DIR}/${name}.cpp)
    endif()
    add_executable(${name} EXCLUDE_FROM_ALL ${PROGRAM_SOURCES})
    target_link_libraries(${name} PRIVATE tvk_main tvk)
    if(NOT PROGRAM_NO_PROJECT_FLAGS)
        target_link_libraries(${name} PRIVATE tvk_flags)
    endif()
    target_compile_options(${name} PRIVATE ${PROGRAM_COMPILE_OPTIONS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()

# The test program of a C++ test: GoogleTest with the test support library.
function(_tvk_add_test_program name sources)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE tvk_test_support tvk tvk_flags
                          GTest::gtest GTest::gtest_main GTest::gmock)
endfunction()

# A fuzzer: tests/<name>.cpp as a libFuzzer target over the instrumented
# library, run from the seeds in tests/data/<name without _fuzz>_seeds for
# TVK_FUZZ_SECONDS, with its options (libFuzzer flags) added.
function(_tvk_add_fuzzer name sources options)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE tvk tvk_flags)
    target_include_directories(${name} PRIVATE ${TVK_TEST_SOURCE_DIR})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    string(REGEX REPLACE "_fuzz$" "" stem ${name})
    # The corpus grows in the build folder, never in the sources; an input
    # that breaks a property is kept there too, named after the target.
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
    set(seeds ${TVK_TEST_SOURCE_DIR}/data/${stem}_seeds)
    # Inputs of at most 4096 bytes, 10 seconds each, unless the options say
    # otherwise: libFuzzer takes the last of a flag given twice.
    set(flags -max_len=4096 -timeout=10 ${options})
    list(JOIN flags " " flags)
    add_test(NAME ${name}
        COMMAND sh -c "mkdir -p '${corpus}' && cp '${seeds}'/* '${corpus}'/ && exec \"$0\" -max_total_time=${TVK_FUZZ_SECONDS} -rss_limit_mb=2048 ${flags} -print_final_stats=1 -artifact_prefix='${CMAKE_CURRENT_BINARY_DIR}/${name}-' '${corpus}'"
                $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

function(tvk_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 TEST "" "TIMEOUT"
        "LABELS;COMMAND;SOURCES;NEEDS;PROGRAMS;DEPENDS;DEFINITIONS;LINK_OPTIONS;FUZZ_OPTIONS;SERIAL_CASES")
    if(NOT TEST_LABELS)
        message(FATAL_ERROR "tvk_add_test(${name}): LABELS names its tier")
    endif()
    _tvk_test_wanted(wanted "${TEST_LABELS}" "${TEST_COMMAND}")
    if(NOT wanted)
        return()
    endif()
    if(NOT TEST_TIMEOUT)
        set(TEST_TIMEOUT 300)
    endif()
    if(NOT TEST_SOURCES)
        set(TEST_SOURCES ${TVK_TEST_SOURCE_DIR}/${name}.cpp)
    endif()
    set(definitions ${TEST_DEFINITIONS})
    set(dependencies ${TEST_DEPENDS})
    if("jar" IN_LIST TEST_NEEDS)
        # TVK_JAR and TVK_JAVA come with the test support library.
        list(APPEND dependencies tvk_backend)
    endif()
    foreach(program ${TEST_PROGRAMS})
        string(REPLACE "=" ";" pair ${program})
        list(GET pair 0 definition)
        list(GET pair 1 target)
        list(APPEND dependencies ${target})
        list(APPEND definitions ${definition}="$<TARGET_FILE:${target}>")
    endforeach()

    # The program the test runs, if it is not a command.
    set(program ${name})
    if(TEST_COMMAND)
        set(program "")
        if(dependencies)
            # A command runs what it needs as it finds it: built first by
            # a target of its own, part of the default build.
            add_custom_target(${name}_needs ALL DEPENDS ${dependencies})
        endif()
    elseif("fuzz" IN_LIST TEST_LABELS)
        _tvk_add_fuzzer(${name} "${TEST_SOURCES}" "${TEST_FUZZ_OPTIONS}")
    else()
        _tvk_add_test_program(${name} "${TEST_SOURCES}")
    endif()
    if(program)
        target_compile_definitions(${program} PRIVATE ${definitions})
        target_link_options(${program} PRIVATE ${TEST_LINK_OPTIONS})
        if(dependencies)
            add_dependencies(${program} ${dependencies})
        endif()
    endif()

    set(labels ${TEST_LABELS} ${name})
    if(TEST_COMMAND)
        add_test(NAME ${name} COMMAND ${TEST_COMMAND})
        set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT ${TEST_TIMEOUT})
    elseif("fuzz" IN_LIST TEST_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT ${TEST_TIMEOUT})
    elseif("display" IN_LIST TEST_NEEDS)
        add_test(NAME ${name} COMMAND bash ${TVK_TEST_SOURCE_DIR}/desktop/with-display.sh $<TARGET_FILE:${name}>)
        set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT ${TEST_TIMEOUT})
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
            PROPERTIES ENVIRONMENT "TVK_TEST_DATA=${TVK_TEST_SOURCE_DIR}/data" TIMEOUT ${TEST_TIMEOUT}
                       # Off screen, whatever display the shell running the tests has.
                       ENVIRONMENT_MODIFICATION "DISPLAY=unset:")
        # The discovery hands its properties on as a flat list, where a
        # list of labels falls apart: they are set by a file that ctest
        # reads after the discovered tests, and so are the locks.
        set(label_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
        file(WRITE ${label_file} "foreach(test IN LISTS ${name}_TESTS)\n"
                                 "    set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${labels}\")\n"
                                 "endforeach()\n")
        # Each serial case takes the same lock, when the discovery found it.
        foreach(case ${TEST_SERIAL_CASES})
            file(APPEND ${label_file} "list(FIND ${name}_TESTS \"${case}\" at)\n"
                                      "if(NOT at EQUAL -1)\n"
                                      "    set_tests_properties(\"${case}\" PROPERTIES RESOURCE_LOCK ${name}_serial)\n"
                                      "endif()\n")
        endforeach()
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_file})
    endif()
endfunction()
