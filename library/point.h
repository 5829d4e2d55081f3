/*
 * point.h: a pair of integer coordinates, for grid-based programs.
 *
 *     Point p(3, -4);
 *     cout << p << endl;        // (3,-4)
 *     HashMap<Point, int> seen; // hashCode(Point) makes it a key
 */
#ifndef _point_h
#define _point_h

#include <iosfwd>
#include <string>

class Point {
public:
    Point();
    Point(int x, int y);

    int getX() const;
    int getY() const;

    // "(x,y)" with no blank after the comma.
    std::string toString() const;

    bool operator==(const Point& p) const;
    bool operator!=(const Point& p) const;

private:
    int x;
    int y;
};

std::ostream& operator<<(std::ostream& os, const Point& p);

// (x XOR y) masked to be non-negative.
int hashCode(const Point& p);

#endif // _point_h
