/*
 * filelib_fuzz.cpp: libFuzzer target for matchFilenamePattern.
 *
 * The first two bytes give the name's length (big-endian, up to the input's
 * end); the name follows and the pattern is the rest. The matcher answers
 * or raises "matchFilenamePattern: missing ]" and nothing else, in time in
 * proportion to the name's length times the pattern's (the run's -timeout
 * catches a matcher that backtracks without bound). When name and pattern
 * are both short, the answer, or the failure, is the one of the plain
 * recursive matcher below, which tries every run of each "*" shortest first.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "error.h"
#include "filelib.h"
#include "support/fuzz_input.h"

namespace {

const std::string MISSING_BRACKET = "matchFilenamePattern: missing ]";
const std::size_t PLAIN_LIMIT = 8;   // the plain matcher takes exponential time

struct MissingBracket {};

// Reads the set whose "[" is at px against c; leaves px on the closing "]".
bool plainSetMatches(const std::string& pattern, std::size_t& px, char c) {
    std::size_t plen = pattern.size();
    px++;
    if (px == plen) throw MissingBracket();
    bool inverted = pattern[px] == '^';
    if (inverted) px++;
    bool found = false;
    signed char sc = static_cast<signed char>(c);
    while (px < plen && pattern[px] != ']') {
        signed char low = static_cast<signed char>(pattern[px]);
        signed char high = low;
        if (px + 2 < plen && pattern[px + 1] == '-') {
            high = static_cast<signed char>(pattern[px + 2]);
            px += 3;
        } else {
            px++;
        }
        if (low <= sc && sc <= high) found = true;
    }
    if (px == plen) throw MissingBracket();
    return found != inverted;
}

bool plainMatch(const std::string& name, std::size_t sx, const std::string& pattern, std::size_t px) {
    if (px == pattern.size()) return sx == name.size();
    if (pattern[px] == '*') {
        for (std::size_t i = sx; i <= name.size(); i++) {
            if (plainMatch(name, i, pattern, px + 1)) return true;
        }
        return false;
    }
    if (sx == name.size()) return false;
    char c = name[sx];
    if (pattern[px] == '[') {
        if (!plainSetMatches(pattern, px, c)) return false;
    } else if (pattern[px] != '?' && pattern[px] != c) {
        return false;
    }
    return plainMatch(name, sx + 1, pattern, px + 1);
}

// 1 or 0 for the answer, -1 for the missing-"]" failure.
int plainOutcome(const std::string& name, const std::string& pattern) {
    try {
        return plainMatch(name, 0, pattern, 0) ? 1 : 0;
    } catch (MissingBracket&) {
        return -1;
    }
}

int matcherOutcome(const std::string& name, const std::string& pattern) {
    try {
        return matchFilenamePattern(name, pattern) ? 1 : 0;
    } catch (ErrorException& e) {
        require(e.getMessage() == MISSING_BRACKET, "the matcher fails with another message");
        return -1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    std::size_t nameLength = input.takeByte() << 8;
    nameLength |= input.takeByte();
    std::string name = input.takeText(nameLength);
    std::string pattern = input.rest();
    int outcome = matcherOutcome(name, pattern);
    if (name.size() <= PLAIN_LIMIT && pattern.size() <= PLAIN_LIMIT) {
        require(outcome == plainOutcome(name, pattern), "the matcher disagrees with the plain recursive one");
    }
    return 0;
}
