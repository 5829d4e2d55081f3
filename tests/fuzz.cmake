# The fuzzers: one libFuzzer target for each parser of text that comes from
# outside the program. The project is compiled with g++, but libFuzzer comes
# with clang, so each target is built apart by clang++-14 (with
# AddressSanitizer and UndefinedBehaviorSanitizer) from tests/<name>_fuzz.cpp
# and the few library sources it needs, then run for a bounded time as the
# ctest test <name>_fuzz, starting from the seed files in data/<name>_seeds.
#
# The fuzzers carry their own sanitizers, so they are built and run in the
# plain build only: a sanitizer build would repeat the same runs.
if(TVK_SANITIZE OR TVK_THREAD_SANITIZE)
    return()
endif()
find_program(TVK_CLANGXX NAMES clang++-14)
if(NOT TVK_CLANGXX)
    message(WARNING "clang++-14 not found: the fuzzers are not built (scripts/install-deps.sh test installs it)")
    return()
endif()

set(TVK_FUZZ_SECONDS 10 CACHE STRING "How long each fuzzer runs in the test suite")
file(GLOB TVK_FUZZ_HEADERS CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/library/*.h ${PROJECT_SOURCE_DIR}/library/private/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/support/fuzz_input.h)

# The parsers that reach the platform (event lines, pixel payloads, file-name
# patterns) need the whole library; clang compiles it once, one object per
# source so the build runs in parallel, into an archive those targets link.
set(TVK_FUZZ_FLAGS -std=c++17 -g -O1 -Wall -Wextra -fno-sanitize-recover=all
    -I${PROJECT_SOURCE_DIR}/library -I${CMAKE_CURRENT_SOURCE_DIR})
file(GLOB TVK_FUZZ_LIBRARY_SOURCES CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/library/*.cpp ${PROJECT_SOURCE_DIR}/library/private/*.cpp
    ${PROJECT_SOURCE_DIR}/library/stacktrace/*.cpp)
list(REMOVE_ITEM TVK_FUZZ_LIBRARY_SOURCES ${PROJECT_SOURCE_DIR}/library/main.cpp)
set(TVK_FUZZ_LIBRARY ${CMAKE_CURRENT_BINARY_DIR}/fuzz_library/libtvk_fuzz.a)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fuzz_library)
set(objects)
foreach(source ${TVK_FUZZ_LIBRARY_SOURCES})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/library ${source})
    string(REPLACE "/" "_" object ${relative})
    set(object ${CMAKE_CURRENT_BINARY_DIR}/fuzz_library/${object}.o)
    add_custom_command(
        OUTPUT ${object}
        COMMAND ${TVK_CLANGXX} ${TVK_FUZZ_FLAGS} -fsanitize=fuzzer-no-link,address,undefined
                -c ${source} -o ${object}
        DEPENDS ${source} ${TVK_FUZZ_HEADERS}
        VERBATIM)
    list(APPEND objects ${object})
endforeach()
add_custom_command(
    OUTPUT ${TVK_FUZZ_LIBRARY}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${TVK_FUZZ_LIBRARY}
    COMMAND ${CMAKE_AR} qcs ${TVK_FUZZ_LIBRARY} ${objects}
    DEPENDS ${objects}
    COMMENT "Archiving the library built with clang++-14 for the fuzzers"
    VERBATIM)
add_custom_target(tvk_fuzz_library DEPENDS ${TVK_FUZZ_LIBRARY})

# tvk_add_fuzzer(name {LIBRARY source... | WHOLE_LIBRARY} [MAX_LEN bytes] [OPTIONS flag...])
# Builds tests/<name>_fuzz.cpp with the library sources named (relative to
# library/), or with the whole library, into <name>_fuzz and runs it on
# inputs of at most MAX_LEN bytes (4096 when not given), with the libFuzzer
# flags of OPTIONS added.
function(tvk_add_fuzzer name)
    cmake_parse_arguments(PARSE_ARGV 1 FUZZ "WHOLE_LIBRARY" "MAX_LEN" "LIBRARY;OPTIONS")
    if(NOT FUZZ_MAX_LEN)
        set(FUZZ_MAX_LEN 4096)
    endif()
    set(sources ${CMAKE_CURRENT_SOURCE_DIR}/${name}_fuzz.cpp)
    foreach(source ${FUZZ_LIBRARY})
        list(APPEND sources ${PROJECT_SOURCE_DIR}/library/${source})
    endforeach()
    set(archives)
    set(archive_files)
    if(FUZZ_WHOLE_LIBRARY)
        set(archives ${TVK_FUZZ_LIBRARY} -lpthread -ldl)
        set(archive_files ${TVK_FUZZ_LIBRARY})
    endif()
    set(binary ${CMAKE_CURRENT_BINARY_DIR}/${name}_fuzz)

    add_custom_command(
        OUTPUT ${binary}
        COMMAND ${TVK_CLANGXX} ${TVK_FUZZ_FLAGS} -fsanitize=fuzzer,address,undefined
                ${sources} ${archives} -o ${binary}
        DEPENDS ${sources} ${TVK_FUZZ_HEADERS} ${archive_files}
        COMMENT "Building the ${name} fuzzer with clang++-14"
        VERBATIM)
    add_custom_target(${name}_fuzz ALL DEPENDS ${binary})
    if(FUZZ_WHOLE_LIBRARY)
        # One target builds the shared archive, so parallel builds do not race on it.
        add_dependencies(${name}_fuzz tvk_fuzz_library)
    endif()

    # The corpus grows in the build folder, never in the sources; an input
    # that breaks a property is kept there too, named after the target.
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_fuzz_corpus)
    set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/data/${name}_seeds)
    list(JOIN FUZZ_OPTIONS " " options)
    add_test(NAME ${name}_fuzz
        COMMAND sh -c "mkdir -p '${corpus}' && cp '${seeds}'/* '${corpus}'/ && exec '${binary}' -max_total_time=${TVK_FUZZ_SECONDS} -max_len=${FUZZ_MAX_LEN} -timeout=10 -rss_limit_mb=2048 ${options} -print_final_stats=1 -artifact_prefix='${CMAKE_CURRENT_BINARY_DIR}/${name}_fuzz-' '${corpus}'")
    set_tests_properties(${name}_fuzz PROPERTIES
        TIMEOUT 300
        ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# Lexicon files, both the word-list and the binary form.
tvk_add_fuzzer(lexicon LIBRARY lexicon.cpp error.cpp hashcode.cpp MAX_LEN 8192)
# The token scanner with each of its options, from a string and a stream.
tvk_add_fuzzer(tokenscanner LIBRARY tokenscanner.cpp strlib.cpp error.cpp)
# Quoted strings read back as written, and read from any input.
tvk_add_fuzzer(quotedstring LIBRARY strlib.cpp error.cpp)
# stringToInteger, stringToLong, stringToReal and stringToBool.
tvk_add_fuzzer(conversions LIBRARY strlib.cpp error.cpp MAX_LEN 512)
# Base64 decoding, and encoding as its counterpart.
tvk_add_fuzzer(base64 LIBRARY base64.cpp error.cpp)
# The reply readers: waiting for a result among event and error lines, the
# size and rectangle replies and the argument lists.
tvk_add_fuzzer(replies LIBRARY private/replies.cpp tokenscanner.cpp strlib.cpp error.cpp gtypes.cpp hashcode.cpp)
# Event lines: every id in an event is one the tables hold, or none.
tvk_add_fuzzer(gevents WHOLE_LIBRARY)
# Buffered-image pixel payloads: bounded memory whatever size a reply
# announces, and a grid written as a payload reads back as that grid.
tvk_add_fuzzer(pixelpayload WHOLE_LIBRARY OPTIONS -malloc_limit_mb=256)
# matchFilenamePattern: bounded time per byte, and the answers of the plain
# recursive matcher on short names and patterns.
tvk_add_fuzzer(filelib WHOLE_LIBRARY OPTIONS -timeout=2)
