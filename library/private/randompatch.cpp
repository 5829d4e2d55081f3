/*
 * randompatch.cpp: the automatic seed source of the random-number generator.
 */
#include "private/randompatch.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "private/charclass.h"

namespace {

// The int that text spells as atoi reads it, wrapped modulo 2^32 when the
// number does not fit (where atoi itself would be undefined).
int wrappedAtoi(const char* text) {
    const char* p = text;
    while (isBlankChar(*p)) {
        p++;
    }
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        p++;
    }
    std::uint32_t value = 0;   // wraps instead of overflowing
    for (; isDigitChar(*p); p++) {
        value = value * 10u + static_cast<std::uint32_t>(*p - '0');
    }
    if (negative) {
        value = 0u - value;
    }
    return static_cast<int>(value);   // two's complement: the low 32 bits as an int
}

}  // namespace

long patchedTime(long*) {
    const char* seed = std::getenv("RANDOM_SEED");
    if (seed != nullptr) {
        return wrappedAtoi(seed);
    }
    return static_cast<long>(std::time(nullptr)) & 0x7FFFFFFFL;
}
