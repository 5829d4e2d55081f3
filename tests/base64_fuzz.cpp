/*
 * base64_fuzz.cpp: libFuzzer target for Base64 decoding, and encoding as its
 * counterpart.
 *
 * The whole input is used twice:
 *
 * 1. As bytes to encode: Base64::encode gives ((n + 2) / 3) * 4 characters of
 *    the alphabet and "=" padding, and Base64::decode of that gives the bytes
 *    back (up to the first NUL byte, where a decoded text ends); the buffer
 *    function Base64encode writes the same text into a buffer of exactly
 *    Base64encode_len bytes.
 * 2. As text to decode: Base64::decode gives what a plain six-bits-at-a-time
 *    decoder gives from the leading run of alphabet characters, cut at the
 *    first NUL; the buffer function Base64decode writes all those bytes and a
 *    NUL into a buffer of exactly Base64decode_len bytes (AddressSanitizer
 *    catches a byte written past it) and returns their count.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "base64.h"
#include "support/fuzz_input.h"

namespace {

const std::string ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string beforeNul(const std::string& bytes) {
    return bytes.substr(0, bytes.find('\0'));
}

// Six bits per alphabet character, a byte out whenever eight are gathered;
// the first byte outside the alphabet ends the text.
std::string plainDecode(const std::string& text) {
    std::string bytes;
    unsigned int bits = 0;
    int count = 0;
    for (char c : text) {
        std::size_t value = ALPHABET.find(c);
        if (value == std::string::npos) {
            break;
        }
        bits = (bits << 6 | static_cast<unsigned int>(value)) & 0xFFFF;
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return bytes;
}

void checkEncoding(const std::string& bytes) {
    std::string text = Base64::encode(bytes);
    require(text.size() == (bytes.size() + 2) / 3 * 4, "an encoding has the wrong length");
    std::size_t padding = std::min(text.find_first_not_of(ALPHABET), text.size());
    require(text.find_first_not_of('=', padding) == std::string::npos,
            "an encoding holds a byte outside the alphabet, or padding before its end");
    require(text.size() - padding == (3 - bytes.size() % 3) % 3, "an encoding has the wrong padding");
    require(Base64::decode(text) == beforeNul(bytes), "decoding an encoding does not give the bytes back");

    int length = static_cast<int>(bytes.size());
    int size = Base64encode_len(length);
    std::unique_ptr<char[]> out(new char[size]);
    require(Base64encode(out.get(), bytes.data(), length) == size, "Base64encode counts otherwise");
    require(std::string(out.get()) == text, "Base64encode writes another text than encode");
}

void checkDecoding(const std::string& text) {
    std::string expected = plainDecode(text);
    require(Base64::decode(text) == beforeNul(expected), "decode differs from a plain decoder");

    const char* terminated = text.c_str();   // the buffer functions stop at a NUL byte anyway
    int size = Base64decode_len(terminated);
    std::unique_ptr<char[]> out(new char[size]);
    int count = Base64decode(out.get(), terminated);
    require(count >= 0 && count < size, "Base64decode counts past its buffer");
    require(std::string(out.get(), count) == expected && out[count] == '\0',
            "Base64decode differs from a plain decoder");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    std::string bytes = input.rest();
    checkEncoding(bytes);
    checkDecoding(bytes);
    return 0;
}
