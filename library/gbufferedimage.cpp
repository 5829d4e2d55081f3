/*
 * gbufferedimage.cpp: the pixel image. Every change is made to the local
 * grid and sent as one command; reads come from the grid alone. Whole
 * pictures (after a load or a rescale) come back from the back end as a
 * pixel payload, read in private/link/pixelpayload.cpp.
 */
#include "gbufferedimage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>

#include "error.h"
#include "filelib.h"    // fileExists
#include "private/colortext.h"
#include "private/link/backendlimits.h"
#include "private/link/linklock.h" // a change and its command are one turn on the link
#include "private/platformpointer.h"
#include "private/link/pixelpayload.h"
#include "strlib.h"

namespace {

PlatformPointer pp = {getPlatform()};

} // namespace

// A coordinate or size in whole pixels, as the commands send it: truncated
// toward zero, clamped to the int range, NaN as 0.
static int wholePixels(double value) {
    if (std::isnan(value)) return 0;
    if (value >= double(INT_MAX)) return INT_MAX;
    if (value <= double(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

// More pixels than the back end holds are refused before anything is
// stored, allocated or sent: the image would not have the size it reports.
// A side that is no number (NaN, an infinity) has no pixel count at all,
// whatever the other side, and is refused the same way.
static void checkPixelCount(const std::string& member, double width, double height) {
    std::int64_t columns = wholePixels(width), rows = wholePixels(height);
    if (!isFiniteSize(width, height) || (columns > 0 && rows > 0 && columns * rows > MAX_IMAGE_PIXELS)) {
        error("GBufferedImage::" + member + ": an image may hold at most " + longToString(long(MAX_IMAGE_PIXELS))
              + " pixels, not " + sizeText(width, height));
    }
}

// Pixels have no alpha byte, so a colour text never fails the range check.
static int stringToRGB(const std::string& text) {
    return colorTextToRGB(text) & 0xFFFFFF;
}

// "#RRGGBB": a pixel has alpha 0, which rgbToColorText writes as "#00".
static std::string rgbToString(int rgb) {
    return "#" + rgbToColorText(rgb).substr(3);
}

// Calls act(x, y) at each position of the block of cols by rows pixels
// that two grids share where their pixels differ, row by row.
template <typename Act>
static void forEachDifference(const Grid<int>& a, const Grid<int>& b, int cols, int rows, Act act) {
    for (int y = 0; y < rows; y++) {
        for (int x = 0; x < cols; x++) {
            if (a[y][x] != b[y][x]) act(x, y);
        }
    }
}

// ---- Construction ----

GBufferedImage::GBufferedImage() {
    init(0, 0, 0, 0, 0);
}

GBufferedImage::GBufferedImage(double width, double height, int rgb) {
    init(0, 0, width, height, rgb);
}

GBufferedImage::GBufferedImage(double x, double y, double width, double height, int rgb) {
    init(x, y, width, height, rgb);
}

GBufferedImage::GBufferedImage(double x, double y, double width, double height, std::string rgb) {
    init(x, y, width, height, stringToRGB(rgb));
}

GBufferedImage::~GBufferedImage() {
}

// Makes the back-end picture once both sides are positive; also run by
// resize for an image that has none yet.
void GBufferedImage::init(double x, double y, double width, double height, int rgb) {
    LinkGuard hold;
    checkSize("constructor", width, height);
    checkPixelCount("constructor", width, height);
    checkColor("constructor", rgb);
    bool showable = width > 0 && height > 0;
    if (showable) {
        // First, so that a size the grid refuses leaves nothing stored.
        pixels.resize(wholePixels(height), wholePixels(width), false);
    }
    this->x = x;
    this->y = y;
    this->width = width;
    this->height = height;
    if (showable) {
        pp->gbufferedimage_constructor(hold, this, x, y, width, height, rgb);
        hasPeer = true;
    }
    if (x != 0 || y != 0) {
        setLocation(x, y);
    }
    backgroundColor = rgb;
    if (showable && rgb != 0) {
        fill(rgb);
    }
}

GRectangle GBufferedImage::getBounds() const {
    return GRectangle(x, y, width, height);
}

std::string GBufferedImage::getType() const {
    return "GBufferedImage";
}

std::string GBufferedImage::toString() const {
    return "GBufferedImage()";
}

// ---- Pixels ----

void GBufferedImage::fill(int rgb) {
    LinkGuard hold;
    checkColor("fill", rgb);
    pixels.fill(rgb);
    pp->gbufferedimage_fill(hold, this, rgb);
}

void GBufferedImage::fill(std::string rgb) {
    fill(stringToRGB(rgb));
}

// The region is the whole-pixel rectangle that the back end is sent, so
// both fill the same pixels, and all its corners are checked before any
// pixel changes.
void GBufferedImage::fillRegion(double x, double y, double width, double height, int rgb) {
    LinkGuard hold;
    std::int64_t left = wholePixels(x);
    std::int64_t top = wholePixels(y);
    std::int64_t right = left + wholePixels(width) - 1;
    std::int64_t bottom = top + wholePixels(height) - 1;
    checkIndex("fillRegion", double(left), double(top));
    checkIndex("fillRegion", double(right), double(bottom));
    checkColor("fillRegion", rgb);
    for (std::int64_t row = top; row <= bottom; row++) {
        for (std::int64_t col = left; col <= right; col++) {
            pixels[int(row)][int(col)] = rgb;
        }
    }
    pp->gbufferedimage_fillRegion(hold, this, x, y, width, height, rgb);
}

void GBufferedImage::fillRegion(double x, double y, double width, double height, std::string rgb) {
    fillRegion(x, y, width, height, stringToRGB(rgb));
}

void GBufferedImage::setRGB(double x, double y, int rgb) {
    LinkGuard hold;
    checkIndex("setRGB", x, y);
    checkColor("setRGB", rgb);
    pixels[wholePixels(y)][wholePixels(x)] = rgb;
    pp->gbufferedimage_setRGB(hold, this, x, y, rgb);
}

void GBufferedImage::setRGB(double x, double y, std::string rgb) {
    setRGB(x, y, stringToRGB(rgb));
}

int GBufferedImage::getRGB(double x, double y) const {
    checkIndex("getRGB", x, y);
    return pixels[wholePixels(y)][wholePixels(x)];
}

std::string GBufferedImage::getRGBString(double x, double y) const {
    return rgbToString(getRGB(x, y));
}

bool GBufferedImage::inBounds(double x, double y) const {
    return pixels.inBounds(wholePixels(y), wholePixels(x));
}

void GBufferedImage::clear() {
    fill(backgroundColor);
}

// ---- Size ----

void GBufferedImage::resize(double width, double height, bool retain) {
    LinkGuard hold;
    checkPixelCount("resize", width, height);
    if (!hasPeer && width > 0 && height > 0) {
        init(x, y, width, height, backgroundColor);
        return;
    }
    // The grid's resize is also the size check: a size it refuses leaves
    // the image as it was.
    pixels.resize(wholePixels(height), wholePixels(width), retain);
    this->width = width;
    this->height = height;
    if (!hasPeer) {
        return;
    }
    pp->gbufferedimage_resize(hold, this, width, height, retain);
    if (!retain && backgroundColor != 0) {
        pixels.fill(backgroundColor);   // the back end refills its picture itself
    }
}

double GBufferedImage::getWidth() const {
    return width;
}

double GBufferedImage::getHeight() const {
    return height;
}

// ---- Files, rescaling and comparing ----

void GBufferedImage::load(const std::string& filename) {
    LinkGuard hold;
    if (!fileExists(filename)) {
        error("GBufferedImage::load: file not found: " + filename);
    }
    if (!hasPeer || width == 0 || height == 0) {
        resize(1, 1, true);     // the back end needs a picture to load into
    }
    readPayload(pp->gbufferedimage_load(hold, this, filename), "load");
}

void GBufferedImage::save(const std::string& filename) const {
    LinkGuard hold;
    pp->gbufferedimage_save(hold, this, filename);
}

GBufferedImage* GBufferedImage::rescale(int width, int height) const {
    LinkGuard hold;
    checkSize("rescale", width, height);
    checkPixelCount("rescale", width, height);
    // Deleted again, with its back-end picture, if the reply cannot be read.
    std::unique_ptr<GBufferedImage> scaled(new GBufferedImage(1, 1, 0));
    scaled->readPayload(pp->gbufferedimage_scale(hold, this, scaled.get(), width, height), "rescale");
    return scaled.release();
}

int GBufferedImage::countDiffPixels(GBufferedImage& other) const {
    std::int64_t w1 = wholePixels(width), h1 = wholePixels(height);
    std::int64_t w2 = wholePixels(other.width), h2 = wholePixels(other.height);
    std::int64_t overlapCols = std::min(w1, w2), overlapRows = std::min(h1, h2);
    std::int64_t overlap = overlapCols * overlapRows;
    // Every position that lies in one image only differs.
    std::int64_t count = (w1 * h1 - overlap) + (w2 * h2 - overlap);
    forEachDifference(pixels, other.pixels, int(overlapCols), int(overlapRows),
                      [&count](int, int) { count++; });
    return int(std::min<std::int64_t>(count, INT_MAX));
}

GBufferedImage* GBufferedImage::diff(GBufferedImage& other, int diffColor) const {
    int w1 = wholePixels(width), h1 = wholePixels(height);
    int w2 = wholePixels(other.width), h2 = wholePixels(other.height);
    // Deleted again, with its back-end picture, if a step below fails.
    std::unique_ptr<GBufferedImage> result(
        new GBufferedImage(std::max(w1, w2), std::max(h1, h2), diffColor));
    result->fillRegion(0, 0, w1, h1, backgroundColor);
    GBufferedImage* marked = result.get();
    forEachDifference(pixels, other.pixels, std::min(w1, w2), std::min(h1, h2),
                      [marked, diffColor](int x, int y) { marked->setRGB(x, y, diffColor); });
    return result.release();
}

// A picture from the back end replaces size and pixels only when the whole
// reply has been read; the grid is copied first, so nothing changes if
// that fails either.
void GBufferedImage::readPayload(const std::string& base64, const std::string& member) {
    PixelPayload payload = readPixelPayload(base64, member);
    pixels = payload.pixels;
    width = payload.width;
    height = payload.height;
}

// ---- Checks ----

void GBufferedImage::checkSize(const std::string& member, double width, double height) const {
    if (width < 0 || height < 0) {
        error("GBufferedImage::" + member + ": width/height cannot be negative");
    }
}

void GBufferedImage::checkColor(const std::string& member, int rgb) const {
    if (rgb < 0 || rgb > 0xFFFFFF) {
        error("GBufferedImage::" + member + ": color is outside of range 0x000000 through 0xffffff");
    }
}

void GBufferedImage::checkIndex(const std::string& member, double x, double y) const {
    if (!inBounds(x, y)) {
        error("GBufferedImage::" + member + ": (x=" + integerToString(wholePixels(x))
              + ", y=" + integerToString(wholePixels(y)) + ") is out of valid range of (0, 0) through ("
              + longToString(long(wholePixels(width)) - 1) + ", "
              + longToString(long(wholePixels(height)) - 1) + ")");
    }
}
