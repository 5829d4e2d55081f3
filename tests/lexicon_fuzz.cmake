# The lexicon file reader's fuzzer. The project is compiled with g++, but
# libFuzzer comes with clang, so the target is built apart by clang++-14
# (with AddressSanitizer and UndefinedBehaviorSanitizer) from the few
# library sources it needs, then run for a bounded time as a ctest test,
# starting from the seed files in data/lexicon_seeds.
find_program(TVK_CLANGXX NAMES clang++-14)
if(NOT TVK_CLANGXX)
    message(WARNING "clang++-14 not found: the lexicon fuzzer is not built (scripts/install-deps.sh test installs it)")
    return()
endif()

set(LEXICON_FUZZ_SECONDS 30 CACHE STRING "How long the lexicon fuzzer runs in the test suite")
set(lexicon_fuzz_sources
    ${CMAKE_CURRENT_SOURCE_DIR}/lexicon_fuzz.cpp
    ${PROJECT_SOURCE_DIR}/library/lexicon.cpp
    ${PROJECT_SOURCE_DIR}/library/error.cpp
    ${PROJECT_SOURCE_DIR}/library/hashcode.cpp)
file(GLOB lexicon_fuzz_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/library/*.h)
set(lexicon_fuzz_binary ${CMAKE_CURRENT_BINARY_DIR}/lexicon_fuzz)

add_custom_command(
    OUTPUT ${lexicon_fuzz_binary}
    COMMAND ${TVK_CLANGXX} -std=c++17 -g -O1 -Wall -Wextra
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
            -I${PROJECT_SOURCE_DIR}/library
            ${lexicon_fuzz_sources} -o ${lexicon_fuzz_binary}
    DEPENDS ${lexicon_fuzz_sources} ${lexicon_fuzz_headers}
    COMMENT "Building the lexicon fuzzer with clang++-14"
    VERBATIM)
add_custom_target(lexicon_fuzz ALL DEPENDS ${lexicon_fuzz_binary})

# The fuzzer grows its corpus in the build folder, never in the sources.
set(lexicon_fuzz_corpus ${CMAKE_CURRENT_BINARY_DIR}/lexicon_fuzz_corpus)
add_test(NAME lexicon_fuzz
    COMMAND sh -c "mkdir -p '${lexicon_fuzz_corpus}' && cp '${CMAKE_CURRENT_SOURCE_DIR}'/data/lexicon_seeds/* '${lexicon_fuzz_corpus}'/ && exec '${lexicon_fuzz_binary}' -max_total_time=${LEXICON_FUZZ_SECONDS} -max_len=8192 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 '${lexicon_fuzz_corpus}'")
set_tests_properties(lexicon_fuzz PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
