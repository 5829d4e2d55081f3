/*
 * gobjects.cpp: GObject with its transform, the rectangles and GCompound,
 * and what the shape families share; the ovals and arcs, the lines and
 * polygons, and the labels and images have sources of their own.
 * Every setter updates the local copy first and then sends one command.
 */
#include "gobjects.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "error.h"
#include "gmath.h"
#include "private/colortext.h"
#include "private/objects/gobjectsparts.h"
#include "private/link/linklock.h" // a change and its command are one turn on the link
#include "private/platformpointer.h"
#include "private/platformstate.h"  // event sources retire themselves
#include "private/objects/stackingorder.h"

namespace {

PlatformPointer pp = {getPlatform()};

// One side of the check that keeps a compound from holding itself: a walk
// from one compound over the compounds it reaches, one neighbour at a time.
// neighbour(c, i, next) sets next to c's i-th neighbour (null for an empty
// place) and returns true, or returns false when c has no more.
template <typename Neighbour>
class CompoundWalk {
public:
    CompoundWalk(const GCompound* from, Neighbour neighbour) : neighbour(neighbour), found{from}, reached{from} {}

    // Sets next to the object one step further and returns true; false once
    // every step has been taken.
    bool step(const GObject*& next) {
        while (opening < found.size()) {
            if (neighbour(found[opening], index, next)) {
                index++;
                auto compound = dynamic_cast<const GCompound*>(next);
                if (compound != nullptr && reached.insert(compound).second) found.push_back(compound);
                return true;
            }
            opening++;
            index = 0;
        }
        return false;
    }

private:
    Neighbour neighbour;
    std::vector<const GCompound*> found;    // in the order reached; those before opening have no more steps
    std::size_t opening = 0;
    std::size_t index = 0;                  // the next neighbour of found[opening]
    std::unordered_set<const GCompound*> reached;
};

// The stack of a walk through a nest of compounds: one frame per compound
// the walk has entered and not yet left. Its memory is kept for the next
// walk of the same thread, so a deep nest measured again and again takes
// no fresh pages, which cost more than the walk itself. A walk that starts
// while another runs (a subclass's getBounds that calls GCompound's) takes
// a stack of its own.
template <typename Frame>
class WalkStack {
public:
    WalkStack() {
        if (!spares().empty()) {
            frames.swap(spares().back());
            spares().pop_back();
        }
    }
    ~WalkStack() {
        frames.clear();
        spares().push_back(std::move(frames));
    }
    WalkStack(const WalkStack&) = delete;
    WalkStack& operator=(const WalkStack&) = delete;

    void push(const Frame& frame) { frames.push_back(frame); }
    void pop() { frames.pop_back(); }
    Frame& top() { return frames.back(); }     // valid until the next push
    bool empty() const { return frames.empty(); }

private:
    static std::vector<std::vector<Frame>>& spares() {
        static thread_local std::vector<std::vector<Frame>> kept;
        return kept;
    }

    std::vector<Frame> frames;
};

} // namespace

const std::string DEFAULT_GLABEL_FONT = "Dialog-13";

// Corners of the empty bounding box: any real corner lies inside them.
static const double BOUNDS_SENTINEL = 1e20;

// ---- Shared by the shape families ----

GRectangle boundsAround(double x, double y, const std::vector<GPoint>& offsets) {
    if (offsets.empty()) {
        return GRectangle(x, y, 0, 0);
    }
    double minX = offsets[0].getX(), maxX = minX;
    double minY = offsets[0].getY(), maxY = minY;
    for (const GPoint& p : offsets) {
        if (p.getX() < minX) minX = p.getX();
        if (p.getX() > maxX) maxX = p.getX();
        if (p.getY() < minY) minY = p.getY();
        if (p.getY() > maxY) maxY = p.getY();
    }
    return GRectangle(x + minX, y + minY, maxX - minX, maxY - minY);
}

