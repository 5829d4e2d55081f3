/*
 * point.cpp: the Point value type.
 */
#include "point.h"

#include <ostream>

#include "hashcode.h"
#include "strlib.h"

// Pairs two integers that no method here changes after construction; stream output is built on
// toString, and != on ==.
Point::Point() : x(0), y(0) {
}

Point::Point(int x, int y) : x(x), y(y) {
}

int Point::getX() const {
    return x;
}

int Point::getY() const {
    return y;
}

std::string Point::toString() const {
    return "(" + integerToString(x) + "," + integerToString(y) + ")";
}

bool Point::operator==(const Point& p) const {
    return x == p.x && y == p.y;
}

bool Point::operator!=(const Point& p) const {
    return !(*this == p);
}

std::ostream& operator<<(std::ostream& os, const Point& p) {
    return os << p.toString();
}

int hashCode(const Point& p) {
    // Equal points hash alike, but (3,4) and (4,3) also collide, and any point with x equal to y
    // gives 0.
    return (p.getX() ^ p.getY()) & HASH_MASK;
}
