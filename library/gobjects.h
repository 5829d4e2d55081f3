/*
 * gobjects.h: the drawable shapes of a graphics window and the compound that
 * groups them. Every shape has a peer in the back end, created by its
 * constructor and deleted by its destructor; each setter keeps a local copy
 * and sends one command, so getters, bounds and hit tests are answered here.
 * The shapes ask the back end only for what it alone knows: the size of a
 * label's text and of an image, and the bounds of a transformed arc.
 *
 *     GRect* box = new GRect(10, 20, 100, 50);
 *     box->setFilled(true);
 *     window.add(box);
 *
 * Geometry: doubles in window pixels, x to the right, y downward; angles in
 * degrees, counter-clockwise on screen. A shape's outline is stored relative
 * to its location, and scale and rotation act about that location.
 *
 * Compounds and windows hold plain pointers and never delete what they hold.
 * Destroying an object that a compound still holds takes it out of that
 * compound's list, and destroying a compound clears the parent of each child
 * it held, so no list or parent ever names a destroyed object.
 */
#ifndef _gobjects_h
#define _gobjects_h

#include <memory>
#include <string>
#include <vector>

#include "gtypes.h"
#include "vector.h"

class GCompound;
class LinkGuard;
class StackingOrder;

// The font every new label starts with.
extern const std::string DEFAULT_GLABEL_FONT;

class GObject {
public:
    // The 2 by 2 matrix that mirrors the back end's scale and rotation. It
    // acts on offsets from the object's location: (x, y) goes to
    // (m00 x + m01 y, m10 x + m11 y).
    class Matrix2D {
    public:
        Matrix2D();     // identity

        // A new transform is multiplied on the right, so it acts on the
        // object's own coordinates before the transforms applied earlier.
        void applyScale(double sx, double sy);
        void applyRotate(double theta);     // degrees, counter-clockwise on screen

        GPoint image(double x, double y) const;
        GPoint image(const GPoint& pt) const;

        // The inverse image; with a zero determinant the coordinates are
        // not finite, so every hit test that uses them answers false.
        GPoint preimage(double x, double y) const;
        GPoint preimage(const GPoint& pt) const;

    private:
        double m00, m01, m10, m11;
    };

    virtual ~GObject();

    // Bounds in the frame of the object's location (the window, or the
    // holding compound's own frame).
    virtual GRectangle getBounds() const = 0;

    // Untransformed: the bounds rectangle decides (left and top edges in,
    // right and bottom out). Transformed: the back end is asked.
    virtual bool contains(double x, double y) const;

    virtual std::string getType() const = 0;
    virtual std::string toString() const = 0;

    bool contains(GPoint pt) const;

    double getX() const;
    double getY() const;
    GPoint getLocation() const;
    void setLocation(double x, double y);
    void setLocation(const GPoint& pt);
    void move(double dx, double dy);

    double getWidth() const;
    double getHeight() const;
    GDimension getSize() const;

    void setLineWidth(double lineWidth);
    double getLineWidth() const;

    // The text is stored and sent exactly as given; getColor normalises it
    // and fails when it is not a colour. The colour texts are listed at
    // GWindow::setColor (gwindow.h); a text that names no colour is drawn
    // in black, and the back end says so once per name.
    void setColor(std::string color);
    void setColor(int rgb);
    std::string getColor() const;

    void scale(double sf);
    void scale(double sx, double sy);
    void rotate(double theta);

    void setVisible(bool flag);
    bool isVisible() const;

    // Stacking order within the holding compound; nothing happens without one.
    void sendForward();
    void sendToFront();
    void sendBackward();
    void sendToBack();

    // The compound that last added this object, or null.
    GCompound* getParent() const;

    GObject(const GObject&) = delete;       // the address is the object's name on the wire
    GObject& operator=(const GObject&) = delete;

protected:
    GObject();