GRectangle transformedBoxBounds(const GObject::Matrix2D& matrix, double x, double y,
                                double width, double height) {
    return boundsAround(x, y, {GPoint(0, 0), matrix.image(0, height),
                               matrix.image(width, height), matrix.image(width, 0)});
}

bool boxContains(const GObject::Matrix2D& matrix, double dx, double dy, double width,
                 double height) {
    GPoint own = matrix.preimage(dx, dy);
    double u = own.getX();
    double v = own.getY();
    return u > 0 && u <= width && v > 0 && v <= height;
}

double ellipseLevel(double dx, double dy, double rx, double ry) {
    return dx * dx / (rx * rx) + dy * dy / (ry * ry);
}

// ---- FillState ----

void FillState::setFilled(GObject* shape, bool flag) {
    LinkGuard hold;
    filled = flag;
    pp->setFilled(hold, shape, flag);
}

bool FillState::isFilled() const {
    return filled;
}

void FillState::setFillColor(GObject* shape, const std::string& color) {
    LinkGuard hold;
    fillColor = color;
    if (fillColor != "") {
        fillColor = rgbToColorText(colorTextToRGB(color));
    }
    pp->setFillColor(hold, shape, fillColor);
}

void FillState::setFillColor(GObject* shape, int rgb) {
    LinkGuard hold;
    fillColor = rgbToColorText(rgb);
    pp->setFillColor(hold, shape, fillColor);
}

std::string FillState::getFillColor() const {
    return fillColor;
}

// ---- GObject::Matrix2D ----

GObject::Matrix2D::Matrix2D() : m00(1), m01(0), m10(0), m11(1) {
}

void GObject::Matrix2D::applyScale(double sx, double sy) {
    m00 *= sx;
    m01 *= sy;
    m10 *= sx;
    m11 *= sy;
}

// Multiplies by the rotation (c, s; -s, c) on the right: an own-frame point
// (1, 0) of an unscaled object goes to (c, -s), counter-clockwise on screen
// since y grows downward.
void GObject::Matrix2D::applyRotate(double theta) {
    double c = cosDegrees(theta);
    double s = sinDegrees(theta);
    double n00 = c * m00 - s * m01;
    double n01 = s * m00 + c * m01;
    double n10 = c * m10 - s * m11;
    double n11 = s * m10 + c * m11;
    m00 = n00;
    m01 = n01;
    m10 = n10;
    m11 = n11;
}

GPoint GObject::Matrix2D::image(double x, double y) const {
    return GPoint(m00 * x + m01 * y, m10 * x + m11 * y);
}

GPoint GObject::Matrix2D::image(const GPoint& pt) const {
    return image(pt.getX(), pt.getY());
}

GPoint GObject::Matrix2D::preimage(double x, double y) const {
    double det = m00 * m11 - m10 * m01;
    return GPoint((m11 * x - m01 * y) / det, (m00 * y - m10 * x) / det);
}

GPoint GObject::Matrix2D::preimage(const GPoint& pt) const {
    return preimage(pt.getX(), pt.getY());
}

// ---- GObject ----

GObject::GObject()
    : x(0), y(0), lineWidth(1.0), color(""), visible(true), transformed(false),
      parent(nullptr) {
}

// Takes the object out of every compound that still holds it, so no list
// keeps a dangling pointer; this is local bookkeeping and sends nothing.
GObject::~GObject() {
    LinkGuard hold;
    std::vector<GCompound*> stillHolding;
    stillHolding.swap(holders);
    for (GCompound* compound : stillHolding) {
        compound->dropAllOccurrences(hold, this);
    }
    retireSource(this);     // a late action event must not name this object
    try {
        pp->deleteGObject(hold, this);
    } catch (...) {
        // A destructor must not throw; the peer is lost with the link.
    }
}

bool GObject::contains(double x, double y) const {
    LinkGuard hold;
    if (transformed) {
        return pp->contains(hold, this, x, y);
    }
    return getBounds().contains(x, y);
}

bool GObject::contains(GPoint pt) const {
    return contains(pt.getX(), pt.getY());
}

