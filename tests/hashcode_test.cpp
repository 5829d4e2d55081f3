/*
 * Pins the exact numbers that hashCode returns for each kind of key. Texts and floating-point
 * values fold their bytes into a running hash, hash * 33 + byte, that starts at 5381; integers and
 * pointers keep their low 31 bits. A char is returned as its signed value, so it can be negative
 * where the masked results cannot.
 */
#include "hashcode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HashCode, TextsHashByteWiseWithSignedBytes) {
    struct Case { std::string text; int code; };
    // For "a" the sum is 5381 * 33 + 97 = 177670.
    const Case cases[] = {
        {"", 5381},
        {"a", 177670},
        {"abc", 193485963},
        {"hello world", 894552257},          // the running hash wraps past 32 bits
        {"\xC3\xA9", 5857809},               // bytes read as signed; unsigned would give 5866513
        {std::string(1000, '\xFF'), 1541188765},   // long run of negative bytes
    };
    for (const auto& c : cases) {
        int fromString = hashCode(c.text);
        EXPECT_EQ(hashCode(c.text.c_str()), fromString) << "string and char* agree on \"" << c.text << "\"";
        EXPECT_EQ(fromString, c.code) << "\"" << c.text << "\"";
    }
}

TEST(HashCode, NulBytesCountInStringsButEndCharacterTexts) {
    // The length 4 keeps the NUL and the c; a reader of c_str() stops after ab.
    const std::string withNul("ab\0c", 4);
    EXPECT_NE(hashCode(withNul), hashCode(std::string("ab")));
    EXPECT_EQ(hashCode(withNul.c_str()), hashCode(std::string("ab")));
    EXPECT_EQ(hashCode(static_cast<const char*>(nullptr)), 5381);
}

TEST(HashCode, IntegersAndPointersAreMaskedToLow31Bits) {
    struct Case { long value; int code; };
    const Case longs[] = {
        {0, 0},
        {5, 5},
        {(1L << 32) + 5, 5},
        {-1, 2147483647},
        {0x7FFFFFFFFFFFFFFFL, 2147483647},
        {static_cast<long>(0x8000000000000000UL), 0},
    };
    for (const auto& c : longs) {
        EXPECT_EQ(hashCode(c.value), c.code) << "long " << c.value;
    }
    EXPECT_EQ(hashCode(-1), 2147483647);
    EXPECT_EQ(hashCode(-2147483647 - 1), 0);
    EXPECT_EQ(hashCode(12345), 12345);
    EXPECT_EQ(hashCode(static_cast<void*>(nullptr)), 0);
    // The low half, 0x90ABCDEF, loses its top bit and becomes 0x10ABCDEF.
    void* address = reinterpret_cast<void*>(0x1234567890ABCDEFUL);
    EXPECT_EQ(hashCode(address), 0x10ABCDEF);
}

TEST(HashCode, FloatingPointHashesItsRepresentation) {
    // The last bytes of 1.0 are 0xF0 and 0x3F, read as -16 and 63, so its code differs from that
    // of 0.0 by -16 * 33 + 63 = -465.
    EXPECT_EQ(hashCode(1.0), 2075346996);
    EXPECT_EQ(hashCode(0.0), 2075347461);
    EXPECT_EQ(hashCode(-0.0), 2075347333) << "the two zeros differ";
    EXPECT_EQ(hashCode(1.0f), 2086469444);
}

TEST(HashCode, CharIsItsSignedValueAndBoolIsZeroOrOne) {
    EXPECT_EQ(hashCode('\xE9'), -23);
    EXPECT_EQ(hashCode('A'), 65);
    EXPECT_EQ(hashCode(true), 1);
    EXPECT_EQ(hashCode(false), 0);
}

}  // namespace
