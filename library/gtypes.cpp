/*
 * gtypes.cpp: the geometric values.
 */
#include "gtypes.h"

#include <cstdint>
#include <cstring>
#include <ostream>

#include "hashcode.h"
#include "strlib.h"

namespace {

// Both 32-bit words of a double's bit pattern, combined by exclusive-or.
uint32_t wordsOf(double d) {
    uint64_t bits;
    // Copying the bytes is the defined way to read a double's bits; reading it through a cast
    // pointer would break the aliasing rules. For 1.0 the words are 0x3FF00000 and 0, which
    // combine to 0x3FF00000.
    std::memcpy(&bits, &d, sizeof bits);
    return uint32_t(bits) ^ uint32_t(bits >> 32);
}

int maskedHash(uint32_t words) {
    // The mask is applied while the value is still unsigned, so bits outside HASH_MASK are gone
    // before the conversion to int.
    return int(words & uint32_t(HASH_MASK));
}

std::string fieldsText(double a, double b) {
    return "(" + realToString(a) + ", " + realToString(b) + ")";
}

} // namespace

GPoint::GPoint() : x(0), y(0) {
}

GPoint::GPoint(double x, double y) : x(x), y(y) {
}

double GPoint::getX() const {
    return x;
}

double GPoint::getY() const {
    return y;
}

std::string GPoint::toString() const {
    return fieldsText(x, y);
}

GDimension::GDimension() : width(0), height(0) {
}

GDimension::GDimension(double width, double height) : width(width), height(height) {
}

double GDimension::getWidth() const {
    return width;
}

double GDimension::getHeight() const {
    return height;
}

std::string GDimension::toString() const {
    return fieldsText(width, height);
}

// The default rectangle counts as empty and contains no point, not even the origin.
GRectangle::GRectangle() : x(0), y(0), width(0), height(0) {
}

// A negative width or height is stored as given, not turned round; isEmpty then reports true.
GRectangle::GRectangle(double x, double y, double width, double height)
    : x(x), y(y), width(width), height(height) {
}

double GRectangle::getX() const {
    return x;
}

double GRectangle::getY() const {
    return y;
}

double GRectangle::getWidth() const {
    return width;
}

double GRectangle::getHeight() const {
    return height;
}

bool GRectangle::isEmpty() const {
    // One side at or below zero is enough: 5 by 0 is empty.
    return width <= 0 || height <= 0;
}

bool GRectangle::contains(double px, double py) const {
    // The left and top edges belong to the rectangle, the right and bottom ones do not. With x 10
    // and width 30, 10 is inside and 40 is outside, so of two rectangles side by side only one
    // holds a point on the shared edge.
    return px >= x && py >= y && px < x + width && py < y + height;
}

bool GRectangle::contains(GPoint pt) const {
    return contains(pt.getX(), pt.getY());
}

std::string GRectangle::toString() const {
    return "(" + realToString(x) + ", " + realToString(y) + ", "
           + realToString(width) + ", " + realToString(height) + ")";
}

std::ostream& operator<<(std::ostream& os, const GPoint& pt) {
    return os << pt.toString();
}

std::ostream& operator<<(std::ostream& os, const GDimension& dim) {
    return os << dim.toString();
}

std::ostream& operator<<(std::ostream& os, const GRectangle& rect) {
    return os << rect.toString();
}

bool operator==(const GPoint& p1, const GPoint& p2) {
    // Coordinates are compared exactly, with no tolerance: 0.1 + 0.2 does not equal 0.3 here.
    return p1.getX() == p2.getX() && p1.getY() == p2.getY();
}

bool operator!=(const GPoint& p1, const GPoint& p2) {
    return !(p1 == p2);
}

bool operator==(const GDimension& d1, const GDimension& d2) {
    return d1.getWidth() == d2.getWidth() && d1.getHeight() == d2.getHeight();
}

bool operator!=(const GDimension& d1, const GDimension& d2) {
    return !(d1 == d2);
}

bool operator==(const GRectangle& r1, const GRectangle& r2) {
    return r1.getX() == r2.getX() && r1.getY() == r2.getY()
           && r1.getWidth() == r2.getWidth() && r1.getHeight() == r2.getHeight();
}

bool operator!=(const GRectangle& r1, const GRectangle& r2) {
    return !(r1 == r2);
}

int hashCode(const GPoint& pt) {
    // Exclusive-or ignores order, so (3, 4) and (4, 3) share a hash, and equal coordinates cancel
    // to 0. Equal hashes therefore do not imply equal points.
    return maskedHash(wordsOf(pt.getX()) ^ wordsOf(pt.getY()));
}

int hashCode(const GDimension& dim) {
    return maskedHash(wordsOf(dim.getWidth()) ^ wordsOf(dim.getHeight()));
}

int hashCode(const GRectangle& rect) {
    return maskedHash(wordsOf(rect.getX()) ^ wordsOf(rect.getY())
                      ^ wordsOf(rect.getWidth()) ^ wordsOf(rect.getHeight()));
}
