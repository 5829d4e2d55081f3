/*
 * shape_checks.h: small helpers of the shape tests: naming a probed point,
 * comparing computed bounds, and filling an object's id into a line.
 */
#ifndef _shape_checks_h
#define _shape_checks_h

#include <string>

#include <gtest/gtest.h>

#include "gtypes.h"

namespace shapes {

// Rounding of sines, cosines and inverse matrices stays far below this.
const double NEAR = 1e-9;

// "(x, y)" for a failure message.
inline std::string at(double x, double y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

inline void expectRectangleNear(const GRectangle& actual, const GRectangle& wanted,
                                const std::string& what, double tolerance = NEAR) {
    EXPECT_NEAR(actual.getX(), wanted.getX(), tolerance) << what;
    EXPECT_NEAR(actual.getY(), wanted.getY(), tolerance) << what;
    EXPECT_NEAR(actual.getWidth(), wanted.getWidth(), tolerance) << what;
    EXPECT_NEAR(actual.getHeight(), wanted.getHeight(), tolerance) << what;
}

// The pattern with every % replaced by the id argument gid.
inline std::string withId(std::string pattern, const std::string& gid) {
    for (size_t at; (at = pattern.find('%')) != std::string::npos;) pattern.replace(at, 1, gid);
    return pattern;
}

} // namespace shapes

#endif // _shape_checks_h