    double x;
    double y;
    double lineWidth;
    std::string color;
    bool visible;
    bool transformed;       // set by the first scale or rotate, never cleared
    GCompound* parent;
    Matrix2D matrix;

private:
    // Every compound whose list holds this object, once per occurrence, so
    // that a destroyed object can take itself out of each of them.
    std::vector<GCompound*> holders;

    friend class GCompound;
};

// The fill that GRect, GOval, GArc and GPolygon share: whether the inside
// is painted, and in which colour. Each shape keeps one and forwards its
// setFilled, isFilled, setFillColor and getFillColor to it; a setter stores
// the value and sends one command for the shape. Not for student code.
class FillState {
public:
    void setFilled(GObject* shape, bool flag);
    bool isFilled() const;

    // "" means the back end's default (the outline colour); any other text
    // is normalised, and a bad one fails after being stored, before
    // anything is sent.
    void setFillColor(GObject* shape, const std::string& color);
    void setFillColor(GObject* shape, int rgb);
    std::string getFillColor() const;

private:
    bool filled = false;
    std::string fillColor;
};

class GRect : public GObject {
public:
    GRect(double width, double height);
    GRect(double x, double y, double width, double height);
    ~GRect() override;

    GRectangle getBounds() const override;
    bool contains(double x, double y) const override;    // near edges out, far edges in
    using GObject::contains;
    std::string getType() const override;
    std::string toString() const override;

    void setSize(double width, double height);      // fails once transformed
    void setSize(const GDimension& size);
    void setBounds(double x, double y, double width, double height);
    void setBounds(const GRectangle& bounds);

    void setFilled(bool flag);
    bool isFilled() const;

    // "" means the back end's default (the outline colour); any other text
    // is normalised, and a bad one fails after being stored.
    void setFillColor(std::string color);
    void setFillColor(int rgb);
    std::string getFillColor() const;

protected:
    GRect();    // for the subclasses, whose own creating step sends the create command

    virtual void create(double width, double height);

    double width;
    double height;
    FillState fill;
};

class GRoundRect : public GRect {
public:
    GRoundRect(double width, double height);
    GRoundRect(double width, double height, double corner);
    GRoundRect(double x, double y, double width, double height);
    GRoundRect(double x, double y, double width, double height, double corner);
    ~GRoundRect() override;

    bool contains(double x, double y) const override;    // all four edges in, corners cut
    using GObject::contains;
    std::string getType() const override;
    std::string toString() const override;

protected:
    void createRoundRect(double width, double height, double corner);

    double corner;      // diameter of the corner ellipse
};

class G3DRect : public GRect {
public:
    G3DRect(double width, double height);
    G3DRect(double width, double height, bool raised);
    G3DRect(double x, double y, double width, double height);
    G3DRect(double x, double y, double width, double height, bool raised);
    ~G3DRect() override;

    std::string getType() const override;
    std::string toString() const override;

    void setRaised(bool raised);
    bool isRaised() const;

protected:
    void create3DRect(double width, double height, bool raised);

    bool raised;
};

// An ellipse inscribed in a width-by-height box whose upper-left corner is
// the location; its outline belongs to it.
class GOval : public GObject {
public:
    GOval(double width, double height);
    GOval(double x, double y, double width, double height);
    ~GOval() override;

    GRectangle getBounds() const override;
    bool contains(double x, double y) const override;
    using GObject::contains;
    std::string getType() const override;
    std::string toString() const override;

    void setSize(double width, double height);      // fails once transformed
    void setSize(const GDimension& size);
    void setBounds(double x, double y, double width, double height);
    void setBounds(const GRectangle& bounds);

    void setFilled(bool flag);
    bool isFilled() const;

    // As GRect's.
    void setFillColor(std::string color);
    void setFillColor(int rgb);
    std::string getFillColor() const;

protected:
    void create(double width, double height);

    double width;
    double height;
    FillState fill;
};

