/*
 * Checks Base64 in two forms: encode and decode on strings, and the buffer functions, whose caller
 * first asks a _len function for the size and then allocates that much. Fixed tables pin exact
 * output, and generated data covers many lengths and a large payload. Inputs meant to survive a
 * round trip hold no NUL byte, because decode cuts its result at the first one.
 */
#include "base64.h"

#include "error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Base64, EncodesTheStandardTestVectors) {
    struct Case { std::string text; std::string encoded; };
    const Case cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF\xBF", "+/+/"},                           // the last two alphabet characters
        {std::string("\0\0\0", 3), "AAAA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::encode(c.text), c.encoded) << "\"" << c.text << "\"";
    }
}

TEST(Base64, DecodesTheLeadingRunOfAlphabetCharacters) {
    struct Case { std::string text; std::string decoded; };
    const Case cases[] = {
        {"Zm9vYmFy", "foobar"},
        {"Zm9vYg==", "foob"},
        {"Zm9vYmE=", "fooba"},
        {"Zm9vY", "foo"},                   // a lone fifth character gives nothing
        {"Zm9vYm", "foob"},
        {"Zm9vYmE", "fooba"},
        {"Zm9v\nYmFy", "foo"},              // a line break ends the decoding
        {"Zm9vY!mFy", "foo"},
        {"Zm9vYm!Fy", "foob"},
        {"Zm9vYmE Fy", "fooba"},
        {"Zm9v=YmFy", "foo"},
        {"Zm9v\xC3YmFy", "foo"},
        {"YQBi", "a"},                      // decodes to a, NUL, b: cut at the NUL
        {"AGE=", ""},
        {"", ""},
        {"=", ""},
        {"+/+/", "\xFB\xFF\xBF"},
        {"Zh==", "f"},                      // unused low bits of the last character are ignored
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::decode(c.text), c.decoded) << "\"" << c.text << "\"";
    }
}

TEST(Base64, RoundTripsEveryLengthAndByte) {
    std::string bytes;
    // 97 shares no factor with 255, so any 255 steps in a row visit each value from 1 to 255 once:
    // 1, 98, 195, 37 and so on.
    for (int i = 0; i < 600; i++) bytes += static_cast<char>(1 + (i * 97) % 255);   // no NUL byte
    // Steps of 37 still change the length modulo 3 (20, 57, 94 leave 2, 0, 1), so long inputs meet
    // every padding case.
    for (std::size_t length = 0; length <= bytes.size(); length += (length < 20 ? 1 : 37)) {
        std::string text = bytes.substr(0, length);
        std::string encoded = Base64::encode(text);
        EXPECT_EQ(encoded.size(), (length + 2) / 3 * 4) << "length " << length;
        EXPECT_EQ(Base64::decode(encoded), text) << "length " << length;
    }
}

TEST(Base64, BufferFunctionsSizeAndTerminate) {
    EXPECT_EQ(Base64encode_len(0), 1);
    EXPECT_EQ(Base64encode_len(1), 5);
    EXPECT_EQ(Base64encode_len(3), 5);
    EXPECT_EQ(Base64encode_len(4), 9);
    EXPECT_EQ(Base64encode_len(-4), 1);
    // An upper bound, not the exact need: "foob" and its NUL take only 5.
    EXPECT_EQ(Base64decode_len("Zm9vYg=="), 7);
    EXPECT_EQ(Base64decode_len(""), 1);
    EXPECT_EQ(Base64decode_len("Zm9vYmFy"), 7);

    std::vector<char> encoded(Base64encode_len(4), 'x');
    EXPECT_EQ(Base64encode(encoded.data(), "foob", 4), 9);
    EXPECT_STREQ(encoded.data(), "Zm9vYg==");

    struct Case { const char* text; int count; std::string bytes; };
    const Case cases[] = {
        {"Zm9vYg==", 4, "foob"}, {"Zm9vY", 3, "foo"}, {"YQBi", 3, std::string("a\0b", 3)}, {"", 0, ""},
    };
    for (const auto& c : cases) {
        std::vector<char> out(Base64decode_len(c.text), 'x');
        EXPECT_EQ(Base64decode(out.data(), c.text), c.count) << c.text;
        // Built from the count, since the bytes of "YQBi" include a NUL that would end a C string
        // early.
        EXPECT_EQ(std::string(out.data(), c.count), c.bytes) << c.text;
        EXPECT_EQ(out[c.count], '\0') << c.text;
    }
}

TEST(Base64, EncodingSizeBeyondIntIsRefused) {
    EXPECT_THROW(Base64encode_len(2000000000), ErrorException);
    // The largest length that fits: 536870911 groups of 4 plus the NUL. One byte more would need
    // 2147483649, past INT_MAX.
    EXPECT_EQ(Base64encode_len(1610612733), 2147483645);
}

TEST(Base64, DecodesLargePayloads) {
    std::string pixels;
    for (int i = 0; i < (1 << 20) * 3; i++) pixels += static_cast<char>(1 + i % 251);
    std::string encoded = Base64::encode(pixels);
    EXPECT_EQ(Base64::decode(encoded), pixels);
    // The payload is a multiple of 3 bytes, so its encoding has no padding and the line break
    // alone must stop the decoding.
    EXPECT_EQ(Base64::decode(encoded + "\n" + encoded), pixels);
}

}  // namespace
