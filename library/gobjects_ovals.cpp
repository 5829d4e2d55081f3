/*
 * gobjects_ovals.cpp: GOval and GArc, the ellipse and the piece of one.
 * Angles are degrees, counter-clockwise on screen from 3 o'clock.
 */
#include "gobjects.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "error.h"
#include "gmath.h"
#include "private/platformpointer.h"
#include "private/objects/gobjectsparts.h"
#include "private/link/linklock.h" // a change and its command are one turn on the link

namespace {

PlatformPointer pp = {getPlatform()};

} // namespace

// An unfilled arc is hit within this many pixels, in all, across its curve
// (half of it on either side) on a circle; on an ellipse the band is scaled
// by the mean radius.
static const double ARC_BAND = 2.5;

// ---- GOval ----

GOval::GOval(double width, double height) {
    create(width, height);
}

GOval::GOval(double x, double y, double width, double height) {
    create(width, height);
    setLocation(x, y);
}

GOval::~GOval() {
}

void GOval::create(double width, double height) {
    LinkGuard hold;
    x = 0;
    y = 0;
    this->width = width;
    this->height = height;
    fill = FillState();
    pp->createGOval(hold, this, width, height);
}

GRectangle GOval::getBounds() const {
    if (!transformed) {
        return GRectangle(x, y, width, height);
    }
    return transformedBoxBounds(matrix, x, y, width, height);
}

// The outline belongs to the oval; one of zero width or height holds nothing.
bool GOval::contains(double px, double py) const {
    GPoint own = matrix.preimage(px - x, py - y);
    double rx = width / 2;
    double ry = height / 2;
    if (rx == 0 || ry == 0) {
        return false;
    }
    return ellipseLevel(own.getX() - rx, own.getY() - ry, rx, ry) <= 1.0;
}

std::string GOval::getType() const {
    return "GOval";
}

std::string GOval::toString() const {
    std::ostringstream out;
    out << "GOval(" << x << ", " << y << ", " << width << ", " << height << ")";
    return out.str();
}

void GOval::setSize(double width, double height) {
    LinkGuard hold;
    if (transformed) {
        error("GOval::setSize: Object has been transformed");
    }
    this->width = width;
    this->height = height;
    pp->setSize(hold, this, width, height);
}

void GOval::setSize(const GDimension& size) {
    setSize(size.getWidth(), size.getHeight());
}

void GOval::setBounds(double x, double y, double width, double height) {
    LinkGuard hold;
    setLocation(x, y);
    setSize(width, height);
}

