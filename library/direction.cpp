/*
 * direction.cpp: turning, naming and reading compass directions.
 *
 * Turning works on any stored value with the remainder of signed division
 * (its sign follows the dividend); the sum itself wraps in unsigned 32-bit
 * arithmetic, so no value can overflow.
 */
#include "direction.h"

#include <cstdint>
#include <istream>
#include <ostream>

#include "error.h"
#include "strlib.h"
#include "tokenscanner.h"

namespace {

const char* const DIRECTION_NAMES[] = {"NORTH", "EAST", "SOUTH", "WEST"};

std::string unrecognizedMessage(const std::string& token) {
    return "Direction: Unrecognized direction " + token;
}

int wrappingAdd(int value, int amount) {
    return static_cast<int>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(amount));
}

Direction turn(Direction dir, int quarters) {
    return static_cast<Direction>(wrappingAdd(dir, quarters) % 4);
}

}  // namespace

Direction leftFrom(Direction dir) {
    return turn(dir, 3);
}

Direction rightFrom(Direction dir) {
    return turn(dir, 1);
}

Direction opposite(Direction dir) {
    return turn(dir, 2);
}

std::string directionToString(Direction dir) {
    if (dir < NORTH || dir > WEST) {
        return "???";
    }
    return DIRECTION_NAMES[dir];
}

std::ostream& operator<<(std::ostream& os, const Direction& dir) {
    return os << directionToString(dir);
}

std::istream& operator>>(std::istream& is, Direction& dir) {
    std::string token;
    {
        TokenScanner scanner(is);
        scanner.ignoreWhitespace();
        token = toUpperCase(scanner.nextToken());
    }
    if (token.empty()) {
        dir = static_cast<Direction>(-1);
        return is;   // the end of input: the stream stays failed
    }
    // A word that ends the input was still read: only the end remains
    // marked, so a loop like while (is >> dir) sees this direction.
    if (is.eof()) {
        is.clear(std::ios::eofbit);
    }
    for (int d = NORTH; d <= WEST; d++) {
        if (startsWith(DIRECTION_NAMES[d], token)) {
            dir = static_cast<Direction>(d);
            return is;
        }
    }
    error(unrecognizedMessage(token));
}

Direction operator++(Direction& dir, int) {
    Direction old = dir;
    dir = static_cast<Direction>(wrappingAdd(dir, 1));
    return old;
}
