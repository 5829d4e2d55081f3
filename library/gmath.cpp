/*
 * gmath.cpp: degree trigonometry and vector length and direction.
 */
#include "gmath.h"

#include <cmath>

const double PI = 3.141592653589793;
const double E = 2.718281828459045;

double toRadians(double degrees) {
    return PI * degrees / 180;      // multiply first: nothing snapped to whole values
}

double toDegrees(double radians) {
    return 180 * radians / PI;
}

double sinDegrees(double angle) {
    return std::sin(toRadians(angle));
}

double cosDegrees(double angle) {
    return std::cos(toRadians(angle));
}

double tanDegrees(double angle) {
    return std::tan(toRadians(angle));
}

double vectorDistance(double x, double y) {
    return std::sqrt(x * x + y * y);
}

double vectorDistance(const GPoint& pt) {
    return vectorDistance(pt.getX(), pt.getY());
}

double vectorAngle(double x, double y) {
    if (x == 0 && y == 0) return 0;
    // Screen y grows downward; flipping the sign bit keeps (-1, -0) at +180.
    return toDegrees(std::atan2(-y, x));
}

double vectorAngle(const GPoint& pt) {
    return vectorAngle(pt.getX(), pt.getY());
}