double GObject::getX() const {
    return x;
}

double GObject::getY() const {
    return y;
}

GPoint GObject::getLocation() const {
    return GPoint(x, y);
}

void GObject::setLocation(double x, double y) {
    LinkGuard hold;
    this->x = x;
    this->y = y;
    pp->setLocation(hold, this, x, y);
}

void GObject::setLocation(const GPoint& pt) {
    setLocation(pt.getX(), pt.getY());
}

void GObject::move(double dx, double dy) {
    LinkGuard hold;
    setLocation(x + dx, y + dy);
}

double GObject::getWidth() const {
    return getBounds().getWidth();
}

double GObject::getHeight() const {
    return getBounds().getHeight();
}

GDimension GObject::getSize() const {
    GRectangle bounds = getBounds();
    return GDimension(bounds.getWidth(), bounds.getHeight());
}

void GObject::setLineWidth(double lineWidth) {
    LinkGuard hold;
    this->lineWidth = lineWidth;
    pp->setLineWidth(hold, this, lineWidth);
}

double GObject::getLineWidth() const {
    return lineWidth;
}

void GObject::setColor(std::string color) {
    LinkGuard hold;
    this->color = color;
    pp->setColor(hold, this, this->color);
}

void GObject::setColor(int rgb) {
    setColor(rgbToColorText(rgb));
}

std::string GObject::getColor() const {
    return rgbToColorText(colorTextToRGB(color));
}

void GObject::scale(double sf) {
    scale(sf, sf);
}

void GObject::scale(double sx, double sy) {
    LinkGuard hold;
    transformed = true;
    matrix.applyScale(sx, sy);
    pp->scale(hold, this, sx, sy);
}

void GObject::rotate(double theta) {
    LinkGuard hold;
    transformed = true;
    matrix.applyRotate(theta);
    pp->rotate(hold, this, theta);
}

void GObject::setVisible(bool flag) {
    LinkGuard hold;
    visible = flag;
    pp->setVisible(hold, this, flag);
}

bool GObject::isVisible() const {
    return visible;
}

void GObject::sendForward() {
    LinkGuard hold;
    if (parent != nullptr) {
        parent->sendForward(this);
    }
}

void GObject::sendToFront() {
    LinkGuard hold;
    if (parent != nullptr) {
        parent->sendToFront(this);
    }
}

void GObject::sendBackward() {
    LinkGuard hold;
    if (parent != nullptr) {
        parent->sendBackward(this);
    }
}

void GObject::sendToBack() {
    LinkGuard hold;
    if (parent != nullptr) {
        parent->sendToBack(this);
    }
}

GCompound* GObject::getParent() const {
    return parent;
}

// ---- GRect ----

GRect::GRect(double width, double height) : GRect() {
    create(width, height);
}

GRect::GRect(double x, double y, double width, double height) : GRect() {
    create(width, height);
    setLocation(x, y);
}

GRect::GRect() : width(0), height(0) {
}

GRect::~GRect() {
}

void GRect::create(double width, double height) {
    LinkGuard hold;
    x = 0;
    y = 0;
    this->width = width;
    this->height = height;
    fill = FillState();
    pp->createGRect(hold, this, width, height);
}

GRectangle GRect::getBounds() const {
    if (!transformed) {
        return GRectangle(x, y, width, height);
    }
    return transformedBoxBounds(matrix, x, y, width, height);
}

bool GRect::contains(double px, double py) const {
    return boxContains(matrix, px - x, py - y, width, height);
}

std::string GRect::getType() const {
    return "GRect";
}

std::string GRect::toString() const {
    std::ostringstream out;
    out << "GRect(" << x << ", " << y << ", " << width << ", " << height << ")";
    return out.str();
}

void GRect::setSize(double width, double height) {
    LinkGuard hold;
    if (transformed) {
        error("GRect::setSize: Object has been transformed");
    }
    this->width = width;
    this->height = height;
    pp->setSize(hold, this, width, height);
}

