/*
 * random.cpp: a linear congruential generator (multiplier 1103515245,
 * increment 12345, modulo 2^32) behind the random functions.
 */
#include "random.h"

#include <cmath>
#include <cstdint>

#include "private/randompatch.h"

namespace {

// The generator state, as a signed 32-bit value; the step itself runs in
// unsigned arithmetic, which wraps modulo 2^32 without overflow.
int _seed = 1;

void initRandomSeed() {
    static bool initialized = false;
    if (initialized) {
        return;
    }
    long source = patchedTime(nullptr);   // already within 32 bits
    _seed = static_cast<int>(source);
    if (_seed <= 0) {
        _seed = 1;
    }
    initialized = true;
}

// One step of the generator: a double from 0 (included) to 1 (excluded).
double nextFraction() {
    std::uint32_t state = static_cast<std::uint32_t>(_seed) * 1103515245u + 12345u;
    _seed = static_cast<int>(state);
    return (state & 0x7FFFFFFFu) / 2147483648.0;
}

}  // namespace

int randomInteger(int low, int high) {
    initRandomSeed();
    double d = nextFraction();
    double x = low + d * (static_cast<double>(high) - low + 1.0);
    return static_cast<int>(std::floor(x));
}

double randomReal(double low, double high) {
    initRandomSeed();
    double d = nextFraction();
    return low + d * (high - low);
}

bool randomChance(double p) {
    initRandomSeed();
    return randomReal(0.0, 1.0) < p;
}

void setRandomSeed(int seed) {
    initRandomSeed();   // first, so the automatic seeding never overwrites this seed
    _seed = seed > 0 ? seed : 1;
}
