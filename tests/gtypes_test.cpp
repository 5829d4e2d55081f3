/*
 * gtypes_test.cpp: the geometric values and the degree maths.
 */
#include <cmath>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "gmath.h"
#include "gtypes.h"

namespace {

// NaN compares false with everything, itself included; several cases below rest on that.
const double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(GeometricValues, DefaultsAreZeroAndTextsUseSixDigits) {
    EXPECT_EQ("(0, 0)", GPoint().toString());
    EXPECT_EQ("(0, 0)", GDimension().toString());
    EXPECT_TRUE(GRectangle().isEmpty());
    EXPECT_EQ("(1.5, -2)", GPoint(1.5, -2).toString());
    EXPECT_EQ("(800, 600)", GDimension(800, 600).toString());
    // Texts keep six significant digits and an upper-case exponent: 1234567 becomes 1.23457E+06,
    // so toString can lose digits.
    EXPECT_EQ("(0, 0, 1E+20, 1.23457E+06)", GRectangle(0, 0, 1e20, 1234567).toString());
    std::ostringstream os;
    os << GPoint(1, 2) << GDimension(3, 4) << GRectangle(5, 6, 7, 8);
    EXPECT_EQ("(1, 2)(3, 4)(5, 6, 7, 8)", os.str());
}

TEST(GeometricValues, ContainsCountsTheLeftAndTopEdgesOnly) {
    struct Case {
        GRectangle r;
        double x, y;
        bool inside;
    };
    // A rectangle is half open: with a width of 10, x = 9.999 is inside and x = 10 is not. A zero
    // width leaves no room between the two bounds, so even the rectangle's own corner is outside.
    // A NaN coordinate is outside too.
    const Case cases[] = {
        {GRectangle(0, 0, 10, 10), 0, 0, true},
        {GRectangle(0, 0, 10, 10), 9.999, 9.999, true},
        {GRectangle(0, 0, 10, 10), 10, 5, false},
        {GRectangle(0, 0, 10, 10), 5, 10, false},
        {GRectangle(0, 0, 10, 10), -0.001, 5, false},
        {GRectangle(0, 0, 0, 5), 0, 0, false},
        {GRectangle(0, 0, 10, 10), NaN, 5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.inside, c.r.contains(c.x, c.y)) << c.r << " " << c.x << "," << c.y;
        EXPECT_EQ(c.inside, c.r.contains(GPoint(c.x, c.y))) << c.r;
    }
    EXPECT_TRUE(GRectangle(0, 0, 0, 5).isEmpty());
    EXPECT_TRUE(GRectangle(0, 0, -1, 5).isEmpty());
    // Widths of 0 and -1 are empty, a NaN width is not: NaN <= 0 is false.
    EXPECT_FALSE(GRectangle(0, 0, NaN, 5).isEmpty());
}

TEST(GeometricValues, EqualityIsExactFieldByField) {
    EXPECT_EQ(GPoint(-0.0, 0), GPoint(0, 0));
    EXPECT_NE(GPoint(NaN, 0), GPoint(NaN, 0));
    EXPECT_NE(GDimension(1, 2), GDimension(2, 1));
    EXPECT_EQ(GRectangle(1, 2, 3, 4), GRectangle(1, 2, 3, 4));
    EXPECT_NE(GRectangle(1, 2, 3, 4), GRectangle(1, 2, 3, 5));
}

TEST(GeometricValues, HashCodesCombineTheWordsOfEveryField) {
    struct Case {
        const char* what;
        int hash;
        int expected;
    };
    // The 32-bit halves of all fields are XORed and the sign bit is cleared. (1.5, -2) gives
    // 0x3FF80000 ^ 0xC0000000 = 0xFFF80000, masked to 0x7FF80000 = 2146959360. Equal fields
    // cancel, so (2, 2) gives 0. The mask lets -0.0 hash like 0, which it must because the two
    // compare equal.
    const Case cases[] = {
        {"(1, 0)", hashCode(GPoint(1, 0)), 1072693248},
        {"(0, 1)", hashCode(GPoint(0, 1)), 1072693248},
        {"(2, 2)", hashCode(GPoint(2, 2)), 0},
        {"rect (1, 1, 1, 1)", hashCode(GRectangle(1, 1, 1, 1)), 0},
        {"(1.5, -2)", hashCode(GPoint(1.5, -2)), 2146959360},
        {"rect (0, 0, 10, 20)", hashCode(GRectangle(0, 0, 10, 20)), 1048576},
        {"(-0, 0)", hashCode(GPoint(-0.0, 0)), 0},
        {"dimension (1, 0)", hashCode(GDimension(1, 0)), 1072693248},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, c.hash) << c.what;
    }
}

TEST(DegreeMath, AnglesCountCounterClockwiseOnTheScreen) {
    struct Case {
        double x, y, angle;
    };
    // y grows downwards, so (0, -1) points up, at 90 degrees. The sign of a zero y decides between
    // -180 and 180 for a vector pointing left. A zero vector has angle 0 even for x = -0.0, where
    // a bare atan2 would give a half turn.
    const Case cases[] = {
        {1, 0, 0}, {0, -1, 90}, {0, 1, -90}, {1, 1, -45}, {-1, 0, -180}, {-1, -0.0, 180}, {0, 0, 0}, {-0.0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.angle, vectorAngle(c.x, c.y)) << c.x << "," << c.y;
    }
    EXPECT_NEAR(-53.1301, vectorAngle(GPoint(3, 4)), 1e-4);
    EXPECT_EQ(5, vectorDistance(3, 4));
    EXPECT_EQ(5, vectorDistance(GPoint(-3, -4)));
}

TEST(DegreeMath, TrigonometryReturnsTheLibraryResultsUnrounded) {
    // PI is a rounded value, so its sine is about 1.2e-16 and not 0; callers must not compare such
    // results with exact zeros or ones.
    EXPECT_EQ(std::sin(PI), sinDegrees(180));
    EXPECT_NEAR(1.2246e-16, sinDegrees(180), 1e-20);
    EXPECT_NEAR(6.1232e-17, cosDegrees(90), 1e-21);
    EXPECT_EQ(0.9999999999999999, tanDegrees(45));
    EXPECT_NEAR(1.6331e16, tanDegrees(90), 1e12);
    EXPECT_DOUBLE_EQ(PI / 2, toRadians(90));
    EXPECT_DOUBLE_EQ(90, toDegrees(PI / 2));
    EXPECT_EQ(2.718281828459045, E);
}

} // namespace
