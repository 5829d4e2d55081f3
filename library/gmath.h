/*
 * gmath.h: angles in degrees and the length and direction of a vector.
 * Angles count counter-clockwise as seen on the screen, where y grows
 * downward, so "up" (negative y) is +90 degrees.
 *
 *     double a = vectorAngle(0, -1);   // 90
 *     double d = vectorDistance(3, 4); // 5
 */
#ifndef _gmath_h
#define _gmath_h

#include "gtypes.h"

extern const double PI;     // the double nearest to pi
extern const double E;      // the double nearest to e

double toRadians(double degrees);
double toDegrees(double radians);

// The maths library's results for the angle in radians, unrounded.
double sinDegrees(double angle);
double cosDegrees(double angle);
double tanDegrees(double angle);

double vectorDistance(double x, double y);
double vectorDistance(const GPoint& pt);

// Direction of (x, y) in degrees, -180 to +180; 0 for the zero vector.
double vectorAngle(double x, double y);
double vectorAngle(const GPoint& pt);

#endif // _gmath_h
