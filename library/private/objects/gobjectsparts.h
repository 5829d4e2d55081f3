/*
 * gobjectsparts.h: what the sources of the gobjects unit share (the shape
 * families live in sources of their own behind gobjects.h). Not for
 * student code.
 */
#ifndef _gobjectsparts_h
#define _gobjectsparts_h

#include <string>
#include <vector>

#include "gobjects.h"
#include "gtypes.h"

// The smallest box around points given as offsets from the location
// (x, y); the first point starts the extremes. No points: (x, y, 0, 0).
GRectangle boundsAround(double x, double y, const std::vector<GPoint>& offsets);

// The bounds of a width-by-height box whose upper-left corner is the
// location, turned and stretched by the matrix about that corner (which
// therefore stays a corner of the result).
GRectangle transformedBoxBounds(const GObject::Matrix2D& matrix, double x, double y,
                                double width, double height);

// Whether the point (dx, dy), an offset from the location, taken back
// through the matrix lies in a width-by-height box at the location: the
// near edges (left, top) are out, the far edges in.
bool boxContains(const GObject::Matrix2D& matrix, double dx, double dy, double width,
                 double height);

// Where the offset (dx, dy) from an ellipse's centre lies against the
// ellipse of radii rx and ry: dx^2 / rx^2 + dy^2 / ry^2, at most 1 inside
// and exactly 1 on the outline. Each square is taken before it is divided,
// so a point whose sum is 1 in whole numbers, (1, 8) from the corner of a
// circle of radius 13, gives exactly 1 and counts as on the outline.
double ellipseLevel(double dx, double dy, double rx, double ry);

#endif // _gobjectsparts_h
