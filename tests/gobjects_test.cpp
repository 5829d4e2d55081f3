// The transform matrix, the rectangles' bounds, hit tests and commands, and
// GCompound's lists, stacking and bounds.
#include "gobjects.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "error.h"
#include "support/error_of.h"
#include "support/expected_lines.h"
#include "support/shape_checks.h"

namespace {

using expected::expectLine;
using expected::expectLines;
using expected::id;
using expected::ignoreLaterLines;
using expected::runScenario;
using shapes::withId;
using Matrix2D = GObject::Matrix2D;

// Absolute slack for coordinates that have passed through sine and cosine: a turn by 90 degrees
// can leave a tiny remainder where 0 is expected. Results built only from sums of exact values are
// compared with EXPECT_EQ instead.
const double NEAR = 1e-9;

// Checks x and y separately, so a failure shows which coordinate is off; the what text tells apart
// calls that would otherwise fail at the same place.
void expectPoint(const GPoint& actual, double x, double y, const std::string& what) {
    EXPECT_NEAR(actual.getX(), x, NEAR) << what;
    EXPECT_NEAR(actual.getY(), y, NEAR) << what;
}

// ---- Matrix2D ----

TEST(Matrix2D, ScaleThenRotateTurnsBeforeStretching) {
    // The factors differ on purpose, so that the order of the two steps shows in the result.
    // Scaling first and turning afterwards would take (1, 0) to (2, 0) and then to (0, -2), not to
    // (0, -3).
    Matrix2D m;
    m.applyScale(2, 3);
    expectPoint(m.image(1, 0), 2, 0, "scaled (1, 0)");
    expectPoint(m.image(0, 1), 0, 3, "scaled (0, 1)");
    m.applyRotate(90);
    // The new rotation acts on own coordinates first: (1, 0) turns to
    // (0, -1), then the earlier scale stretches y by 3.
    expectPoint(m.image(1, 0), 0, -3, "(1, 0) after rotate");
    // Turning (0, 1) by 90 degrees gives (1, 0), and the x factor 2 then makes it (2, 0).
    expectPoint(m.image(0, 1), 2, 0, "(0, 1) after rotate");
}

TEST(Matrix2D, PositiveAnglesTurnCounterClockwiseOnScreen) {
    struct Case { double theta; double x; double y; };
    // On screen y grows downwards, so a counter-clockwise turn lifts (1, 0) towards negative y.
    // Each expected point is (cos theta, -sin theta); for 45 degrees that is about (0.707,
    // -0.707).
    const Case cases[] = {
        {0, 1, 0}, {90, 0, -1}, {180, -1, 0}, {-90, 0, 1}, {45, std::sqrt(0.5), -std::sqrt(0.5)},
    };
    for (const auto& c : cases) {
        // A fresh matrix for each angle is needed because applyRotate adds to what the matrix
        // already holds.
        Matrix2D m;
        m.applyRotate(c.theta);
        expectPoint(m.image(GPoint(1, 0)), c.x, c.y, "theta " + std::to_string(c.theta));
    }
}

TEST(Matrix2D, PreimageUndoesImage) {
    struct Case { double sx, sy, theta; };
    // The cases cover the identity, unequal factors, a mirroring negative factor with an angle
    // past 180, and factors that lie 10000 times apart.
    const Case cases[] = {{1, 1, 0}, {2, 3, 30}, {-1, 0.5, 200}, {0.01, 100, -75}};
    const GPoint points[] = {GPoint(0, 0), GPoint(5, -7), GPoint(-123.5, 0.25)};
    for (const auto& c : cases) {
        Matrix2D m;
        m.applyScale(c.sx, c.sy);
        m.applyRotate(c.theta);
        for (const GPoint& p : points) {
            GPoint back = m.preimage(m.image(p));
            std::string what = "scale " + std::to_string(c.sx) + "," + std::to_string(c.sy)
                               + " rotate " + std::to_string(c.theta) + " at " + p.toString();
            // The slack is wider than NEAR because the way back divides by the scale: with factors
            // such as 0.01 and 100, rounding errors of the first step are magnified in the second.
            EXPECT_NEAR(back.getX(), p.getX(), 1e-6) << what;
            EXPECT_NEAR(back.getY(), p.getY(), 1e-6) << what;
        }
    }
}

// A matrix scaled to zero has no inverse. preimage must not throw but answer with infinities or
// NaN, whichever the division yields; hit tests on an object scaled to zero also have to cope with
// this case.
TEST(Matrix2D, ZeroScaleGivesNonFinitePreimage) {
    Matrix2D m;
    m.applyScale(0, 0);
    GPoint p = m.preimage(3, 4);
    EXPECT_FALSE(std::isfinite(p.getX()));
    EXPECT_FALSE(std::isfinite(p.getY()));
}

// ---- Drawables on the wire ----

// A shape with fixed bounds and no peer of its own, to reach GObject's
// default hit test.
class Probe : public GObject {
public:
    // The box follows the inherited x and y, so at the default location (0, 0) it is (10, 20, 30,
    // 40). It takes no account of any transform, which lets the hit test below tell a local answer
    // from one given by the back end.
    GRectangle getBounds() const override { return GRectangle(x + 10, y + 20, 30, 40); }
    std::string getType() const override { return "Probe"; }
    std::string toString() const override { return "Probe()"; }
};

TEST(GObjects, NewObjectDefaults) {
    runScenario({}, [] {
        GRect r(10, 20);
        expectLine("GRect.create(" + id(&r) + ", 10, 20)");
        EXPECT_EQ(r.getLocation(), GPoint(0, 0));
        EXPECT_EQ(r.getLineWidth(), 1.0);
        EXPECT_TRUE(r.isVisible());
        EXPECT_EQ(r.getParent(), nullptr);
        EXPECT_FALSE(r.isFilled());
        EXPECT_EQ(r.getFillColor(), "");
        // Reading the colour of a fresh object throws, unlike getFillColor just above, which
        // returns its stored text. The second argument of errorOf is what it returns when nothing
        // was thrown.
        EXPECT_EQ(errorOf([&] { r.getColor(); }, "(no error)"), "convertColorToRGB: Undefined color - ");
        // This expectation is stated while r is still alive. Its destructor runs when the body
        // ends, and only then is the delete line sent.
        expectLine("GObject.delete(" + id(&r) + ")");
    });
}

TEST(GObjects, ConstructorsCreateThePeerThenPlaceIt) {
    runScenario({}, [] {
        // The table holds a factory rather than an object, so each object is made within the loop
        // and its lines come out one case at a time. The id is not known before that, hence the %
        // that withId replaces.
        struct Case {
            std::function<GObject*()> make;
            std::string command;    // % stands for the object's id
            bool placed;
            std::string text;
            std::string type;
        };
        // Three numbers for a GRoundRect mean width, height and corner, four mean x, y, width and
        // height, and a fifth adds the corner, which is 10 when left out. The last case pins the
        // number format: six significant digits, so 1234567 is written 1.23457e+06 both on the
        // wire and in toString.
        const Case cases[] = {
            {[] { return new GRect(100, 50); }, "GRect.create(%, 100, 50)", false,
             "GRect(0, 0, 100, 50)", "GRect"},
            {[] { return new GRect(10, 20, 100, 50); }, "GRect.create(%, 100, 50)", true,
             "GRect(10, 20, 100, 50)", "GRect"},
            {[] { return new GRoundRect(100, 50); }, "GRoundRect.create(%, 100, 50, 10)", false,
             "GRoundRect(0, 0, 100, 50, 10)", "GRoundRect"},
            {[] { return new GRoundRect(100, 50, 4.5); }, "GRoundRect.create(%, 100, 50, 4.5)",
             false, "GRoundRect(0, 0, 100, 50, 4.5)", "GRoundRect"},
            {[] { return new GRoundRect(10, 20, 100, 50); }, "GRoundRect.create(%, 100, 50, 10)",
             true, "GRoundRect(10, 20, 100, 50, 10)", "GRoundRect"},
            {[] { return new GRoundRect(10, 20, 100, 50, 0); }, "GRoundRect.create(%, 100, 50, 0)",
             true, "GRoundRect(10, 20, 100, 50, 0)", "GRoundRect"},
            {[] { return new G3DRect(100, 50); }, "G3DRect.create(%, 100, 50, false)", false,
             "G3DRect(0, 0, 100, 50, false)", "G3DRect"},
            {[] { return new G3DRect(100, 50, true); }, "G3DRect.create(%, 100, 50, true)", false,
             "G3DRect(0, 0, 100, 50, true)", "G3DRect"},
            {[] { return new G3DRect(10, 20, 100, 50); }, "G3DRect.create(%, 100, 50, false)", true,
             "G3DRect(10, 20, 100, 50, false)", "G3DRect"},
            {[] { return new G3DRect(10, 20, 100, 50, true); }, "G3DRect.create(%, 100, 50, true)",
             true, "G3DRect(10, 20, 100, 50, true)", "G3DRect"},
            {[] { return new GRect(1234567, 0.5); }, "GRect.create(%, 1.23457e+06, 0.5)", false,
             "GRect(0, 0, 1.23457e+06, 0.5)", "GRect"},
        };
        for (const auto& c : cases) {
            GObject* gobj = c.make();
            // The id is taken now because the delete line is expected after the object is gone.
            std::string gid = id(gobj);
            expectLine(withId(c.command, gid));
            // Constructors that take a location send it as a second line after the create; those
            // without one send nothing about the default (0, 0).
            if (c.placed) expectLine("GObject.setLocation(" + gid + ", 10, 20)");
            EXPECT_EQ(gobj->toString(), c.text);
            EXPECT_EQ(gobj->getType(), c.type) << c.text;
            delete gobj;
            expectLine("GObject.delete(" + gid + ")");
        }
    });
}

TEST(GObjects, SettersStoreThenSendOneLine) {
    runScenario({}, [] {
        G3DRect r(100, 50);
        const std::string gid = id(&r);
        expectLine("G3DRect.create(" + gid + ", 100, 50, false)");
        struct Case { std::function<void()> act; std::string line; };
        // The steps build on each other, so their order matters. move is sent as an absolute
        // location: from (3, 4), move(-1, 2) sends 2, 6. move(0, 0) still sends its line although
        // nothing changes. A colour name goes out as written, while an int colour becomes hex
        // text, and an alpha of FF is left out of it.
        const Case cases[] = {
            {[&] { r.setLocation(10, 20.5); }, "GObject.setLocation(%, 10, 20.5)"},
            {[&] { r.setLocation(GPoint(1234567, 0.1)); }, "GObject.setLocation(%, 1.23457e+06, 0.1)"},
            {[&] { r.move(0, 0); }, "GObject.setLocation(%, 1.23457e+06, 0.1)"},
            {[&] { r.setLocation(3, 4); }, "GObject.setLocation(%, 3, 4)"},
            {[&] { r.move(-1, 2); }, "GObject.setLocation(%, 2, 6)"},
            {[&] { r.setLineWidth(2.5); }, "GObject.setLineWidth(%, 2.5)"},
            {[&] { r.setColor("Red"); }, "GObject.setColor(%, \"Red\")"},
            {[&] { r.setColor(""); }, "GObject.setColor(%, \"\")"},
            {[&] { r.setColor(static_cast<int>(0xFF00FF00)); }, "GObject.setColor(%, \"#00FF00\")"},
            {[&] { r.setVisible(false); }, "GObject.setVisible(%, false)"},
            {[&] { r.setSize(GDimension(30, 40)); }, "GObject.setSize(%, 30, 40)"},
            {[&] { r.setRaised(true); }, "G3DRect.setRaised(%, true)"},
            {[&] { r.setRaised(false); }, "G3DRect.setRaised(%, false)"},
        };
        for (const auto& c : cases) {
            c.act();
            expectLine(withId(c.line, gid));
        }
        // The last value of each setter is what the getters report.
        EXPECT_EQ(r.getLocation(), GPoint(2, 6));
        EXPECT_EQ(r.getLineWidth(), 2.5);
        EXPECT_FALSE(r.isVisible());
        EXPECT_FALSE(r.isRaised());
        EXPECT_EQ(r.getColor(), "#00FF00");
        EXPECT_EQ(r.getSize(), GDimension(30, 40));
        // The text is built from the stored state: the location after the last move, the size from
        // setSize, and the last raised flag.
        EXPECT_EQ(r.toString(), "G3DRect(2, 6, 30, 40, false)");
        // r is destroyed after this point and sends its delete line then, which this test does not
        // check.
        ignoreLaterLines();
    });
}

// ---- The fill that GRect, GOval, GArc and GPolygon share ----

// How each filled shape is made, and the create line it sends (% is its id).
template <typename Shape> struct FilledShape;
// The general template is only declared, so a shape added to FilledShapeTypes without its own
// specialization does not compile. make hands a new object to the caller, who must delete it, and
// CREATE has to match the arguments make uses.
template <> struct FilledShape<GRect> {
    static GRect* make() { return new GRect(10, 10); }
    static constexpr const char* CREATE = "GRect.create(%, 10, 10)";
};
template <> struct FilledShape<GOval> {
    static GOval* make() { return new GOval(100, 50); }
    static constexpr const char* CREATE = "GOval.create(%, 100, 50)";
};
template <> struct FilledShape<GArc> {
    static GArc* make() { return new GArc(100, 100, 0, 90); }
    static constexpr const char* CREATE = "GArc.create(%, 100, 100, 0, 90)";
};
// A polygon starts without any vertices given, so its create line carries the id alone.
template <> struct FilledShape<GPolygon> {
    static GPolygon* make() { return new GPolygon(); }
    static constexpr const char* CREATE = "GPolygon.create(%)";
};

// The fixture holds no state. It exists so that each TYPED_TEST body below is compiled and run
// once for each type in the list, with TypeParam standing for that type.
template <typename Shape>
class FilledShapes : public ::testing::Test {};
using FilledShapeTypes = ::testing::Types<GRect, GOval, GArc, GPolygon>;
TYPED_TEST_SUITE(FilledShapes, FilledShapeTypes);

TYPED_TEST(FilledShapes, SettersStoreThenSendOneLine) {
    runScenario({}, [] {
        // Held by pointer rather than on the stack so that reset can destroy the shape, and so
        // send its delete line, at a chosen moment within the body.
        std::unique_ptr<TypeParam> shape(FilledShape<TypeParam>::make());
        const std::string gid = id(shape.get());
        expectLine(withId(FilledShape<TypeParam>::CREATE, gid));
        EXPECT_FALSE(shape->isFilled());
        EXPECT_EQ(shape->getFillColor(), "");
        struct Case {
            std::function<void()> act;
            std::string line;
            bool filled;            // what the getters report afterwards
            std::string fillColor;
        };
        TypeParam& s = *shape;
        // Unlike setColor, the fill colour is turned into hex before it is stored and sent. Case
        // does not matter in names, and \"Light Gray\" may contain a space. An alpha of FF is
        // dropped, while 80 stays in front, giving #80FF0000. The filled flag and the fill colour
        // are independent: setFilled(false) keeps the colour, and setting a colour afterwards does
        // not switch the fill back on.
        const Case cases[] = {
            {[&] { s.setFilled(true); }, "GObject.setFilled(%, true)", true, ""},
            {[&] { s.setFillColor("red"); }, "GObject.setFillColor(%, \"#FF0000\")", true, "#FF0000"},
            {[&] { s.setFillColor(""); }, "GObject.setFillColor(%, \"\")", true, ""},
            {[&] { s.setFillColor("RED"); }, "GObject.setFillColor(%, \"#FF0000\")", true, "#FF0000"},
            {[&] { s.setFillColor("Light Gray"); }, "GObject.setFillColor(%, \"#BFBFBF\")", true, "#BFBFBF"},
            {[&] { s.setFillColor("blue"); }, "GObject.setFillColor(%, \"#0000FF\")", true, "#0000FF"},
            {[&] { s.setFillColor(static_cast<int>(0xFF00FF00)); }, "GObject.setFillColor(%, \"#00FF00\")",
             true, "#00FF00"},
            {[&] { s.setFillColor(static_cast<int>(0xFF0000FF)); }, "GObject.setFillColor(%, \"#0000FF\")",
             true, "#0000FF"},
            {[&] { s.setFilled(false); }, "GObject.setFilled(%, false)", false, "#0000FF"},
            {[&] { s.setFillColor(static_cast<int>(0x80FF0000)); }, "GObject.setFillColor(%, \"#80FF0000\")",
             false, "#80FF0000"},
        };
        for (const auto& c : cases) {
            c.act();
            std::string line = withId(c.line, gid);
            expectLine(line);
            EXPECT_EQ(shape->isFilled(), c.filled) << line;
            EXPECT_EQ(shape->getFillColor(), c.fillColor) << line;
        }
        shape.reset();
        expectLine("GObject.delete(" + gid + ")");
    });
}

TYPED_TEST(FilledShapes, BadFillColorIsKeptButNotSent) {
    runScenario({}, [] {
        std::unique_ptr<TypeParam> shape(FilledShape<TypeParam>::make());
        const std::string gid = id(shape.get());
        expectLine(withId(FilledShape<TypeParam>::CREATE, gid));
        struct Case { std::string color; std::string message; };
        // One case for each way the conversion fails: a name that is not known, and text that
        // starts with # but has digits that are not hex.
        const Case cases[] = {
            {"purple", "convertColorToRGB: Undefined color - purple"},
            {"#GG0000", "convertColorToRGB: Illegal color - #GG0000"},
        };
        for (const auto& c : cases) {
            // The colour is stored before it is converted, and the conversion throws before
            // anything is sent. The getter therefore returns the rejected text exactly as it was
            // passed, with no normalizing.
            EXPECT_EQ(errorOf([&] { shape->setFillColor(c.color); }), c.message);
            EXPECT_EQ(shape->getFillColor(), c.color);
        }
        shape.reset();
        expectLine("GObject.delete(" + gid + ")");   // nothing between
    });
}

TEST(GObjects, SetBoundsPlacesThenSizes) {
    runScenario({}, [] {
        GRect r(10, 10);
        const std::string gid = id(&r);
        // One call, two lines: setBounds goes through the location first and the size second. The
        // order matters when the size is refused, as the next test shows.
        r.setBounds(GRectangle(1, 2, 3, 4));
        expectLines({"GRect.create(" + gid + ", 10, 10)", "GObject.setLocation(" + gid + ", 1, 2)",
                     "GObject.setSize(" + gid + ", 3, 4)"});
        EXPECT_EQ(r.getBounds(), GRectangle(1, 2, 3, 4));
        ignoreLaterLines();
    });
}

TEST(GObjects, TransformsAreSentAndFreezeTheSize) {
    runScenario({}, [] {
        GRect r(10, 20, 100, 50);
        const std::string gid = id(&r);
        // A single factor is sent as two equal ones. The factors 2 and 0.5 cancel out, so the
        // bounds checked below reflect the rotation alone.
        r.scale(2);
        r.scale(0.5, 0.5);
        r.rotate(90);
        expectLines({"GRect.create(" + gid + ", 100, 50)", "GObject.setLocation(" + gid + ", 10, 20)",
                     "GObject.scale(" + gid + ", 2, 2)", "GObject.scale(" + gid + ", 0.5, 0.5)",
                     "GObject.rotate(" + gid + ", 90)"});
        // Turned about its location (10, 20), the width of 100 runs upwards, from y 20 to -80, and
        // the height of 50 runs to the right, from x 10 to 60. Width and height of the box are
        // therefore swapped.
        GRectangle b = r.getBounds();
        EXPECT_NEAR(b.getX(), 10, NEAR);
        EXPECT_NEAR(b.getY(), -80, NEAR);
        EXPECT_NEAR(b.getWidth(), 50, NEAR);
        EXPECT_NEAR(b.getHeight(), 100, NEAR);
        // Both routes to a new size end in the same refusal, and the message names setSize even
        // when the call was setBounds.
        for (int attempt : {0, 1}) {
            EXPECT_EQ(errorOf([&] { if (attempt == 0) r.setSize(1, 1); else r.setBounds(7, 8, 1, 1); }),
                      "GRect::setSize: Object has been transformed") << "attempt " << attempt;
        }
        // setBounds moved the rectangle before the size was refused.
        expectLine("GObject.setLocation(" + gid + ", 7, 8)");
        // toString reports the stored width and height, not the 50 by 100 box of the turned shape,
        // and the location that setBounds had already changed.
        EXPECT_EQ(r.toString(), "GRect(7, 8, 100, 50)");
        ignoreLaterLines();
    });
}

TEST(GObjects, RectangleHitTestsAreLocal) {
    // No replies are supplied, because these tests must be answered from the object's own numbers
    // without a question to the back end, even after the rotation.
    runScenario({}, [] {
        GRect r(10, 20, 100, 50);
        G3DRect r3(10, 20, 100, 50, true);
        expectLines({"GRect.create(" + id(&r) + ", 100, 50)", "GObject.setLocation(" + id(&r) + ", 10, 20)",
                     "G3DRect.create(" + id(&r3) + ", 100, 50, true)",
                     "GObject.setLocation(" + id(&r3) + ", 10, 20)"});
        // The near edges (left, top) are out, the far edges in.
        struct Case { double x, y; bool inside; };
        // The far edges lie at x 10 + 100 = 110 and y 20 + 50 = 70. The corner (110, 70) is in,
        // while (60, 20) on the top edge and (10, 45) on the left edge are out. NaN fails each
        // comparison, so the test must be phrased as conditions for being inside; one that looks
        // for reasons to be outside would let it in.
        const Case cases[] = {
            {10, 20, false}, {9.99, 45, false}, {60, 20, false}, {10, 45, false},
            {110, 70, true}, {60, 45, true}, {110, 20.5, true}, {10.01, 70, true},
            {110.01, 45, false}, {60, 70.01, false},
            {std::numeric_limits<double>::quiet_NaN(), 45, false},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(r.contains(c.x, c.y), c.inside) << "GRect at (" << c.x << ", " << c.y << ")";
            EXPECT_EQ(r3.contains(GPoint(c.x, c.y)), c.inside)
                << "G3DRect at (" << c.x << ", " << c.y << ")";
        }
        // Turned a quarter, the rectangle covers x 10..60 and y -80..20.
        r.rotate(90);
        expectLine("GObject.rotate(" + id(&r) + ", 90)");
        // Edges are judged in the rectangle's own coordinates. (60, 0) maps back to (20, 50) from
        // the corner, on the far edge, so it is in; (10, 0) maps back to (20, 0), on the near
        // edge, so it is out. (80, 45) lay inside before the turn and no longer does.
        const Case turned[] = {{35, -30, true}, {59, -79, true}, {60, 0, true}, {60.01, 0, false},
                               {10, 0, false}, {35, 30, false}, {80, 45, false}};
        for (const auto& c : turned) {
            EXPECT_EQ(r.contains(c.x, c.y), c.inside) << "turned at (" << c.x << ", " << c.y << ")";
        }
        r.scale(0);     // no inverse: every local hit test answers false
        expectLine("GObject.scale(" + id(&r) + ", 0, 0)");
        // (10, 20) is the rectangle's location, the one point onto which a zero scale collapses
        // the whole shape. Even there the answer is false, since the point has no usable preimage.
        EXPECT_FALSE(r.contains(10, 20));
        EXPECT_FALSE(r.contains(35, -30));
        ignoreLaterLines();
    });
}

TEST(GObjects, RoundRectHitTestCutsTheCorners) {
    runScenario({}, [] {
        GRoundRect rr(100, 50);     // corner 10 at (0, 0)
        GRoundRect sharp(0, 0, 100, 50, 0);
        expectLines({"GRoundRect.create(" + id(&rr) + ", 100, 50, 10)",
                     "GRoundRect.create(" + id(&sharp) + ", 100, 50, 0)",
                     "GObject.setLocation(" + id(&sharp) + ", 0, 0)"});
        struct Case { double x, y; bool round, sharpInside; };
        // The corner value is a diameter, so 10 means a radius of 5 around (5, 5). (1, 1) is out
        // because 16 + 16 = 32 exceeds 25, (2, 2) is in because 9 + 9 = 18 does not, and (5, 0)
        // lies just on the outline. Straight edges count as inside on each side here, unlike for
        // GRect, but the exact corner points are out even when the corner is 0.
        const Case cases[] = {
            {0, 0, false, false}, {5, 0, true, true}, {0, 25, true, true}, {100, 25, true, true},
            {100, 50, false, false}, {1, 1, false, true}, {2, 2, true, true}, {99, 49, false, true},
            {50, 25, true, true}, {-0.1, 25, false, false}, {50, 50.1, false, false},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(rr.contains(c.x, c.y), c.round) << "corner 10 (" << c.x << ", " << c.y << ")";
            EXPECT_EQ(sharp.contains(c.x, c.y), c.sharpInside)
                << "corner 0 (" << c.x << ", " << c.y << ")";
        }
        // Exactly on the outline of a corner of radius 13, one in each corner
        // ((dx - 13)^2 + (dy - 13)^2 = 169): inside, as an oval's outline is.
        GRoundRect wide(0, 0, 100, 100, 26);
        // For (1, 8) the offsets from the centre (13, 13) are -12 and -5, and 144 + 25 = 169. The
        // other points are its reflections and turns in the remaining corners. Whole numbers keep
        // the sums exact, so a strict comparison in the hit test would show up here.
        const GPoint onTheCorners[] = {GPoint(1, 8), GPoint(92, 1), GPoint(99, 92), GPoint(8, 99)};
        for (const GPoint& p : onTheCorners) {
            EXPECT_TRUE(wide.contains(p)) << "corner 26 " << p.toString();
        }
        ignoreLaterLines();
    });
}

TEST(GObjects, DefaultHitTestUsesBoundsUntilTransformed) {
    // Transformed, each test asks the back end; only "true" is true.
    struct Answer { std::string reply; bool inside; };
    // Static, so that the body below can read the table without capturing it.
    static const Answer answers[] = {{"true", true}, {"false", false}, {"True", false}, {"", false}};
    std::vector<std::string> replies;
    // The replies are queued in table order because the loop over answers in the body asks one
    // question for each entry in the same order.
    for (const Answer& a : answers) replies.push_back(a.reply);
    runScenario(replies, [] {
        Probe probe;    // bounds (10, 20, 30, 40); sends nothing of its own
        const std::string gid = id(&probe);
        struct Case { double x, y; bool inside; };
        // The default test treats edges the other way round from GRect: near edges are in and far
        // edges out. (10, 20) is inside, while x = 10 + 30 = 40 and y = 20 + 40 = 60 are outside.
        const Case local[] = {{10, 20, true}, {39.99, 59.99, true}, {40, 30, false}, {20, 60, false},
                              {9.99, 30, false}};
        for (const auto& c : local) {
            EXPECT_EQ(probe.contains(c.x, c.y), c.inside) << "(" << c.x << ", " << c.y << ")";
        }
        EXPECT_EQ(probe.getWidth(), 30);
        EXPECT_EQ(probe.getHeight(), 40);

        // Any transform switches contains from the local box to a question for the back end, even
        // though this class reports the same box as before.
        probe.rotate(45);
        expectLine("GObject.rotate(" + gid + ", 45)");
        for (const Answer& a : answers) {
            // The point lies within the box, so a local answer would be true each time. The false
            // results show that the reply decides, and that it must match \"true\" exactly,
            // including case.
            EXPECT_EQ(probe.contains(GPoint(10, 20.5)), a.inside) << "reply '" << a.reply << "'";
            expectLine("GObject.contains(" + gid + ", 10, 20.5)");
        }
        // Although Probe sent no create line, the base class destructor still sends a delete for
        // it.
        expectLine("GObject.delete(" + gid + ")");
    });
}

// ---- GCompound ----

std::vector<GObject*> order(const GCompound& c) {
    // Lists the children from back to front: index 0 is the lowest and the last index the topmost.
    // An object held twice appears twice, and the pointers stay owned by the caller.
    std::vector<GObject*> out;
    for (int i = 0; i < c.getElementCount(); i++) out.push_back(c.getElement(i));
    return out;
}

TEST(GCompound, NewCompound) {
    runScenario({}, [] {
        GCompound c;
        expectLine("GCompound.create(" + id(&c) + ")");
        EXPECT_EQ(c.getElementCount(), 0);
        EXPECT_EQ(c.getType(), "GCompound");
        EXPECT_EQ(c.toString(), "GCompound(...)");
        // With no child to measure, the box keeps its starting limits, a minimum of 1e20 and a
        // maximum of -1e20, which gives a width and height of -2e20. The negative size is what
        // marks a box as empty.
        EXPECT_EQ(c.getBounds(), GRectangle(1e20, 1e20, -2e20, -2e20));
        c.setLocation(5, 6);
        expectLine("GObject.setLocation(" + id(&c) + ", 5, 6)");
        // The location is added to the empty box as well. Near 1e20 neighbouring doubles are
        // thousands apart, so adding 5 or 6 is rounded away and the box remains recognizably
        // empty.
        EXPECT_EQ(c.getBounds(), GRectangle(5 + 1e20, 6 + 1e20, -2e20, -2e20));
        EXPECT_FALSE(c.contains(5, 6));
        ignoreLaterLines();
    });
}

TEST(GCompound, AddRemoveAndParents) {
    runScenario({}, [] {
        GCompound c;
        // The children live on the stack: a compound only refers to the objects added to it, and
        // removing one leaves it alive with no parent.
        GRect a(1, 1), b(1, 1), d(1, 1), stranger(1, 1);
        const std::string cid = id(&c);
        expectLines({"GCompound.create(" + cid + ")", "GRect.create(" + id(&a) + ", 1, 1)",
                     "GRect.create(" + id(&b) + ", 1, 1)", "GRect.create(" + id(&d) + ", 1, 1)",
                     "GRect.create(" + id(&stranger) + ", 1, 1)"});
        c.add(&a);
        // The placed form of add moves the object first and adds it second, so its setLocation
        // line comes before the add line.
        c.add(&b, 50, 60);
        c.add(&d);
        expectLines({"GCompound.add(" + cid + ", " + id(&a) + ")",
                     "GObject.setLocation(" + id(&b) + ", 50, 60)",
                     "GCompound.add(" + cid + ", " + id(&b) + ")",
                     "GCompound.add(" + cid + ", " + id(&d) + ")"});
        EXPECT_EQ(order(c), (std::vector<GObject*>{&a, &b, &d}));
        EXPECT_EQ(b.getParent(), &c);

        c.remove(&stranger);    // not held: nothing is sent
        EXPECT_EQ(c.getElementCount(), 3);

        // There is no single line for emptying a compound; each child gets its own remove line,
        // from the lowest to the topmost.
        c.removeAll();
        expectLines({"GObject.remove(" + id(&a) + ")", "GObject.remove(" + id(&b) + ")",
                     "GObject.remove(" + id(&d) + ")"});
        EXPECT_EQ(c.getElementCount(), 0);
        for (GObject* gobj : {&a, &b, &d}) EXPECT_EQ(gobj->getParent(), nullptr);
        ignoreLaterLines();
    });
}

TEST(GCompound, ObjectAddedTwiceIsHeldTwiceAndRemovedLowestFirst) {
    runScenario({}, [] {
        GCompound c;
        GRect a(1, 1), b(1, 1);
        c.add(&a);
        c.add(&b);
        c.add(&a);
        expectLines({"GCompound.create(" + id(&c) + ")", "GRect.create(" + id(&a) + ", 1, 1)",
                     "GRect.create(" + id(&b) + ", 1, 1)", "GCompound.add(" + id(&c) + ", " + id(&a) + ")",
                     "GCompound.add(" + id(&c) + ", " + id(&b) + ")",
                     "GCompound.add(" + id(&c) + ", " + id(&a) + ")"});
        // The list is a, b, a. Only the entry at index 0 goes, with one remove line, and the upper
        // a stays in place above b.
        c.remove(&a);
        expectLine("GObject.remove(" + id(&a) + ")");
        EXPECT_EQ(order(c), (std::vector<GObject*>{&b, &a}));
        ignoreLaterLines();
    });
}

TEST(GCompound, BadIndexesFailBeforeAnythingChanges) {
    runScenario({}, [] {
        GCompound c;
        GRect a(1, 1);
        c.add(&a);
        expectLines({"GCompound.create(" + id(&c) + ")", "GRect.create(" + id(&a) + ", 1, 1)",
                     "GCompound.add(" + id(&c) + ", " + id(&a) + ")"});
        // With one child the only valid index is 0, so these are the nearest bad values on either
        // side, the second equal to the count.
        for (int index : {-1, 1}) {
            EXPECT_THROW(c.getElement(index), ErrorException) << index;
            EXPECT_THROW(c.removeAt(index), ErrorException) << index;
        }
        EXPECT_EQ(c.getElementCount(), 1);
        EXPECT_EQ(a.getParent(), &c);
        ignoreLaterLines();
    });
}

TEST(GCompound, StackingMovesSendOnlyWhenTheOrderChanges) {
    runScenario({}, [] {
        GCompound c;
        GRect a(1, 1), b(1, 1), d(1, 1), loose(1, 1);
        c.add(&a);
        c.add(&b);
        c.add(&d);
        expectLines({"GCompound.create(" + id(&c) + ")", "GRect.create(" + id(&a) + ", 1, 1)",
                     "GRect.create(" + id(&b) + ", 1, 1)", "GRect.create(" + id(&d) + ", 1, 1)",
                     "GRect.create(" + id(&loose) + ", 1, 1)",
                     "GCompound.add(" + id(&c) + ", " + id(&a) + ")",
                     "GCompound.add(" + id(&c) + ", " + id(&b) + ")",
                     "GCompound.add(" + id(&c) + ", " + id(&d) + ")"});
        struct Case {
            std::function<void()> act;
            std::vector<GObject*> order;
            std::string line;   // "" when nothing is sent
            std::string what;
        };
        // Each step starts from the order the previous one left. Moves that change something send
        // the same line whether they are called on the object or through the compound, naming the
        // child and not its holder. A move that would leave the child where it is, or that
        // concerns an object without a parent or not held here, changes nothing and is silent.
        const Case cases[] = {
            {[&] { a.sendToFront(); }, {&b, &d, &a}, "GObject.sendToFront(" + id(&a) + ")", "a to front"},
            {[&] { a.sendToFront(); }, {&b, &d, &a}, "", "a to front again"},
            {[&] { a.sendForward(); }, {&b, &d, &a}, "", "a forward from the top"},
            {[&] { a.sendToBack(); }, {&a, &b, &d}, "GObject.sendToBack(" + id(&a) + ")", "a to back"},
            {[&] { a.sendBackward(); }, {&a, &b, &d}, "", "a backward from the bottom"},
            {[&] { b.sendForward(); }, {&a, &d, &b}, "GObject.sendForward(" + id(&b) + ")", "b forward"},
            {[&] { b.sendBackward(); }, {&a, &b, &d}, "GObject.sendBackward(" + id(&b) + ")",
             "b backward"},
            {[&] { c.sendToFront(&a); }, {&b, &d, &a}, "GObject.sendToFront(" + id(&a) + ")",
             "through the compound"},
            {[&] { loose.sendToFront(); }, {&b, &d, &a}, "", "no parent"},
            {[&] { c.sendToBack(&loose); }, {&b, &d, &a}, "", "not held"},
        };
        for (const auto& step : cases) {
            step.act();
            EXPECT_EQ(order(c), step.order) << step.what;
            // A silent step adds no expectation, so a line sent there would turn up where a later
            // one is expected.
            if (!step.line.empty()) expectLine(step.line);
        }
        ignoreLaterLines();
    });
}

TEST(GCompound, BoundsAndHitTestsWorkInTheCompoundsFrame) {
    runScenario({}, [] {
        GCompound c;
        c.setLocation(10, 20);
        GRect child(5, 5, 30, 40);
        c.add(&child);
        // The child's box is given relative to the compound, and the compound's location is then
        // added: 10 + 5 = 15 and 20 + 5 = 25.
        EXPECT_EQ(c.getBounds(), GRectangle(15, 25, 30, 40));
        EXPECT_TRUE(c.contains(16, 26));     // the child is asked about (6, 6)
        EXPECT_FALSE(c.contains(15, 25));    // (5, 5) is on the child's near edge
        // (45, 65) becomes (35, 45) in the compound's frame, the child's far corner, which is in.
        EXPECT_TRUE(c.contains(45, 65));
        // This child reaches to the left of the compound's origin. Together the two cover x
        // -10..35 and y 0..45 in its frame, which the location (10, 20) moves to x 0..45 and y
        // 20..65.
        GRect other(-10, 0, 5, 5);
        c.add(&other);
        EXPECT_EQ(c.getBounds(), GRectangle(0, 20, 45, 45));

        // Turned a quarter about its location, the compound turns the child.
        GCompound turned;
        turned.setLocation(100, 100);
        GRect inner(0, 0, 20, 10);
        turned.add(&inner);
        turned.rotate(90);      // the child now covers x 100..110, y 80..100
        GRectangle b = turned.getBounds();
        EXPECT_NEAR(b.getX(), 100, NEAR);
        EXPECT_NEAR(b.getY(), 80, NEAR);
        EXPECT_NEAR(b.getWidth(), 10, NEAR);
        EXPECT_NEAR(b.getHeight(), 20, NEAR);
        EXPECT_TRUE(turned.contains(105, 90));
        // (115, 105) would hit the child if the compound had not been turned: it lies at (15, 5)
        // within the 20 by 10 rectangle. The point must be taken back through the compound's
        // rotation before the child is asked.
        EXPECT_FALSE(turned.contains(115, 105));
        expectLine("GCompound.create(" + id(&c) + ")");
        ignoreLaterLines();
    });
}

TEST(GCompound, NestedEmptyCompoundsAddNothingToBounds) {
    runScenario({}, [] {
        GCompound outer, empty, holdsOnlyEmpty, inner;
        GRect shape(5, 5, 10, 10);
        outer.add(&empty);
        // An empty child has to be skipped, not merged. Treating the corners of its box as points
        // would stretch the outer box from -1e20 to 1e20.
        EXPECT_EQ(outer.getBounds(), GRectangle(1e20, 1e20, -2e20, -2e20));
        // This compound has one child and still no extent, so whether to skip a compound must be
        // decided by its measured box and not by its element count.
        holdsOnlyEmpty.add(&inner);
        outer.add(&holdsOnlyEmpty);
        outer.add(&shape);
        EXPECT_EQ(outer.getBounds(), GRectangle(5, 5, 10, 10));
        expectLine("GCompound.create(" + id(&outer) + ")");
        ignoreLaterLines();
    });
}

// A nest as deep as a program may build: each compound at (1, 2) in the
// one holding it, a rectangle at (3, 4) in the innermost, the outermost
// then doubled in size. Its bounds and hit tests need a walk through every
// level and no more stack than a shallow one; the rectangle's box is
// exact in doubles at every level.
TEST(GCompound, ANestOfAHundredThousandIsMeasuredAndHitTested) {
    runScenario({}, [] {
        // Called first because building the nest sends lines for each level, and this test looks
        // only at measurements and hit tests.
        ignoreLaterLines();
        const int depth = 100000;
        std::vector<std::unique_ptr<GCompound>> nest;
        nest.emplace_back(new GCompound);
        for (int i = 1; i < depth; i++) {
            nest.emplace_back(new GCompound);
            // Each level contributes (1, 2) through its location. The outermost compound stays at
            // (0, 0), so depth - 1 levels add an offset.
            nest[i - 1]->add(nest[i].get(), 1, 2);
        }
        GRect shape(3, 4, 10, 5);
        nest.back()->add(&shape);
        // The offsets sum to 99999 + 3 = 100002 for x, which is depth + 2, and 2 * 99999 + 4 =
        // 200002 for y, which is 2 * depth + 2.
        const double left = depth + 2, top = 2.0 * depth + 2;   // the shape's corner in the outermost's frame
        // A compound's bounds include its own location, so those of nest[1] are already in the
        // frame of nest[0].
        EXPECT_EQ(nest[1]->getBounds(), GRectangle(left, top, 10, 5));
        nest[0]->scale(2);
        EXPECT_EQ(nest[0]->getBounds(), GRectangle(2 * left, 2 * top, 20, 10));
        struct Case { double x, y; bool inside; const char* what; };
        // The edge rule of the innermost rectangle must survive the walk through the levels: its
        // far corner is in and its near corner out. In the doubled frame the right edge is at 2 *
        // left + 20, so 20.5 is a quarter of a unit past it in the rectangle's own coordinates.
        const Case cases[] = {
            {2 * left + 10, 2 * top + 5, true, "the middle"},
            {2 * left + 20, 2 * top + 10, true, "the far corner"},
            {2 * left, 2 * top, false, "the near corner"},
            {2 * left + 20.5, 2 * top + 5, false, "past the right edge"},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(nest[0]->contains(c.x, c.y), c.inside) << c.what;
        }
        // nest[1] is asked in the frame of its holder, where the doubling does not apply, so the
        // middle is at half the earlier coordinates.
        EXPECT_TRUE(nest[1]->contains(left + 5, top + 2.5));
    });
}

TEST(GCompound, CyclesAndNullAreRefusedBeforeSending) {
    runScenario({}, [] {
        GCompound top, middle, bottom;
        middle.add(&bottom);
        top.add(&middle);
        expectLines({"GCompound.create(" + id(&top) + ")", "GCompound.create(" + id(&middle) + ")",
                     "GCompound.create(" + id(&bottom) + ")",
                     "GCompound.add(" + id(&middle) + ", " + id(&bottom) + ")",
                     "GCompound.add(" + id(&top) + ", " + id(&middle) + ")"});
        const std::string cycle =
            "GCompound::add: Cannot add a compound to itself or to one of its own members";
        struct Case { GCompound* into; GObject* added; std::string message; };
        // Besides null, the cases cover a compound added to itself, to its direct child, and to a
        // compound two levels down, which only a search through the nest can find.
        const Case cases[] = {
            {&top, nullptr, "GCompound::add: Cannot add a null object"},
            {&top, &top, cycle},
            {&bottom, &top, cycle},
            {&bottom, &middle, cycle},
            {&middle, &top, cycle},
        };
        for (const auto& c : cases) {
            // Both forms of add are tried, since the placed one has an extra step, the move, that
            // must not happen before the refusal.
            for (bool placed : {false, true}) {
                EXPECT_EQ(errorOf([&] { if (placed) c.into->add(c.added, 1, 2); else c.into->add(c.added); }),
                          c.message) << "placed " << placed;
            }
        }
        EXPECT_EQ(bottom.getElementCount(), 0);
        // The refused calls with a location asked for (1, 2). top is still at its original place,
        // so the check comes before the move.
        EXPECT_EQ(top.getLocation(), GPoint(0, 0));
        // A compound may hold a member of a sibling: that closes no cycle.
        GCompound side;
        // bottom is now held by middle and by side at once, which is allowed because neither of
        // them can be reached from bottom.
        side.add(&bottom);
        expectLines({"GCompound.create(" + id(&side) + ")",
                     "GCompound.add(" + id(&side) + ", " + id(&bottom) + ")"});
        EXPECT_EQ(side.getElementCount(), 1);
        ignoreLaterLines();
    });
}

// The check looks down from the added compound and up from the receiving
// one by turns, so a chain back to the receiver must be found from either
// end, whichever side is deeper or wider; a compound held by several others
// closes no chain by itself.
TEST(GCompound, AChainBackToTheReceiverIsFoundHoweverItsSidesDiffer) {
    runScenario({}, [] {
        // chain[0] holds chain[1], which holds chain[2], and so on; every one
        // of them also holds shared, which holds two rectangles; two more
        // compounds hold chain[0].
        const int depth = 8;
        std::vector<std::unique_ptr<GCompound>> chain;
        for (int i = 0; i < depth; i++) chain.emplace_back(new GCompound);
        GCompound shared, above, alsoAbove;
        GRect first(1, 1), second(1, 1);
        shared.add(&first);
        shared.add(&second);
        for (int i = 0; i < depth; i++) {
            if (i + 1 < depth) chain[i]->add(chain[i + 1].get());
            // shared ends up with eight holders and two children, so a search upwards from it
            // branches widely while the chain itself is long and narrow.
            chain[i]->add(&shared);
        }
        above.add(chain[0].get());
        alsoAbove.add(chain[0].get());
        ignoreLaterLines();

        const std::string cycle =
            "GCompound::add: Cannot add a compound to itself or to one of its own members";
        // A compound earlier in the chain holds the later ones. Adding chain[2] to chain[5] is
        // refused, because 2 reaches 5 through 3 and 4, while adding chain[5] to chain[2] is
        // accepted. Accepted adds stay in place, but they only link downwards, so they do not
        // change the answer for the pairs still to come.
        for (int into = 0; into < depth; into++) {
            for (int added = 0; added < depth; added++) {
                // Adding a compound from further down again only adds a second way to it.
                EXPECT_EQ(errorOf([&] { chain[into]->add(chain[added].get()); }, "(accepted)"),
                          added <= into ? cycle : "(accepted)")
                    << "chain[" << added << "] into chain[" << into << "]";
            }
            // Each chain member holds shared directly, so putting any of them into shared would
            // close a loop.
            EXPECT_EQ(errorOf([&] { shared.add(chain[into].get()); }), cycle) << "chain[" << into << "] into shared";
        }
        // alsoAbove reaches the last chain member from outside the chain, through chain[0], so the
        // whole length has to be followed.
        EXPECT_EQ(errorOf([&] { chain[depth - 1]->add(&alsoAbove); }), cycle);
        // Both hold chain[0], but neither can be reached from the other. Having a member in common
        // is no cycle.
        EXPECT_EQ(errorOf([&] { above.add(&alsoAbove); }, "(accepted)"), "(accepted)");
    });
}

TEST(GCompound, DestroyedChildLeavesEveryList) {
    runScenario({}, [] {
        GCompound first, second;
        GRect keep(1, 1);
        first.add(&keep);
        // Created on the heap so that it can be destroyed in mid-test, while both compounds still
        // hold it.
        auto* doomed = new GRect(1, 1);
        const std::string did = id(doomed);
        first.add(doomed);
        first.add(doomed);
        // The object is now in two lists, and twice in the first. getParent can name only one
        // holder, so the destructor cannot rely on the parent alone to find the entries it has to
        // clear.
        second.add(doomed);
        expectLines({"GCompound.create(" + id(&first) + ")", "GCompound.create(" + id(&second) + ")",
                     "GRect.create(" + id(&keep) + ", 1, 1)",
                     "GCompound.add(" + id(&first) + ", " + id(&keep) + ")",
                     "GRect.create(" + did + ", 1, 1)",
                     "GCompound.add(" + id(&first) + ", " + did + ")",
                     "GCompound.add(" + id(&first) + ", " + did + ")",
                     "GCompound.add(" + id(&second) + ", " + did + ")"});
        delete doomed;
        // Only the peer's delete goes out; the lists are mended locally.
        expectLine("GObject.delete(" + did + ")");
        EXPECT_EQ(order(first), std::vector<GObject*>{&keep});
        EXPECT_EQ(second.getElementCount(), 0);
        // Both walk the list: a dangling child would be read here.
        EXPECT_TRUE(first.contains(0.5, 0.5));
        EXPECT_EQ(first.getBounds(), GRectangle(0, 0, 1, 1));
        ignoreLaterLines();
    });
}

// The rules of the stacking order applied to a plain list, lowest
// occurrence first, for comparison with the compound's.
struct PlainOrder {
    std::vector<GObject*> list;

