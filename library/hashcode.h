/*
 * hashcode.h: the library's hashing protocol.
 *
 * hashCode(value) maps a value to an int; equal values give equal codes, in
 * every run. HashMap uses it to place keys. A type of your own hashes its
 * fields the same way:
 *
 *     int hashCode(const Student& s) {
 *         return (HASH_MULTIPLIER * hashCode(s.name) + hashCode(s.id)) & HASH_MASK;
 *     }
 *
 * Texts and floating-point values are hashed byte by byte (djb2: start at
 * HASH_SEED, multiply by HASH_MULTIPLIER and add each byte read as a signed
 * char); every code but hashCode(char) is masked with HASH_MASK, so it lies
 * between 0 and 2147483647.
 */
#ifndef _hashcode_h
#define _hashcode_h

#include <string>

constexpr int HASH_SEED = 5381;
constexpr int HASH_MULTIPLIER = 33;
constexpr int HASH_MASK = 0x7FFFFFFF;

int hashCode(bool b);
int hashCode(char c);                   // the signed byte value, -128 to 127, unmasked
int hashCode(int k);
int hashCode(long k);                   // the low 32 bits
int hashCode(void* p);                  // follows the address
int hashCode(double d);                 // the 8 bytes of its representation
int hashCode(float f);                  // the 4 bytes of its representation
int hashCode(const char* s);            // up to the NUL; null hashes like ""
int hashCode(const std::string& s);     // every byte, NUL bytes included

#endif // _hashcode_h
