/*
 * lexicon_fuzz.cpp: libFuzzer target for the lexicon's file reader.
 *
 * Each input is written to a file and loaded into an empty lexicon. A load
 * must either be refused with an ErrorException, leaving the lexicon empty,
 * or give a lexicon that agrees with itself: every word its walk produces
 * is one that contains accepts, the walk produces size() words, and a copy
 * is equal to it. Crashes, hangs, leaks and undefined behaviour are caught
 * by the fuzzer and the sanitizers it is built with.
 */
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "error.h"
#include "lexicon.h"
#include "support/fuzz_input.h"

namespace {

// Larger lexicons (a crafted graph can spell two billion words) are checked
// only over their first words.
const int WALK_LIMIT = 20000;

// The one file each input is written to, memory-backed when the machine has
// it, removed when the fuzzer exits.
char inputFile[64];

void removeInputFile() {
    unlink(inputFile);
}

const char* inputPath() {
    if (inputFile[0] == '\0') {
        const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::snprintf(inputFile, sizeof inputFile, "%s/lexicon_fuzz_XXXXXX", folder);
        int fd = mkstemp(inputFile);
        if (fd < 0) std::abort();
        close(fd);
        std::atexit(removeInputFile);
    }
    return inputFile;
}

void writeInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(inputPath(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeInput(data, size);
    Lexicon lex;
    try {
        lex.addWordsFromFile(inputPath());
    } catch (const ErrorException&) {
        require(lex.isEmpty() && lex.begin() == lex.end(), "a refused file changed the lexicon");
        return 0;
    }
    int produced = 0;
    for (auto it = lex.begin(); it != lex.end() && produced < WALK_LIMIT; ++it) {
        std::string word = *it;
        require(lex.contains(word), "the walk produced a word that contains denies");
        require(lex.containsPrefix(word.substr(0, word.size() / 2)), "a word's prefix is denied");
        produced++;
    }
    require(produced == lex.size() || produced == WALK_LIMIT, "the walk ended before size() words");
    if (lex.size() <= WALK_LIMIT) {
        Lexicon copy(lex);
        require(copy == lex && hashCode(copy) == hashCode(lex), "a copy differs from its source");
    }
    return 0;
}
