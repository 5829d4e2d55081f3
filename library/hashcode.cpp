/*
 * hashcode.cpp: the hashCode family.
 *
 * All arithmetic runs in unsigned 32 bits, which wraps modulo 2^32 exactly as
 * the two's-complement int of the protocol does, without signed overflow.
 */
#include "hashcode.h"

#include <cstdint>
#include <cstring>

namespace {

// The byte-wise hash of n bytes, least significant first for numbers.
int hashBytes(const unsigned char* bytes, std::size_t n) {
    std::uint32_t h = HASH_SEED;
    for (std::size_t i = 0; i < n; i++) {
        // Bytes count as signed: 0xE9 adds -23, i.e. 2^32 - 23 modulo 2^32.
        std::int32_t signedByte = static_cast<signed char>(bytes[i]);
        h = h * HASH_MULTIPLIER + static_cast<std::uint32_t>(signedByte);
    }
    return static_cast<int>(h & HASH_MASK);
}

// The representation of a number as bytes, least significant first (x86-64
// is little-endian, so memory order is that order).
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "numbers hash least significant byte first");

template <typename Number>
int hashRepresentation(Number value) {
    unsigned char bytes[sizeof(Number)];
    std::memcpy(bytes, &value, sizeof(Number));
    return hashBytes(bytes, sizeof(Number));
}

int maskLow32(std::uint64_t bits) {
    return static_cast<int>(static_cast<std::uint32_t>(bits) & HASH_MASK);
}

}  // namespace

int hashCode(bool b) {
    return b ? 1 : 0;
}

int hashCode(char c) {
    return static_cast<signed char>(c);
}

int hashCode(int k) {
    return k & HASH_MASK;
}

int hashCode(long k) {
    return maskLow32(static_cast<std::uint64_t>(k));
}

int hashCode(void* p) {
    return maskLow32(reinterpret_cast<std::uintptr_t>(p));
}

int hashCode(double d) {
    return hashRepresentation(d);
}

int hashCode(float f) {
    return hashRepresentation(f);
}

int hashCode(const char* s) {
    if (s == nullptr) {
        return HASH_SEED;
    }
    return hashBytes(reinterpret_cast<const unsigned char*>(s), std::strlen(s));
}

int hashCode(const std::string& s) {
    return hashBytes(reinterpret_cast<const unsigned char*>(s.data()), s.size());
}
