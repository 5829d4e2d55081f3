/*
 * base64.cpp: Base64 encoding and decoding.
 *
 * Payloads of many megabytes (image pixels) are decoded in one linear pass
 * straight into the result string: no fixed-size or stack buffers, and sizes
 * are kept in size_t internally, so only the int-based buffer functions are
 * limited to what an int can count.
 */
#include "base64.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "error.h"

namespace {

constexpr char basis_64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The alphabet value of each byte; NOT_ALPHABET (64, bit 6) for all others.
constexpr unsigned char NOT_ALPHABET = 64;

struct DecodeTable {
    unsigned char value[256];

    constexpr DecodeTable() : value() {
        for (int i = 0; i < 256; i++) {
            value[i] = NOT_ALPHABET;
        }
        for (int i = 0; i < 64; i++) {
            value[static_cast<unsigned char>(basis_64[i])] = static_cast<unsigned char>(i);
        }
    }
};

constexpr DecodeTable pr2six;

// The same values placed where they land in the three decoded bytes of a
// group, read as one little-endian word: OR-ing the entries of four
// characters gives the three bytes, and bit 24 marks a byte outside the
// alphabet. Four lookups per group instead of shifts on every value.
struct GroupTables {
    static constexpr std::uint32_t INVALID = 1u << 24;
    std::uint32_t first[256];
    std::uint32_t second[256];
    std::uint32_t third[256];
    std::uint32_t fourth[256];

    constexpr GroupTables() : first(), second(), third(), fourth() {
        for (int c = 0; c < 256; c++) {
            std::uint32_t v = pr2six.value[c];
            bool valid = v != NOT_ALPHABET;
            first[c] = valid ? v << 2 : INVALID;
            second[c] = valid ? (v >> 4) | ((v & 15) << 12) : INVALID;
            third[c] = valid ? ((v >> 2) << 8) | ((v & 3) << 22) : INVALID;
            fourth[c] = valid ? v << 16 : INVALID;
        }
    }
};

constexpr GroupTables groupTables;
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "group words are stored little-endian");

const char* const LENGTH_TOO_LARGE_MESSAGE = "Base64encode_len: Length too large to encode";

std::size_t encodedSize(std::size_t length) {
    return (length + 2) / 3 * 4;
}

// Writes the encoding of length bytes (no NUL); returns the characters written.
std::size_t encodeBytes(char* out, const unsigned char* in, std::size_t length) {
    char* o = out;
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        o[0] = basis_64[in[i] >> 2];
        o[1] = basis_64[((in[i] & 3) << 4) | (in[i + 1] >> 4)];
        o[2] = basis_64[((in[i + 1] & 15) << 2) | (in[i + 2] >> 6)];
        o[3] = basis_64[in[i + 2] & 63];
        o += 4;
    }
    if (length - i == 1) {
        o[0] = basis_64[in[i] >> 2];
        o[1] = basis_64[(in[i] & 3) << 4];
        o[2] = '=';
        o[3] = '=';
        o += 4;
    } else if (length - i == 2) {
        o[0] = basis_64[in[i] >> 2];
        o[1] = basis_64[((in[i] & 3) << 4) | (in[i + 1] >> 4)];
        o[2] = basis_64[(in[i + 1] & 15) << 2];
        o[3] = '=';
        o += 4;
    }
    return static_cast<std::size_t>(o - out);
}

// The number of alphabet characters at the start of in[0..length).
std::size_t alphabetRun(const unsigned char* in, std::size_t length) {
    std::size_t n = 0;
    while (n < length && pr2six.value[in[n]] != NOT_ALPHABET) {
        n++;
    }
    return n;
}

// Decodes the leading run of alphabet characters of in[0..length) into out,
// which has room for ((run + 3) / 4) * 3 + 1 bytes; returns the bytes
// written. Whole groups of four go as one 4-byte store (the fourth byte is
// overwritten by the next group or lies in the spare byte at the end); a
// group holding a byte outside the alphabet, or cut by the end, is finished
// one character at a time.
std::size_t decodeRun(unsigned char* out, const unsigned char* in, std::size_t length) {
    unsigned char* o = out;
    const unsigned char* p = in;
    const unsigned char* end = in + length;
    while (end - p >= 4) {
        std::uint32_t word = groupTables.first[p[0]] | groupTables.second[p[1]]
                           | groupTables.third[p[2]] | groupTables.fourth[p[3]];
        if (word & GroupTables::INVALID) {
            break;
        }
        std::memcpy(o, &word, 4);   // little-endian: the three bytes in order
        o += 3;
        p += 4;
    }
    // The last group: one to three characters; the bits of its last
    // character that do not fill a byte are dropped.
    unsigned int c[3];
    std::size_t r = 0;
    while (r < 3 && p + r < end && pr2six.value[p[r]] != NOT_ALPHABET) {
        c[r] = pr2six.value[p[r]];
        r++;
    }
    if (r >= 2) {
        *o++ = static_cast<unsigned char>(c[0] << 2 | c[1] >> 4);
    }
    if (r == 3) {
        *o++ = static_cast<unsigned char>(c[1] << 4 | c[2] >> 2);
    }
    return static_cast<std::size_t>(o - out);
}

std::size_t decodedCapacity(std::size_t run) {
    return (run + 3) / 4 * 3;
}

}  // namespace

std::string Base64::encode(const std::string& text) {
    std::string out(encodedSize(text.size()), '\0');
    encodeBytes(&out[0], reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return out;
}

std::string Base64::decode(const std::string& text) {
    // Sized for the whole text rather than its alphabet run, so the text is
    // read only once; the result is cut to what was decoded.
    std::string out(decodedCapacity(text.size()) + 1, '\0');
    std::size_t count = decodeRun(reinterpret_cast<unsigned char*>(&out[0]),
                                  reinterpret_cast<const unsigned char*>(text.data()), text.size());
    const void* nul = std::memchr(out.data(), '\0', count);
    if (nul != nullptr) {
        count = static_cast<const char*>(nul) - out.data();
    }
    out.resize(count);
    return out;
}

int Base64encode_len(int len) {
    long long size = static_cast<long long>(encodedSize(len > 0 ? len : 0)) + 1;
    if (size > INT_MAX) {
        error(LENGTH_TOO_LARGE_MESSAGE);
    }
    return static_cast<int>(size);
}

int Base64encode(char* out, const char* in, int len) {
    std::size_t written = encodeBytes(out, reinterpret_cast<const unsigned char*>(in), len > 0 ? len : 0);
    out[written] = '\0';
    return static_cast<int>(written + 1);
}

int Base64decode_len(const char* in) {
    std::size_t run = alphabetRun(reinterpret_cast<const unsigned char*>(in), std::strlen(in));
    return static_cast<int>(decodedCapacity(run) + 1);
}

int Base64decode(char* out, const char* in) {
    // The terminating NUL is outside the alphabet, so the run ends there at the latest.
    std::size_t count = decodeRun(reinterpret_cast<unsigned char*>(out),
                                  reinterpret_cast<const unsigned char*>(in), std::strlen(in));
    out[count] = '\0';
    return static_cast<int>(count);
}
