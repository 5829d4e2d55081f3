/*
 * pixelpayload_fuzz.cpp: libFuzzer target for the buffered-image pixel
 * payloads. The first byte chooses how the rest is used:
 *
 * 0. As the decoded payload (encoded here): readPixelPayload answers a
 *    width by height grid that holds every announced pixel, or raises an
 *    ErrorException. The run's malloc limit (tests/CMakeLists.txt) keeps it to
 *    memory in proportion to the reply, whatever size the reply announces.
 * 1. As the Base64 text itself: the same.
 * 2. As a grid: a width and a height (0 to 16) and three bytes per pixel,
 *    written as the back end writes a payload ("#RRGGBB" lines, in either
 *    case of hexadecimal digit, the last line with or without its break),
 *    read back as the same grid.
 */
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base64.h"
#include "error.h"
#include "private/link/pixelpayload.h"
#include "support/fuzz_input.h"

namespace {

void readOrRefuse(const std::string& base64) {
    PixelPayload payload;
    try {
        payload = readPixelPayload(base64, "load");
    } catch (ErrorException&) {
        return;
    }
    require(payload.width >= 0 && payload.height >= 0, "a payload was read with a negative size");
    if (payload.width == 0) return;   // no pixel to look at in any of its rows
    for (int y = 0; y < payload.height; y++) {
        for (int x = 0; x < payload.width; x++) {
            require((payload.pixels[y][x] & ~0xFFFFFF) == 0, "a pixel holds more than a colour");
        }
    }
}

void checkWrittenGrid(FuzzInput& input) {
    unsigned char shape = input.takeByte();
    int width = shape % 17;
    int height = (shape / 17) % 17;
    unsigned char style = input.takeByte();
    const char* format = (style & 1) ? "#%06x" : "#%06X";
    bool lastBreak = (style & 2) != 0;

    std::string text = std::to_string(width) + "\n" + std::to_string(height) + "\n";
    Grid<int> expected;
    expected.resize(height, width, false);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            int color = input.takeByte() << 16 | input.takeByte() << 8 | input.takeByte();
            expected[y][x] = color;
            char line[16];
            std::snprintf(line, sizeof line, format, color);
            text += line;
            if (lastBreak || y + 1 < height || x + 1 < width) text += "\n";
        }
    }

    PixelPayload payload = readPixelPayload(Base64::encode(text), "load");
    require(payload.width == width && payload.height == height, "a written grid reads back another size");
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            require(payload.pixels[y][x] == expected[y][x], "a written grid reads back another pixel");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    switch (input.takeByte() % 3) {
    case 0:
        readOrRefuse(Base64::encode(input.rest()));
        break;
    case 1:
        readOrRefuse(input.rest());
        break;
    default:
        checkWrittenGrid(input);
        break;
    }
    return 0;
}
