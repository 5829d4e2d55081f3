/*
 * fuzz_input.h: helpers shared by the libFuzzer targets (tests/<name>_fuzz.cpp).
 *
 * A target takes its settings from the first bytes of an input and the text
 * to parse from the rest, and stops with require when a property breaks:
 *
 *     FuzzInput input(data, size);
 *     int flags = input.takeByte();
 *     std::string text = input.rest();
 *     require(parse(text) == parse(text), "parsing the same text twice disagrees");
 */
#ifndef _fuzz_input_h
#define _fuzz_input_h

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Stops the run when condition is false. libFuzzer reports the abort and
// keeps the input that caused it, so what names the broken property.
inline void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz property broken: %s\n", what);
        std::abort();
    }
}

// Reads an input front to back. Past its end every byte is 0 and every
// text empty, so any input gives some setting.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : next(reinterpret_cast<const char*>(data)), left(size) {}

    unsigned char takeByte() {
        if (left == 0) {
            return 0;
        }
        left--;
        return static_cast<unsigned char>(*next++);
    }

    // At most length bytes.
    std::string takeText(std::size_t length) {
        if (length > left) {
            length = left;
        }
        std::string text(next, length);
        next += length;
        left -= length;
        return text;
    }

    std::string rest() {
        return takeText(left);
    }

private:
    const char* next;
    std::size_t left;
};

#endif // _fuzz_input_h