void GOval::setBounds(const GRectangle& bounds) {
    setBounds(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

void GOval::setFilled(bool flag) {
    fill.setFilled(this, flag);
}

bool GOval::isFilled() const {
    return fill.isFilled();
}

void GOval::setFillColor(std::string color) {
    fill.setFillColor(this, color);
}

void GOval::setFillColor(int rgb) {
    fill.setFillColor(this, rgb);
}

std::string GOval::getFillColor() const {
    return fill.getFillColor();
}

// ---- GArc ----

GArc::GArc(double width, double height, double start, double sweep) {
    create(width, height, start, sweep);
}

GArc::GArc(double x, double y, double width, double height, double start, double sweep) {
    create(width, height, start, sweep);
    setLocation(x, y);
}

GArc::~GArc() {
}

void GArc::create(double width, double height, double start, double sweep) {
    LinkGuard hold;
    x = 0;
    y = 0;
    startAngle = start;
    sweepAngle = sweep;
    frameWidth = width;
    frameHeight = height;
    fill = FillState();
    pp->createGArc(hold, this, width, height, start, sweep);
}

// An angle in degrees brought into 0..360 the way the angle test needs it:
// a negative angle counts back from 360 (so a tiny negative one may give 360).
static double normalizedAngle(double v) {
    return v < 0 ? 360 - std::fmod(-v, 360) : std::fmod(v, 360);
}

// Angles are parametric: theta is the direction of the point after the
// ellipse has been stretched into a circle. Both ends belong to the arc,
// also an end that lies exactly at 360 degrees, which the normalised point
// direction reaches as 0.
bool GArc::containsAngle(double theta) const {
    double lo = std::min(startAngle, startAngle + sweepAngle);
    double extent = std::fabs(sweepAngle);
    if (extent >= 360) {
        return true;
    }
    theta = normalizedAngle(theta);
    lo = normalizedAngle(lo);
    if (lo + extent > 360) {    // the arc crosses 0 degrees
        return theta >= lo || theta <= lo + extent - 360;
    }
    return (lo <= theta && theta <= lo + extent) || theta + 360 <= lo + extent;
}

GPoint GArc::getArcPoint(double angle) const {
    return ellipsePoint(angle * PI / 180);
}

// t in radians; y grows downward, so the sine is subtracted.
GPoint GArc::ellipsePoint(double t) const {
    double rx = frameWidth / 2;
    double ry = frameHeight / 2;
    return GPoint(x + rx + rx * std::cos(t), y + ry - ry * std::sin(t));
}

GRectangle GArc::getBounds() const {
    LinkGuard hold;
    if (transformed) {
        return pp->getBounds(hold, this);
    }
    double rx = frameWidth / 2;
    double ry = frameHeight / 2;
    double cx = x + rx;
    double cy = y + ry;
    double s = startAngle * PI / 180;
    double w = sweepAngle * PI / 180;
    GPoint p1 = ellipsePoint(s);
    GPoint p2 = ellipsePoint(s + w);
    double xMin = std::min(p1.getX(), p2.getX());
    double xMax = std::max(p1.getX(), p2.getX());
    double yMin = std::min(p1.getY(), p2.getY());
    double yMax = std::max(p1.getY(), p2.getY());
    // The ellipse's extreme points that lie on the arc.
    if (containsAngle(0)) xMax = cx + rx;
    if (containsAngle(90)) yMin = cy - ry;
    if (containsAngle(180)) xMin = cx - rx;
    if (containsAngle(270)) yMax = cy + ry;
    if (fill.isFilled()) {   // the pie slice reaches the centre
        xMin = std::min(xMin, cx);
        xMax = std::max(xMax, cx);
        yMin = std::min(yMin, cy);
        yMax = std::max(yMax, cy);
    }
    return GRectangle(xMin, yMin, xMax - xMin, yMax - yMin);
}

bool GArc::contains(double px, double py) const {
    if (transformed) {
        GPoint own = matrix.preimage(px - x, py - y);
        px = x + own.getX();
        py = y + own.getY();
    }
    double rx = frameWidth / 2;
    double ry = frameHeight / 2;
    if (rx == 0 || ry == 0) {
        return false;
    }
    double dx = px - (x + rx);
    double dy = py - (y + ry);
    double r = ellipseLevel(dx, dy, rx, ry);
    if (fill.isFilled()) {
        if (r > 1.0) {
            return false;
        }
    } else if (std::fabs(1.0 - r) > ARC_BAND / ((rx + ry) / 2)) {
        return false;
    }
    return containsAngle(std::atan2(-dy / ry, dx / rx) * 180 / PI);
}

std::string GArc::getType() const {
    return "GArc";
}

std::string GArc::toString() const {
    std::ostringstream out;
    out << "GArc(" << x << ", " << y << ", " << frameWidth << ", " << frameHeight << ", "
        << startAngle << ", " << sweepAngle << ")";
    return out.str();
}

void GArc::setStartAngle(double start) {
    LinkGuard hold;
    startAngle = start;
    pp->setStartAngle(hold, this, start);
}

double GArc::getStartAngle() const {
    return startAngle;
}

void GArc::setSweepAngle(double sweep) {
    LinkGuard hold;
    sweepAngle = sweep;
    pp->setSweepAngle(hold, this, sweep);
}

double GArc::getSweepAngle() const {
    return sweepAngle;
}

GPoint GArc::getStartPoint() const {
    return getArcPoint(startAngle);
}

GPoint GArc::getEndPoint() const {
    return getArcPoint(startAngle + sweepAngle);
}

void GArc::setFrameRectangle(double x, double y, double width, double height) {
    LinkGuard hold;
    this->x = x;
    this->y = y;
    frameWidth = width;
    frameHeight = height;
    pp->setFrameRectangle(hold, this, x, y, width, height);
}

void GArc::setFrameRectangle(const GRectangle& bounds) {
    setFrameRectangle(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

GRectangle GArc::getFrameRectangle() const {
    return GRectangle(x, y, frameWidth, frameHeight);
}

void GArc::setFilled(bool flag) {
    fill.setFilled(this, flag);
}

bool GArc::isFilled() const {
    return fill.isFilled();
}

void GArc::setFillColor(std::string color) {
    fill.setFillColor(this, color);
}

void GArc::setFillColor(int rgb) {
    fill.setFillColor(this, rgb);
}

std::string GArc::getFillColor() const {
    return fill.getFillColor();
}