// A piece of the ellipse inscribed in the frame box (upper-left corner at
// the location), from startAngle through sweepAngle degrees; a negative
// sweep runs clockwise. Unfilled it is the curve alone, filled the pie
// slice between the curve and the ellipse's centre.
class GArc : public GObject {
public:
    GArc(double width, double height, double start, double sweep);
    GArc(double x, double y, double width, double height, double start, double sweep);
    ~GArc() override;

    // Transformed: the back end is asked.
    GRectangle getBounds() const override;
    // Unfilled: a band of about 1.25 pixels on either side of the curve.
    // Both ends of the arc belong to it.
    bool contains(double x, double y) const override;
    using GObject::contains;
    std::string getType() const override;
    std::string toString() const override;

    void setStartAngle(double start);
    double getStartAngle() const;
    void setSweepAngle(double sweep);
    double getSweepAngle() const;

    // The points of the ellipse at the start and at the end of the arc,
    // untransformed.
    GPoint getStartPoint() const;
    GPoint getEndPoint() const;

    // Moves and resizes the frame in one command; allowed when transformed.
    void setFrameRectangle(double x, double y, double width, double height);
    void setFrameRectangle(const GRectangle& bounds);
    GRectangle getFrameRectangle() const;      // (x, y, frameWidth, frameHeight)

    void setFilled(bool flag);
    bool isFilled() const;
    void setFillColor(std::string color);      // as GRect's
    void setFillColor(int rgb);
    std::string getFillColor() const;

protected:
    void create(double width, double height, double start, double sweep);

    double startAngle;
    double sweepAngle;
    double frameWidth;
    double frameHeight;
    FillState fill;

private:
    GPoint getArcPoint(double angle) const;     // degrees
    GPoint ellipsePoint(double t) const;        // radians
    bool containsAngle(double theta) const;
};

// A segment from the location (the start point) to the end point, which is
// kept relative to the start, so moving the line carries the whole segment.
class GLine : public GObject {
public:
    GLine(double x0, double y0, double x1, double y1);
    ~GLine() override;

    GRectangle getBounds() const override;
    // A band of 1.5 pixels around the segment's line, within 1.5 pixels of
    // its box: points just beyond an end count.
    bool contains(double x, double y) const override;
    using GObject::contains;
    std::string getType() const override;
    std::string toString() const override;

    void setStartPoint(double x, double y);     // the end point stays where it was
    GPoint getStartPoint() const;
    void setEndPoint(double x, double y);
    GPoint getEndPoint() const;                 // untransformed

protected:
    double dx;      // end minus start, untransformed
    double dy;
};

// A closed outline through vertices relative to the location, added one at
// a time; the last vertex joins the first. Hit tests follow the even-odd
// rule, filled or not.
class GPolygon : public GObject {
public:
    GPolygon();
    ~GPolygon() override;

    GRectangle getBounds() const override;
    bool contains(double x, double y) const override;
    using GObject::contains;
    std::string getType() const override;
    std::string toString() const override;

    void addVertex(double x, double y);
    // From the vertex added last, or from the polygon's own origin (0, 0)
    // before the first vertex.
    void addEdge(double dx, double dy);
    void addPolarEdge(double r, double theta);      // degrees, counter-clockwise on screen
    Vector<GPoint> getVertices() const;             // a copy

    void setFilled(bool flag);
    bool isFilled() const;
    void setFillColor(std::string color);      // as GRect's
    void setFillColor(int rgb);
    std::string getFillColor() const;

protected:
    Vector<GPoint> vertices;
    double lastX;
    double lastY;
    FillState fill;
};

// A line of text in a font, placed by the left end of its baseline. The back
// end lays the text out and reports its size and the font's ascent and
// descent; the label keeps them for its bounds and hit tests.
class GLabel : public GObject {
public:
    explicit GLabel(std::string label);
    GLabel(std::string label, double x, double y);
    ~GLabel() override;

