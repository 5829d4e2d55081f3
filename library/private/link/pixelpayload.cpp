/*
 * pixelpayload.cpp: reading the back end's pixel replies. A whole picture
 * arrives in one reply (a 1500 by 1000 image is 16 MB of Base64), so the
 * colour lines the back end writes, "#RRGGBB", are read here directly; any
 * other colour text is read as every colour text is (private/colortext.h),
 * which gives the same value for those.
 */
#include "private/link/pixelpayload.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "base64.h"
#include "error.h"
#include "strlib.h"
#include "private/colortext.h"

namespace {

// Hexadecimal digit values by byte; -1 for every other byte.
struct HexDigits {
    signed char value[256];
    constexpr HexDigits() : value() {
        for (int i = 0; i < 256; i++) value[i] = -1;
        for (int i = 0; i < 10; i++) value['0' + i] = static_cast<signed char>(i);
        for (int i = 0; i < 6; i++) {
            value['a' + i] = static_cast<signed char>(10 + i);
            value['A' + i] = static_cast<signed char>(10 + i);
        }
    }
};
constexpr HexDigits HEX;

// The value of count hexadecimal digits at p, or -1 when one is not a digit.
std::int64_t hexNumber(const char* p, std::size_t count) {
    std::int64_t value = 0;
    for (std::size_t i = 0; i < count; i++) {
        int digit = HEX.value[static_cast<unsigned char>(p[i])];
        if (digit < 0) return -1;
        value = value << 4 | digit;
    }
    return value;
}

// The colour of a pixel line, without its alpha byte.
int pixelColor(std::string_view line) {
    if ((line.size() == 7 || line.size() == 9) && line[0] == '#') {
        std::int64_t value = hexNumber(line.data() + 1, line.size() - 1);
        if (value >= 0) return static_cast<int>(value & 0xFFFFFF);
    }
    return colorTextToRGB(std::string(line)) & 0xFFFFFF;
}

// The decoded text's lines, one at a time, each up to "\n" (the last one
// may lack it).
class LineReader {
public:
    explicit LineReader(const std::string& text) : text(text), pos(0) {}

    bool next(std::string_view& line) {
        if (pos >= text.size()) return false;
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        line = std::string_view(text.data() + pos, end - pos);
        pos = end < text.size() ? end + 1 : end;
        return true;
    }

    // The colour of the next line, which must be there. The back end's
    // own form, "#RRGGBB" and a line break, is read in place.
    int nextPixel() {
        if (text.size() - pos >= 8 && text[pos] == '#' && text[pos + 7] == '\n') {
            std::int64_t value = hexNumber(text.data() + pos + 1, 6);
            if (value >= 0) {
                pos += 8;
                return static_cast<int>(value);
            }
        }
        std::string_view line;
        next(line);
        return pixelColor(line);
    }

    // How many more lines next() would give, counted without reading them.
    std::int64_t remaining() const {
        std::int64_t breaks = std::count(text.begin() + pos, text.end(), '\n');
        bool unterminated = pos < text.size() && text.back() != '\n';
        return breaks + (unterminated ? 1 : 0);
    }

private:
    const std::string& text;
    std::size_t pos;
};

std::string invalidData(const std::string& member, const std::string& what) {
    return "GBufferedImage::" + member + ": image data does not contain valid " + what;
}

std::string invalidPixel(const std::string& member, std::int64_t x, std::int64_t y) {
    return invalidData(member, "pixel (x=" + integerToString(static_cast<int>(x))
                               + ", y=" + integerToString(static_cast<int>(y)) + ")");
}

}  // namespace

PixelPayload readPixelPayload(const std::string& base64, const std::string& member) {
    const std::string text = Base64::decode(base64);
    LineReader lines(text);
    std::string_view line;
    PixelPayload payload;
    if (!lines.next(line)) error(invalidData(member, "width"));
    payload.width = stringToInteger(std::string(line));
    if (!lines.next(line)) error(invalidData(member, "height"));
    payload.height = stringToInteger(std::string(line));
    if (payload.width < 0 || payload.height < 0) {
        payload.pixels.resize(payload.height, payload.width, false);   // raises the grid's own message
    }

    // The announced size is held against the lines that follow before any
    // grid is made, so a short reply costs no more memory than its text.
    // The lines present are still read first: a bad colour among them is
    // reported as a reader going line by line would meet it.
    std::int64_t count = std::int64_t(payload.width) * payload.height;
    std::int64_t present = lines.remaining();
    if (present < count) {
        for (std::int64_t i = 0; i < present; i++) lines.nextPixel();
        error(invalidPixel(member, present % payload.width, present / payload.width));
    }

    // A picture without pixels reads nothing: with no columns, walking its
    // rows (up to two thousand million of them) would only spend time.
    payload.pixels.resize(payload.height, payload.width, false);
    if (count == 0) return payload;
    for (int y = 0; y < payload.height; y++) {
        for (int x = 0; x < payload.width; x++) payload.pixels[y][x] = lines.nextPixel();
    }
    return payload;
}