void GRect::setSize(const GDimension& size) {
    setSize(size.getWidth(), size.getHeight());
}

void GRect::setBounds(double x, double y, double width, double height) {
    LinkGuard hold;
    setLocation(x, y);
    setSize(width, height);
}

void GRect::setBounds(const GRectangle& bounds) {
    setBounds(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

void GRect::setFilled(bool flag) {
    fill.setFilled(this, flag);
}

bool GRect::isFilled() const {
    return fill.isFilled();
}

void GRect::setFillColor(std::string color) {
    fill.setFillColor(this, color);
}

void GRect::setFillColor(int rgb) {
    fill.setFillColor(this, rgb);
}

std::string GRect::getFillColor() const {
    return fill.getFillColor();
}

// ---- GRoundRect ----

GRoundRect::GRoundRect(double width, double height) : corner(0) {
    createRoundRect(width, height, 10);
}

GRoundRect::GRoundRect(double width, double height, double corner) : corner(0) {
    createRoundRect(width, height, corner);
}

GRoundRect::GRoundRect(double x, double y, double width, double height) : corner(0) {
    createRoundRect(width, height, 10);
    setLocation(x, y);
}

GRoundRect::GRoundRect(double x, double y, double width, double height, double corner)
    : corner(0) {
    createRoundRect(width, height, corner);
    setLocation(x, y);
}

GRoundRect::~GRoundRect() {
}

void GRoundRect::createRoundRect(double width, double height, double corner) {
    LinkGuard hold;
    x = 0;
    y = 0;
    this->width = width;
    this->height = height;
    fill = FillState();
    this->corner = corner;
    pp->createGRoundRect(hold, this, width, height, corner);
}

// The corner regions are quarter ellipses with radii a and b; elsewhere the
// whole box, edges included, is inside. A corner of 0 gives 0/0 (NaN) in
// the ellipse test, so only the four corner points fall outside.
bool GRoundRect::contains(double px, double py) const {
    GPoint own = matrix.preimage(px - x, py - y);
    double u = own.getX();
    double v = own.getY();
    if (u < 0 || u > width || v < 0 || v > height) {
        return false;
    }
    double a = std::min(width, corner) / 2;
    double b = std::min(height, corner) / 2;
    double dx = std::min(u, width - u);
    double dy = std::min(v, height - v);
    if (dx > a || dy > b) {
        return true;
    }
    return ellipseLevel(dx - a, dy - b, a, b) <= 1.0;
}

std::string GRoundRect::getType() const {
    return "GRoundRect";
}

std::string GRoundRect::toString() const {
    std::ostringstream out;
    out << "GRoundRect(" << x << ", " << y << ", " << width << ", " << height << ", "
        << corner << ")";
    return out.str();
}

// ---- G3DRect ----

G3DRect::G3DRect(double width, double height) : raised(false) {
    create3DRect(width, height, false);
}

G3DRect::G3DRect(double width, double height, bool raised) : raised(false) {
    create3DRect(width, height, raised);
}

G3DRect::G3DRect(double x, double y, double width, double height) : raised(false) {
    create3DRect(width, height, false);
    setLocation(x, y);
}

G3DRect::G3DRect(double x, double y, double width, double height, bool raised)
    : raised(false) {
    create3DRect(width, height, raised);
    setLocation(x, y);
}

G3DRect::~G3DRect() {
}

void G3DRect::create3DRect(double width, double height, bool raised) {
    LinkGuard hold;
    x = 0;
    y = 0;
    this->width = width;
    this->height = height;
    fill = FillState();
    this->raised = raised;
    pp->createG3DRect(hold, this, width, height, raised);
}

std::string G3DRect::getType() const {
    return "G3DRect";
}

std::string G3DRect::toString() const {
    std::ostringstream out;
    out << std::boolalpha << "G3DRect(" << x << ", " << y << ", " << width << ", " << height
        << ", " << raised << ")";
    return out.str();
}

void G3DRect::setRaised(bool raised) {
    LinkGuard hold;
    this->raised = raised;
    pp->setRaised(hold, this, raised);
}

bool G3DRect::isRaised() const {
    return raised;
}

// ---- GCompound ----

GCompound::Children::Children() : order(new StackingOrder) {
}

GCompound::Children::~Children() {
}

StackingOrder& GCompound::Children::in(LinkGuard&) const {
    return *order;
}

GCompound::GCompound() {
    LinkGuard hold;
    pp->createGCompound(hold, this);
}

// The children stay alive; each forgets this compound, so none keeps a
// dangling parent or holder. Sends nothing beyond the compound's delete.
GCompound::~GCompound() {
    LinkGuard hold;
    StackingOrder& order = children.in(hold);
    for (int i = 0; i < order.size(); i++) {
        GObject* child = order.at(i);
        auto& holders = child->holders;
        holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
        if (child->parent == this) {
            child->parent = nullptr;
        }
    }
}

void GCompound::add(GObject* gobj) {
    LinkGuard hold;
    refuseUnholdable(hold, gobj);
    pp->add(hold, this, gobj);
    children.in(hold).append(gobj);
    gobj->holders.push_back(this);
    gobj->parent = this;
}

void GCompound::add(GObject* gobj, double x, double y) {
    LinkGuard hold;
    refuseUnholdable(hold, gobj);
    gobj->setLocation(x, y);
    add(gobj);
}

void GCompound::remove(GObject* gobj) {
    LinkGuard hold;
    int index = findGObject(hold, gobj);
    if (index != -1) {
        removeAt(index);
    }
}

// The local list and parent change before the command goes out, so a
// failed send leaves no stale parent behind.
void GCompound::removeAt(int index) {
    LinkGuard hold;
    refuseBadIndex(hold, index, true);
    GObject* gobj = children.in(hold).removeAt(index);
    forgetChild(gobj);
    gobj->parent = nullptr;
    pp->remove(hold, gobj);
}

void GCompound::removeAll() {
    LinkGuard hold;
    while (children.in(hold).size() > 0) {
        removeAt(0);
    }
}

int GCompound::getElementCount() const {
    LinkGuard hold;
    return children.in(hold).size();
}

GObject* GCompound::getElement(int index) const {
    LinkGuard hold;
    refuseBadIndex(hold, index, false);
    return children.in(hold).at(index);
}

// The compounds the walks below step into themselves: plain GCompounds.
// A subclass may answer getBounds or contains its own way, so it is asked,
// as any other child is.
static const GCompound* plainCompound(const GObject* gobj) {
    return typeid(*gobj) == typeid(GCompound) ? static_cast<const GCompound*>(gobj) : nullptr;
}

// The extremes of the children's corners in a compound's own frame, as a
// walk gathers them: each child's box turned with the compound's matrix.
// Plain doubles: a walk takes in a box at every level of a nest.
struct GCompound::Extent {
    double minX = BOUNDS_SENTINEL, minY = BOUNDS_SENTINEL;
    double maxX = -BOUNDS_SENTINEL, maxY = -BOUNDS_SENTINEL;
    bool hasBox = false;    // some child had a real box

    // A child's box (left, top, width, height) in the owner's own frame.
    void take(double left, double top, double width, double height, const GCompound& owner) {
        hasBox = true;
        const double xs[] = {left, left + width, left, left + width};
        const double ys[] = {top, top, top + height, top + height};
        for (int i = 0; i < 4; i++) {
            double cx = xs[i], cy = ys[i];
            if (owner.transformed) {
                GPoint turned = owner.matrix.image(cx, cy);
                cx = turned.getX();
                cy = turned.getY();
            }
            if (cx < minX) minX = cx;
            if (cy < minY) minY = cy;
            if (cx > maxX) maxX = cx;
            if (cy > maxY) maxY = cy;
        }
    }

    void take(const GRectangle& r, const GCompound& owner) {
        take(r.getX(), r.getY(), r.getWidth(), r.getHeight(), owner);
    }

    // The finished extent of nested, a compound that owner holds.
    void take(const Extent& inner, const GCompound& nested, const GCompound& owner) {
        take(nested.x + inner.minX, nested.y + inner.minY, inner.maxX - inner.minX, inner.maxY - inner.minY,
             owner);
    }

    // In the frame of the owner's location.
    GRectangle box(const GCompound& owner) const {
        return GRectangle(owner.x + minX, owner.y + minY, maxX - minX, maxY - minY);
    }
};

// One walk over the nest, depth first with a stack of its own, so a nest
// of any depth is measured in one pass over its children: a nested plain
// compound's box is finished when its last child is, and then taken into
// the box of the compound that holds it. A nested compound without a real
// box (no shape anywhere under it) adds nothing; its sentinel box is no
// corner.
GRectangle GCompound::getBounds() const {
    LinkGuard hold;
    struct Open {
        const GCompound* compound;
        int slot;       // the next slot to visit
        Extent extent;
    };
    WalkStack<Open> path;
    path.push({this, 0, Extent()});
    while (true) {
        Open& open = path.top();
        StackingOrder& order = open.compound->children.in(hold);
        if (open.slot < order.slotCount()) {
            const GObject* child = order.inSlot(open.slot++);
            if (child == nullptr) continue;
            if (const GCompound* nested = plainCompound(child)) {
                path.push({nested, 0, Extent()});
                continue;
            }
            GRectangle r = child->getBounds();
            // A compound of a subclass without a real box answers the sentinel's negative width.
            bool realBox = dynamic_cast<const GCompound*>(child) == nullptr || r.getWidth() >= 0;
            if (realBox) open.extent.take(r, *open.compound);
            continue;
        }
        const GCompound* done = open.compound;
        Extent extent = open.extent;
        path.pop();
        if (path.empty()) {
            return extent.box(*done);
        }
        if (extent.hasBox) {
            path.top().extent.take(extent, *done, *path.top().compound);
        }
    }
}

// The same walk for a point: each nested plain compound is entered with
// the point taken into its own frame, and the first child, bottom-most
// first and depth first, that holds the point answers.
bool GCompound::contains(double px, double py) const {
    LinkGuard hold;
    struct Open {
        const GCompound* compound;
        int slot;       // the next slot to visit
        GPoint own;     // the point in the compound's own frame
    };
    WalkStack<Open> path;
    path.push({this, 0, ownPoint(GPoint(px, py))});
    while (!path.empty()) {
        Open& open = path.top();
        StackingOrder& order = open.compound->children.in(hold);
        if (open.slot == order.slotCount()) {
            path.pop();
            continue;
        }
        const GObject* child = order.inSlot(open.slot++);
        if (child == nullptr) continue;
        if (const GCompound* nested = plainCompound(child)) {
            path.push({nested, 0, nested->ownPoint(open.own)});
        } else if (child->contains(open.own.getX(), open.own.getY())) {
            return true;
        }
    }
    return false;
}

// A point of the frame this compound stands in, in the compound's own
// frame, where its children stand.
GPoint GCompound::ownPoint(GPoint pt) const {
    GPoint own(pt.getX() - x, pt.getY() - y);
    return transformed ? matrix.preimage(own) : own;
}

std::string GCompound::getType() const {
    return "GCompound";
}

std::string GCompound::toString() const {
    return "GCompound(...)";
}

// Moving one place up or down is an exchange with the neighbour, which
// then stands where gobj stood.
void GCompound::sendForward(GObject* gobj) {
    LinkGuard hold;
    StackingOrder& order = children.in(hold);
    int index = findGObject(hold, gobj);
    if (index == -1 || index == order.size() - 1) {
        return;
    }
    order.exchange(index, index + 1);
    pp->sendForward(hold, gobj);
}

void GCompound::sendToFront(GObject* gobj) {
    LinkGuard hold;
    StackingOrder& order = children.in(hold);
    int index = findGObject(hold, gobj);
    if (index == -1 || index == order.size() - 1) {
        return;
    }
    order.removeAt(index);
    order.append(gobj);
    pp->sendToFront(hold, gobj);
}

void GCompound::sendBackward(GObject* gobj) {
    LinkGuard hold;
    int index = findGObject(hold, gobj);
    if (index == -1 || index == 0) {
        return;
    }
    children.in(hold).exchange(index, index - 1);
    pp->sendBackward(hold, gobj);
}

void GCompound::sendToBack(GObject* gobj) {
    LinkGuard hold;
    int index = findGObject(hold, gobj);
    if (index == -1 || index == 0) {
        return;
    }
    children.in(hold).moveToBottom(index);
    pp->sendToBack(hold, gobj);
}

int GCompound::findGObject(LinkGuard& hold, GObject* gobj) const {
    return children.in(hold).indexOf(gobj);
}

// An index outside the children is refused as a Vector of as many elements
// refuses it, with the same message: get's for reading, operator[]'s for
// removing. The vector is made only on this failing path.
void GCompound::refuseBadIndex(LinkGuard& hold, int index, bool forRemoval) const {
    StackingOrder& order = children.in(hold);
    if (index >= 0 && index < order.size()) {
        return;
    }
    Vector<GObject*> sameSize(order.size(), nullptr);
    if (forRemoval) {
        sameSize[index];
    } else {
        sameSize.get(index);
    }
}

// Null, or a compound that would end up holding itself (bounds and hit
// tests would then recurse without end), is refused before anything is sent.
void GCompound::refuseUnholdable(LinkGuard& hold, const GObject* gobj) const {
    if (gobj == nullptr) {
        error("GCompound::add: Cannot add a null object");
    }
    if (isSelfOrHeldBy(hold, gobj)) {
        error("GCompound::add: Cannot add a compound to itself or to one of its own members");
    }
}

// True when gobj is this compound or holds it, directly or through any
// chain of compounds: adding it here would close a cycle. Two walks take
// turns, one step at a time: down from gobj through what it holds, and up
// from this compound through what holds it. Either alone finds a chain
// between the two, so the answer is known as soon as either has run out:
// the check costs about twice the smaller side. A deep nesting built from
// the outside in (gobj new and empty) or from the inside out (this compound
// new and held by none) so costs the same at every level, where a walk up
// or down alone would cost as much as the nesting is deep.
bool GCompound::isSelfOrHeldBy(LinkGuard& hold, const GObject* gobj) const {
    if (gobj == this) {
        return true;
    }
    auto top = dynamic_cast<const GCompound*>(gobj);
    if (top == nullptr) {
        return false;   // holds nothing
    }
    auto held = [&hold](const GCompound* c, std::size_t i, const GObject*& next) {
        if (i >= std::size_t(c->children.in(hold).slotCount())) return false;
        next = c->children.in(hold).inSlot(int(i));
        return true;
    };
    auto holding = [](const GCompound* c, std::size_t i, const GObject*& next) {
        if (i >= c->holders.size()) return false;
        next = c->holders[i];
        return true;
    };
    CompoundWalk<decltype(held)> down(top, held);
    CompoundWalk<decltype(holding)> up(this, holding);
    const GObject* next = nullptr;
    while (true) {
        if (!down.step(next)) return false;
        if (next == this) return true;
        if (!up.step(next)) return false;
        if (next == gobj) return true;
    }
}

// One occurrence of gobj has left this compound's list.
void GCompound::forgetChild(GObject* gobj) {
    auto& holders = gobj->holders;
    auto it = std::find(holders.begin(), holders.end(), this);
    if (it != holders.end()) {
        holders.erase(it);
    }
}

// gobj is being destroyed: every occurrence leaves the list, silently.
void GCompound::dropAllOccurrences(LinkGuard& hold, GObject* gobj) {
    children.in(hold).removeAll(gobj);
}
