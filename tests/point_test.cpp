/*
 * Checks Point's coordinates, its text through both toString and operator<<, its comparison
 * operators and its hash against fixed expected values.
 */
#include "point.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

namespace {

TEST(Point, CoordinatesAndText) {
    struct Case { Point p; int x; int y; std::string text; };
    const Case cases[] = {
        {Point(), 0, 0, "(0,0)"},
        {Point(3, -4), 3, -4, "(3,-4)"},
        {Point(INT_MIN, INT_MAX), INT_MIN, INT_MAX, "(-2147483648,2147483647)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.p.getX(), c.x) << c.text;
        EXPECT_EQ(c.p.getY(), c.y) << c.text;
        EXPECT_EQ(c.p.toString(), c.text);
        std::ostringstream out;
        out << c.p;
        EXPECT_EQ(out.str(), c.text);
    }
}

TEST(Point, ComparesBothCoordinates) {
    EXPECT_TRUE(Point() == Point(0, 0));
    EXPECT_FALSE(Point() != Point(0, 0));
    // Swapped coordinates must differ, so comparing only a sum or an XOR of them would fail here.
    EXPECT_TRUE(Point(1, 2) != Point(2, 1));
    EXPECT_TRUE(Point(1, 2) != Point(1, 3));
    EXPECT_FALSE(Point(1, 2) == Point(0, 2));
}

// The mask clears the sign bit, so no hash is negative: 1 ^ 2 is 3, while -1 ^ 0 has all bits set
// and becomes INT_MAX.
TEST(Point, HashIsMaskedXorOfCoordinates) {
    struct Case { Point p; int code; };
    const Case cases[] = {
        {Point(5, 5), 0}, {Point(1, 2), 3}, {Point(-1, 0), INT_MAX}, {Point(INT_MIN, 0), 0}, {Point(-1, -2), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hashCode(c.p), c.code) << c.p;
    }
}

}  // namespace