    // Returns the lowest index at which the object is held, or -1 when it is absent.
    int find(GObject* gobj) const {
        auto it = std::find(list.begin(), list.end(), gobj);
        return it == list.end() ? -1 : int(it - list.begin());
    }
    // target maps an index and the list length to the index wanted after the move; the same index
    // means there is nothing to do. An object that is held more than once moves its lowest entry
    // only.
    void moveTo(GObject* gobj, int (*target)(int index, int n)) {
        int i = find(gobj);
        int n = int(list.size());
        if (i == -1 || target(i, n) == i) return;
        list.erase(list.begin() + i);
        // The wanted index counts in the finished list, so it fits after the erase. Moving index 0
        // of 3 to the front gives 2, which is the end of the two entries left.
        list.insert(list.begin() + target(i, n), gobj);
    }
};

// Random adds (objects held twice or more among them), removals by object
// and by index, the four moves, whole removals and objects destroyed while
// held: the compound's order follows the plain list's at every step, also
// after runs of removals that leave most of its slots empty.
TEST(GCompound, OrderFollowsAPlainListThroughRandomChanges) {
    runScenario({}, [] {
        ignoreLaterLines();
        GCompound c;
        std::vector<GRect*> pool;
        for (int i = 0; i < 30; i++) pool.push_back(new GRect(1, 1));
        PlainOrder model;
        // A fixed seed makes each run take the same steps, so a failing step number can be
        // reproduced.
        std::mt19937 random(5);
        // Reads the pool by reference, so objects that replace destroyed ones are picked as well.
        auto pick = [&] { return pool[random() % pool.size()]; };
        using Target = int (*)(int, int);
        const Target forward = [](int i, int n) { return i == n - 1 ? i : i + 1; };
        const Target front = [](int, int n) { return n - 1; };
        const Target backward = [](int i, int) { return i == 0 ? i : i - 1; };
        const Target back = [](int, int) { return 0; };
        for (int step = 0; step < 6000; step++) {
            // The phases last 400 steps each and start with a growing one. Adds make up 45 percent
            // of the draws while growing and 10 percent otherwise, and the difference goes to
            // removals by object.
            bool growing = (step / 400) % 2 == 0;   // phases that fill and phases that empty
            int op = int(random() % 100);
            std::string what;
            if (op < (growing ? 45 : 10)) {
                GRect* r = pick();
                c.add(r);
                model.list.push_back(r);
                what = "add";
            } else if (op < 60) {
                GRect* r = pick();
                c.remove(r);
                // The picked object may not be held. The compound must then do nothing, as the
                // model does.
                if (model.find(r) != -1) model.list.erase(model.list.begin() + model.find(r));
                what = "remove";
            } else if (op < 75 && !model.list.empty()) {
                // The test for an empty list above guards this remainder, which would otherwise
                // divide by zero. With an empty list these draws fall through to the moves, which
                // then have nothing to move.
                int index = int(random() % model.list.size());
                c.removeAt(index);
                model.list.erase(model.list.begin() + index);
                what = "removeAt";
            } else if (op < 95) {
                GRect* r = pick();
                // The entries must stay in the order of the switch below, since the same number
                // selects both the compound's call and the model's target.
                const Target targets[] = {forward, front, backward, back};
                int move = int(random() % 4);
                switch (move) {
                case 0: c.sendForward(r); break;
                case 1: c.sendToFront(r); break;
                case 2: c.sendBackward(r); break;
                default: c.sendToBack(r); break;
                }
                model.moveTo(r, targets[move]);
                what = "move " + std::to_string(move);
            } else if (op < 99) {
                int k = int(random() % pool.size());
                // Destroying an object drops each of its entries, not just the lowest, so the
                // model clears them all. It must do so before the replacement is made, because the
                // new object may get the same address as the old one.
                model.list.erase(std::remove(model.list.begin(), model.list.end(), pool[k]), model.list.end());
                delete pool[k];
                pool[k] = new GRect(1, 1);
                // This branch is reached by one draw in a hundred and acts on one in twenty of
                // those, so the list is rarely emptied at a stroke and has time to grow. Otherwise
                // the step changes nothing.
                what = "delete";
            } else if (random() % 20 == 0) {
                c.removeAll();
                model.list.clear();
                what = "removeAll";
            }
            // An ASSERT rather than an EXPECT, because it leaves the body at the first difference;
            // after that the two lists would keep disagreeing. The count comes first so that the
            // index loop cannot run past the end of the model.
            ASSERT_EQ(c.getElementCount(), int(model.list.size())) << "step " << step << ", " << what;
            for (int i = 0; i < c.getElementCount(); i++) {
                ASSERT_EQ(c.getElement(i), model.list[i]) << "step " << step << ", " << what << ", index " << i;
            }
        }
        // The compound outlives the pool, so each destroyed object has to take itself out, and
        // none may be left at the end.
        for (GRect* r : pool) delete r;
        EXPECT_EQ(c.getElementCount(), 0);
    });
}

TEST(GCompound, DestroyedCompoundLeavesNoParentBehind) {
    runScenario({}, [] {
        GRect a(1, 1), b(1, 1);
        GCompound survivor;
        auto* doomed = new GCompound();
        const std::string did = id(doomed);
        doomed->add(&a);
        doomed->add(&b);
        survivor.add(&b);       // b's parent is now the survivor
        survivor.add(doomed);
        expectLines({"GRect.create(" + id(&a) + ", 1, 1)", "GRect.create(" + id(&b) + ", 1, 1)",
                     "GCompound.create(" + id(&survivor) + ")", "GCompound.create(" + did + ")",
                     "GCompound.add(" + did + ", " + id(&a) + ")",
                     "GCompound.add(" + did + ", " + id(&b) + ")",
                     "GCompound.add(" + id(&survivor) + ", " + id(&b) + ")",
                     "GCompound.add(" + id(&survivor) + ", " + did + ")"});
        // The doomed compound is both a holder and a child. Its destructor has to let go of a and
        // b and also leave the survivor's list, with no remove lines for any of it.
        delete doomed;
        expectLine("GObject.delete(" + did + ")");
        EXPECT_EQ(a.getParent(), nullptr);
        // b was added to the survivor later, so its parent is no longer the doomed compound. The
        // destructor may clear a parent only where it still points to the compound being
        // destroyed.
        EXPECT_EQ(b.getParent(), &survivor);
        EXPECT_EQ(order(survivor), std::vector<GObject*>{&b});
        a.sendToFront();    // no parent any more: nothing happens, nothing is sent
        // The survivor's list is still usable after the loss of a member: an ordinary removal
        // finds b and sends its line.
        survivor.remove(&b);
        expectLine("GObject.remove(" + id(&b) + ")");
        ignoreLaterLines();
    });
}

}  // namespace
