/*
 * gtypes.h: the small geometric values of the graphics layer: a point, a
 * size and a rectangle, all in pixels of a window (x grows to the right,
 * y grows downward). They are plain values: copy them freely.
 *
 *     GRectangle box(10, 20, 100, 50);
 *     if (box.contains(GPoint(15, 30))) cout << box << endl;   // (10, 20, 100, 50)
 */
#ifndef _gtypes_h
#define _gtypes_h

#include <iosfwd>
#include <string>

class GPoint {
public:
    GPoint();
    GPoint(double x, double y);

    double getX() const;
    double getY() const;

    // "(x, y)", each field with six significant digits.
    std::string toString() const;

private:
    double x;
    double y;
};

class GDimension {
public:
    GDimension();
    GDimension(double width, double height);

    double getWidth() const;
    double getHeight() const;
    std::string toString() const;

private:
    double width;
    double height;
};

class GRectangle {
public:
    GRectangle();
    GRectangle(double x, double y, double width, double height);

    double getX() const;
    double getY() const;
    double getWidth() const;
    double getHeight() const;

    // True when the width or the height is 0 or less (a NaN size is not empty).
    bool isEmpty() const;

    // The left and top edges belong to the rectangle, the right and bottom
    // edges do not; a NaN coordinate is never contained.
    bool contains(double x, double y) const;
    bool contains(GPoint pt) const;

    std::string toString() const;

private:
    double x;
    double y;
    double width;
    double height;
};

std::ostream& operator<<(std::ostream& os, const GPoint& pt);
std::ostream& operator<<(std::ostream& os, const GDimension& dim);
std::ostream& operator<<(std::ostream& os, const GRectangle& rect);

// Exact field-by-field comparison: -0 equals +0, a NaN field equals nothing.
bool operator==(const GPoint& p1, const GPoint& p2);
bool operator!=(const GPoint& p1, const GPoint& p2);
bool operator==(const GDimension& d1, const GDimension& d2);
bool operator!=(const GDimension& d1, const GDimension& d2);
bool operator==(const GRectangle& r1, const GRectangle& r2);
bool operator!=(const GRectangle& r1, const GRectangle& r2);

// The exclusive-or of the 32-bit words of every field, masked to be
// non-negative; equal values hash alike and -0 hashes like +0.
int hashCode(const GPoint& pt);
int hashCode(const GDimension& dim);
int hashCode(const GRectangle& rect);

#endif // _gtypes_h