    GRectangle getBounds() const override;
    bool contains(double x, double y) const override;    // every edge of the box in
    using GObject::contains;
    std::string getType() const override;
    std::string toString() const override;

    // Asks the back end for the new size, ascent and descent.
    void setFont(std::string font);
    std::string getFont() const;

    // Asks the back end for the new size; ascent and descent depend on the
    // font only and stay.
    void setLabel(std::string label);
    std::string getLabel() const;

    double getFontAscent() const;
    double getFontDescent() const;

protected:
    void create(const std::string& label);

    std::string label;
    std::string font;
    double width;
    double height;
    double ascent;
    double descent;

private:
    // Within the caller's turn on the link.
    void readSize(LinkGuard& hold);
    void readFontMetrics(LinkGuard& hold);
};

// A picture read by the back end from an image file (relative to the
// program's current folder), placed by its top-left corner. Its size is the
// one the back end reported when it loaded the file.
class GImage : public GObject {
public:
    // Fail when the back end cannot load the file; the peer is still deleted.
    explicit GImage(std::string filename);
    GImage(std::string filename, double x, double y);
    ~GImage() override;

    GRectangle getBounds() const override;
    bool contains(double x, double y) const override;    // near edges out, far edges in
    using GObject::contains;
    std::string getType() const override;
    std::string toString() const override;

protected:
    void create(std::string filename);

    std::string filename;
    double width;
    double height;
};

class GCompound : public GObject {
public:
    GCompound();
    ~GCompound() override;

    // Appends gobj on top and makes this compound its parent. A null
    // object, the compound itself or a compound that holds this one
    // (directly or further up) is refused before anything is sent.
    void add(GObject* gobj);
    void add(GObject* gobj, double x, double y);

    void remove(GObject* gobj);     // the lowest occurrence; absent: nothing
    void removeAt(int index);
    void removeAll();               // bottom-most first

    int getElementCount() const;
    GObject* getElement(int index) const;

    // Bounds of the children in the frame of this compound's location.
    // Without children (empty nested compounds count as none) the result
    // is the sentinel (x + 1e20, y + 1e20, -2e20, -2e20). Both this and
    // contains go through nested compounds of any depth in one pass,
    // without recursion; a child of a class derived from GCompound is
    // asked, as any other child is, so what it overrides holds.
    GRectangle getBounds() const override;
    bool contains(double x, double y) const override;
    using GObject::contains;
    std::string getType() const override;
    std::string toString() const override;

    // Each acts on the lowest occurrence of gobj and sends one command only
    // when the order changed.
    void sendForward(GObject* gobj);
    void sendToFront(GObject* gobj);
    void sendBackward(GObject* gobj);
    void sendToBack(GObject* gobj);

    // The compound's own place in its parent's order.
    using GObject::sendForward;
    using GObject::sendToFront;
    using GObject::sendBackward;
    using GObject::sendToBack;

private:
    // The children in stacking order: index 0 is drawn first (bottom-most).
    // Finding or taking out a child costs the same whatever the compound
    // holds. Threads share the list, so it is reached only within a turn
    // on the link.
    class Children {
    public:
        Children();
        ~Children();
        StackingOrder& in(LinkGuard& hold) const;

    private:
        std::unique_ptr<StackingOrder> order;
    };

    int findGObject(LinkGuard& hold, GObject* gobj) const;
    void refuseUnholdable(LinkGuard& hold, const GObject* gobj) const;
    void refuseBadIndex(LinkGuard& hold, int index, bool forRemoval) const;
    bool isSelfOrHeldBy(LinkGuard& hold, const GObject* gobj) const;
    GPoint ownPoint(GPoint pt) const;
    void forgetChild(GObject* gobj);
    void dropAllOccurrences(LinkGuard& hold, GObject* gobj);

    struct Extent;

    Children children;

    friend class GObject;
};

#endif // _gobjects_h
