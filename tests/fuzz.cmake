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

# tvk_add_fuzzer(name LIBRARY source... [MAX_LEN bytes])
# Builds tests/<name>_fuzz.cpp with the library sources named (relative to
# library/) into <name>_fuzz and runs it on inputs of at most MAX_LEN bytes
# (4096 when not given).
function(tvk_add_fuzzer name)
    cmake_parse_arguments(PARSE_ARGV 1 FUZZ "" "MAX_LEN" "LIBRARY")
    if(NOT FUZZ_MAX_LEN)
        set(FUZZ_MAX_LEN 4096)
    endif()
    set(sources ${CMAKE_CURRENT_SOURCE_DIR}/${name}_fuzz.cpp)
    foreach(source ${FUZZ_LIBRARY})
        list(APPEND sources ${PROJECT_SOURCE_DIR}/library/${source})
    endforeach()
    set(binary ${CMAKE_CURRENT_BINARY_DIR}/${name}_fuzz)

    add_custom_command(
        OUTPUT ${binary}
        COMMAND ${TVK_CLANGXX} -std=c++17 -g -O1 -Wall -Wextra
                -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
                -I${PROJECT_SOURCE_DIR}/library -I${CMAKE_CURRENT_SOURCE_DIR}
                ${sources} -o ${binary}
        DEPENDS ${sources} ${TVK_FUZZ_HEADERS}
        COMMENT "Building the ${name} fuzzer with clang++-14"
        VERBATIM)
    add_custom_target(${name}_fuzz ALL DEPENDS ${binary})

    # The corpus grows in the build folder, never in the sources; an input
    # that breaks a property is kept there too, named after the target.
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_fuzz_corpus)
    set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/data/${name}_seeds)
    add_test(NAME ${name}_fuzz
        COMMAND sh -c "mkdir -p '${corpus}' && cp '${seeds}'/* '${corpus}'/ && exec '${binary}' -max_total_time=${TVK_FUZZ_SECONDS} -max_len=${FUZZ_MAX_LEN} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix='${CMAKE_CURRENT_BINARY_DIR}/${name}_fuzz-' '${corpus}'")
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
