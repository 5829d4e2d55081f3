/*
 * gobjects_lines.cpp: GLine and GPolygon, the shapes made of straight
 * edges. Both keep their geometry relative to the location, so moving
 * them carries every point.
 */
#include "gobjects.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "gmath.h"
#include "private/platformpointer.h"
#include "private/objects/gobjectsparts.h"
#include "private/link/linklock.h" // a change and its command are one turn on the link

namespace {

PlatformPointer pp = {getPlatform()};

} // namespace

// A line is hit within 1.5 pixels; compared as a squared distance.
static const double LINE_TOLERANCE = 1.5;
static const double LINE_TOLERANCE_SQUARED = LINE_TOLERANCE * LINE_TOLERANCE;

static double squaredDistance(double x0, double y0, double x1, double y1) {
    return (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0);
}

// Whether d becomes 0 in single precision: a segment that short has no
// direction to measure from. Half the smallest float and less rounds to 0.
static bool vanishesAsFloat(double d) {
    return std::fabs(d) <= std::numeric_limits<float>::denorm_min() / 2;
}

// ---- GLine ----

GLine::GLine(double x0, double y0, double x1, double y1) : dx(0), dy(0) {
    LinkGuard hold;
    pp->createGLine(hold, this, x0, y0, x1, y1);
    x = x0;
    y = y0;
    dx = x1 - x0;
    dy = y1 - y0;
}

GLine::~GLine() {
}

GRectangle GLine::getBounds() const {
    GPoint extent = transformed ? matrix.image(dx, dy) : GPoint(dx, dy);
    double ex = extent.getX();
    double ey = extent.getY();
    double left = ex < 0 ? x + ex : x;
    double top = ey < 0 ? y + ey : y;
    return GRectangle(left, top, std::fabs(ex), std::fabs(ey));
}

// Near either end, or within the tolerance of the segment's line and of
// its box; the foot point is not held to the segment itself.
bool GLine::contains(double px, double py) const {
    GPoint extent = transformed ? matrix.image(dx, dy) : GPoint(dx, dy);
    double x0 = x, y0 = y;
    double x1 = x0 + extent.getX(), y1 = y0 + extent.getY();
    if (squaredDistance(px, py, x0, y0) < LINE_TOLERANCE_SQUARED
        || squaredDistance(px, py, x1, y1) < LINE_TOLERANCE_SQUARED) {
        return true;
    }
    if (px < std::min(x0, x1) - LINE_TOLERANCE || px > std::max(x0, x1) + LINE_TOLERANCE
        || py < std::min(y0, y1) - LINE_TOLERANCE || py > std::max(y0, y1) + LINE_TOLERANCE) {
        return false;
    }
    if (vanishesAsFloat(x0 - x1) && vanishesAsFloat(y0 - y1)) {
        return false;
    }
    double u = ((px - x0) * (x1 - x0) + (py - y0) * (y1 - y0)) / squaredDistance(x0, y0, x1, y1);
    double footX = x0 + u * (x1 - x0);
    double footY = y0 + u * (y1 - y0);
    return squaredDistance(px, py, footX, footY) < LINE_TOLERANCE_SQUARED;
}

std::string GLine::getType() const {
    return "GLine";
}

std::string GLine::toString() const {
    std::ostringstream out;
    out << "GLine(" << x << ", " << y << ", " << x + dx << ", " << y + dy << ")";
    return out.str();
}

void GLine::setStartPoint(double x, double y) {
    LinkGuard hold;
    dx += this->x - x;
    dy += this->y - y;
    this->x = x;
    this->y = y;
    pp->setStartPoint(hold, this, x, y);
}

GPoint GLine::getStartPoint() const {
    return GPoint(x, y);
}

void GLine::setEndPoint(double x, double y) {
    LinkGuard hold;
    dx = x - this->x;
    dy = y - this->y;
    pp->setEndPoint(hold, this, x, y);
}

GPoint GLine::getEndPoint() const {
    return GPoint(x + dx, y + dy);
}

// ---- GPolygon ----

GPolygon::GPolygon() : lastX(0), lastY(0) {
    LinkGuard hold;
    pp->createGPolygon(hold, this);
}

GPolygon::~GPolygon() {
}

// The vertices as they are drawn: turned and stretched about the location
// once transformed; offsets from the location either way.
static std::vector<GPoint> drawnVertices(const Vector<GPoint>& vertices, bool transformed,
                                         const GObject::Matrix2D& matrix) {
    std::vector<GPoint> drawn;
    for (const GPoint& vertex : vertices) {
        drawn.push_back(transformed ? matrix.image(vertex) : vertex);
    }
    return drawn;
}

GRectangle GPolygon::getBounds() const {
    return boundsAround(x, y, drawnVertices(vertices, transformed, matrix));
}

// Even-odd rule: a ray from the point to the right crosses the outline an
// odd number of times exactly when the point is inside. The closing edge
// back to the first vertex is implied; a last vertex repeating the first
// is skipped.
bool GPolygon::contains(double px, double py) const {
    std::vector<GPoint> drawn = drawnVertices(vertices, transformed, matrix);
    size_t n = drawn.size();
    if (n < 2) {
        return false;
    }
    if (vertices.get(0) == vertices.get(int(n) - 1)) {
        n--;
    }
    px -= x;
    py -= y;
    int crossings = 0;
    GPoint prev = drawn[0];
    for (size_t i = 1; i <= n; i++) {
        GPoint cur = drawn[i % n];
        bool prevBelow = prev.getY() > py;
        bool curBelow = cur.getY() > py;
        if (prevBelow != curBelow
            && (cur.getX() - prev.getX()) * (py - prev.getY()) / (cur.getY() - prev.getY())
                   > px - prev.getX()) {
            crossings++;
        }
        prev = cur;
    }
    return crossings % 2 == 1;
}

std::string GPolygon::getType() const {
    return "GPolygon";
}

std::string GPolygon::toString() const {
    std::ostringstream out;
    out << "GPolygon(" << vertices.size() << " vertices)";
    return out.str();
}

void GPolygon::addVertex(double x, double y) {
    LinkGuard hold;
    lastX = x;
    lastY = y;
    vertices.add(GPoint(x, y));
    pp->addVertex(hold, this, x, y);
}

void GPolygon::addEdge(double dx, double dy) {
    LinkGuard hold;
    addVertex(lastX + dx, lastY + dy);
}

void GPolygon::addPolarEdge(double r, double theta) {
    addEdge(r * cosDegrees(theta), -r * sinDegrees(theta));
}

Vector<GPoint> GPolygon::getVertices() const {
    return vertices;
}

void GPolygon::setFilled(bool flag) {
    fill.setFilled(this, flag);
}

bool GPolygon::isFilled() const {
    return fill.isFilled();
}

void GPolygon::setFillColor(std::string color) {
    fill.setFillColor(this, color);
}

void GPolygon::setFillColor(int rgb) {
    fill.setFillColor(this, rgb);
}

std::string GPolygon::getFillColor() const {
    return fill.getFillColor();
}
