// GOval and GArc: their commands, bounds, hit tests and text forms.
#include "gobjects.h"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "error.h"
#include "gmath.h"
#include "support/error_of.h"
#include "support/expected_lines.h"
#include "support/shape_checks.h"

namespace {

using expected::expectLine;
using expected::expectLines;
using expected::id;
using expected::ignoreLaterLines;
using expected::runScenario;
using shapes::at;
using shapes::expectRectangleNear;
using shapes::withId;

TEST(OvalsAndArcs, ConstructorsCreateThePeerThenPlaceIt) {
    // The objects are made on the heap so that each can be deleted inside the loop, which lets its
    // delete line be expected before the next case creates its own.
    runScenario({}, [] {
        struct Case {
            std::function<GObject*()> make;
            std::string command;    // % stands for the object's id
            std::string location;   // "" when none is sent
            std::string text;
            std::string type;
        };
        // The create command carries the size but not the place. A constructor given a location
        // sends it in a second line, and one without sends none and leaves the object at (0, 0).
        const Case cases[] = {
            {[] { return new GOval(100, 50); }, "GOval.create(%, 100, 50)", "",
             "GOval(0, 0, 100, 50)", "GOval"},
            {[] { return new GOval(10, 20, 100, 50); }, "GOval.create(%, 100, 50)", "10, 20",
             "GOval(10, 20, 100, 50)", "GOval"},
            {[] { return new GOval(1234567, 0.5); }, "GOval.create(%, 1.23457e+06, 0.5)", "",
             "GOval(0, 0, 1.23457e+06, 0.5)", "GOval"},
            {[] { return new GArc(100, 100, 0, 90); }, "GArc.create(%, 100, 100, 0, 90)", "",
             "GArc(0, 0, 100, 100, 0, 90)", "GArc"},
            {[] { return new GArc(-5, 2.5, 100, 60, 45, -270); }, "GArc.create(%, 100, 60, 45, -270)",
             "-5, 2.5", "GArc(-5, 2.5, 100, 60, 45, -270)", "GArc"},
        };
        for (const auto& c : cases) {
            GObject* gobj = c.make();
            // Kept as a string because it is needed again after the object has been deleted.
            std::string gid = id(gobj);
            expectLine(withId(c.command, gid));
            if (!c.location.empty()) expectLine("GObject.setLocation(" + gid + ", " + c.location + ")");
            EXPECT_EQ(gobj->toString(), c.text);
            EXPECT_EQ(gobj->getType(), c.type) << c.text;
            delete gobj;
            expectLine("GObject.delete(" + gid + ")");
        }
    });
}

TEST(OvalsAndArcs, NewShapesAreUnfilledWithoutFillColour) {
    runScenario({}, [] {
        GOval oval(10, 20);
        GArc arc(10, 20, 0, 90);
        EXPECT_FALSE(oval.isFilled());
        EXPECT_EQ(oval.getFillColor(), "");
        EXPECT_FALSE(arc.isFilled());
        EXPECT_EQ(arc.getFillColor(), "");
        EXPECT_EQ(arc.getStartAngle(), 0);
        EXPECT_EQ(arc.getSweepAngle(), 90);
        ignoreLaterLines();
    });
}

TEST(OvalsAndArcs, OvalSettersStoreThenSendOneLine) {
    runScenario({}, [] {
        GOval oval(100, 50);
        const std::string gid = id(&oval);
        expectLine("GOval.create(" + gid + ", 100, 50)");
        struct Case { std::function<void()> act; std::vector<std::string> lines; };
        // The cases act on the same oval one after another, so their order matters: the checks
        // after the loop see what the last one left. setBounds is sent as a location and a size,
        // in that order, and not as a command of its own.
        const Case cases[] = {
            {[&] { oval.setSize(30, 40.5); }, {"GObject.setSize(%, 30, 40.5)"}},
            {[&] { oval.setSize(GDimension(31, 41)); }, {"GObject.setSize(%, 31, 41)"}},
            {[&] { oval.setBounds(1, 2, 3, 4); },
             {"GObject.setLocation(%, 1, 2)", "GObject.setSize(%, 3, 4)"}},
            {[&] { oval.setBounds(GRectangle(5, 6, 70, 80)); },
             {"GObject.setLocation(%, 5, 6)", "GObject.setSize(%, 70, 80)"}},
        };
        for (const auto& c : cases) {
            c.act();
            for (const std::string& line : c.lines) expectLine(withId(line, gid));
        }
        EXPECT_EQ(oval.getBounds(), GRectangle(5, 6, 70, 80));
        EXPECT_EQ(oval.toString(), "GOval(5, 6, 70, 80)");
        expectLine("GObject.delete(" + gid + ")");
    });
}

TEST(OvalsAndArcs, ArcSettersStoreThenSendOneLine) {
    runScenario({}, [] {
        GArc arc(100, 100, 0, 90);
        const std::string gid = id(&arc);
        expectLine("GArc.create(" + gid + ", 100, 100, 0, 90)");
        struct Case { std::function<void()> act; std::string line; };
        // Angles are stored and sent as given. A sweep of 400 is not brought down to 360, and a
        // negative start stays negative.
        const Case cases[] = {
            {[&] { arc.setStartAngle(-45.5); }, "GArc.setStartAngle(%, -45.5)"},
            {[&] { arc.setSweepAngle(400); }, "GArc.setSweepAngle(%, 400)"},
            // The frame moves the arc too, in one command without a location line.
            {[&] { arc.setFrameRectangle(10, 20, 30, 40); }, "GArc.setFrameRectangle(%, 10, 20, 30, 40)"},
            {[&] { arc.setFrameRectangle(GRectangle(1, 2, 200, 100)); },
             "GArc.setFrameRectangle(%, 1, 2, 200, 100)"},
        };
        for (const auto& c : cases) {
            c.act();
            expectLine(withId(c.line, gid));
        }
        EXPECT_EQ(arc.getStartAngle(), -45.5);
        EXPECT_EQ(arc.getSweepAngle(), 400);
        // The location follows the frame even though no setLocation line was sent.
        EXPECT_EQ(arc.getLocation(), GPoint(1, 2));
        EXPECT_EQ(arc.getFrameRectangle(), GRectangle(1, 2, 200, 100));
        // Changing the frame leaves both angles as the earlier cases set them.
        EXPECT_EQ(arc.toString(), "GArc(1, 2, 200, 100, -45.5, 400)");
        expectLine("GObject.delete(" + gid + ")");
    });
}

TEST(OvalsAndArcs, OvalHitTestIncludesTheOutline) {
    runScenario({}, [] {
        GOval oval(10, 20, 100, 50);
        GOval flat(0, 0, 100, 0);
        struct Case { double x, y; bool inside; };
        // The centre is (60, 45) and the radii are 50 and 25, so the first row is the centre and
        // the four outermost points. For (14, 24) the sum is (46/50)^2 + (21/25)^2 = 1.55, above 1
        // and so outside. Comparisons with a NaN are false, so the test has to ask whether the sum
        // is at most 1; asking whether it is above 1 would let the NaN in.
        const Case cases[] = {
            {60, 45, true}, {10, 45, true}, {110, 45, true}, {60, 20, true}, {60, 70, true},
            {10, 20, false}, {60, 70.0001, false}, {9.99, 45, false}, {110.01, 45, false},
            {14, 24, false},     // inside the box, outside the ellipse's corner
            {std::nan(""), 45, false},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(oval.contains(c.x, c.y), c.inside) << at(c.x, c.y);
        }
        // No height, no area: even its own middle is out.
        EXPECT_FALSE(flat.contains(50, 0));
        // After a quarter turn the oval covers x 10..60 and y -80..20; still local.
        oval.rotate(90);
        // The turned centre: own (50, 25) goes to (25, -50), and the location (10, 20) is added.
        EXPECT_TRUE(oval.contains(35, -30));
        EXPECT_TRUE(oval.contains(GPoint(35, -79)));
        EXPECT_FALSE(oval.contains(60, 45));
        // Inside the turned box but near its corner. Its own coordinates are (95, 2), which gives
        // 0.81 + 0.85 = 1.66, more than 1.
        EXPECT_FALSE(oval.contains(12, -75));
        // The lines of both ovals come in the order the calls were made. The flat oval sends its
        // location although it is (0, 0), because its constructor was given one.
        expectLines({"GOval.create(" + id(&oval) + ", 100, 50)",
                     "GObject.setLocation(" + id(&oval) + ", 10, 20)",
                     "GOval.create(" + id(&flat) + ", 100, 0)",
                     "GObject.setLocation(" + id(&flat) + ", 0, 0)",
                     "GObject.rotate(" + id(&oval) + ", 90)"});
        ignoreLaterLines();
    });
}

// Points exactly on the outline, where (u - rx)^2 / rx^2 + (v - ry)^2 / ry^2
// is 1 in whole numbers: the quotients taken before squaring would round
// above 1 and leave them out.
TEST(OvalsAndArcs, PointsExactlyOnTheOutlineAreInside) {
    runScenario({}, [] {
        // Called first, since nothing that these shapes send matters to the test.
        ignoreLaterLines();
        GOval circle(0, 0, 26, 26);
        GOval tall(0, 0, 13, 26);
        struct Case { const GOval* oval; const char* what; double x, y; };
        // For the circle, (1, 8) is (-12, -5) from the centre and 144 + 25 = 169 = 13^2. For the
        // ellipse, (4, 1) is (-2.5, -12) from the centre, and 6.25 / 42.25 + 144 / 169 = 25 / 169
        // + 144 / 169 = 1.
        const Case cases[] = {
            {&circle, "circle of radius 13", 1, 8}, {&circle, "circle of radius 13", 8, 1},
            {&circle, "circle of radius 13", 25, 18}, {&tall, "ellipse 6.5 by 13", 4, 1},
            {&tall, "ellipse 6.5 by 13", 9, 25},
        };
        for (const auto& c : cases) {
            EXPECT_TRUE(c.oval->contains(c.x, c.y)) << c.what << " " << at(c.x, c.y);
        }
    });
}

TEST(OvalsAndArcs, TransformedOvalKeepsItsSize) {
    runScenario({}, [] {
        GOval oval(10, 20, 100, 50);
        const std::string gid = id(&oval);
        oval.rotate(90);
        // The oval's own 100 by 50 becomes 50 wide and 100 high, reaching up from y 20 to y -80.
        expectRectangleNear(oval.getBounds(), GRectangle(10, -80, 50, 100), "turned a quarter");
        EXPECT_EQ(errorOf([&] { oval.setSize(1, 1); }), "GOval::setSize: Object has been transformed");
        // The message names setSize because setBounds sets the location first and then goes
        // through setSize, which refuses.
        EXPECT_EQ(errorOf([&] { oval.setBounds(GRectangle(7, 8, 1, 1)); }),
                  "GOval::setSize: Object has been transformed");
        // setBounds had moved the oval before its size was refused.
        EXPECT_EQ(oval.toString(), "GOval(7, 8, 100, 50)");
        // The refused sizes send nothing; the one line after rotate is the location from
        // setBounds.
        expectLines({"GOval.create(" + gid + ", 100, 50)", "GObject.setLocation(" + gid + ", 10, 20)",
                     "GObject.rotate(" + gid + ", 90)", "GObject.setLocation(" + gid + ", 7, 8)",
                     "GObject.delete(" + gid + ")"});
    });
}

TEST(OvalsAndArcs, ArcEndPointsLieOnTheEllipse) {
    runScenario({}, [] {
        struct Case { double x, y, w, h, start, sweep; GPoint first, last; };
        // A point at angle t is (cx + rx cos t, cy - ry sin t), with y falling as the angle grows.
        // In the second case the centre is (110, 70) and the radii are 100 and 50, so 180 degrees
        // gives (10, 70) and 270 gives (110, 120). A negative sweep runs clockwise: 90 - 180 =
        // -90, the bottom point.
        const Case cases[] = {
            {0, 0, 100, 100, 0, 90, GPoint(100, 50), GPoint(50, 0)},
            {10, 20, 200, 100, 180, 90, GPoint(10, 70), GPoint(110, 120)},
            {0, 0, 100, 100, 90, -180, GPoint(50, 0), GPoint(50, 100)},
        };
        for (const auto& c : cases) {
            GArc arc(c.x, c.y, c.w, c.h, c.start, c.sweep);
            GPoint first = arc.getStartPoint();
            GPoint last = arc.getEndPoint();
            // The sines and cosines of these angles are not all exact zeros in floating point,
            // hence the small tolerance.
            EXPECT_NEAR(first.getX(), c.first.getX(), 1e-13) << arc.toString();
            EXPECT_NEAR(first.getY(), c.first.getY(), 1e-13) << arc.toString();
            EXPECT_NEAR(last.getX(), c.last.getX(), 1e-13) << arc.toString();
            EXPECT_NEAR(last.getY(), c.last.getY(), 1e-13) << arc.toString();
        }
        ignoreLaterLines();
    });
}

TEST(OvalsAndArcs, ArcBoundsHoldTheCurveAndTheFilledCentre) {
    runScenario({}, [] {
        struct Case {
            double x, y, w, h, start, sweep;
            GRectangle unfilled, filled;
        };
        // How far a point at 45 degrees lies from the centre in x and in y on a circle of radius
        // 50, about 35.36.
        const double c45 = 50 * std::sqrt(0.5);
        // The box is set by the two ends and by whichever of the top, bottom, left and right
        // points the sweep passes. From 45 to 135 degrees it passes the top, so y starts at 0, and
        // filling adds the centre and takes the bottom from 50 - c45 to 50. From 10 to 30 degrees
        // it passes none, so the ends alone set the unfilled box.
        const Case cases[] = {
            {0, 0, 100, 100, 0, 90, GRectangle(50, 0, 50, 50), GRectangle(50, 0, 50, 50)},
            {0, 0, 100, 100, 45, 90, GRectangle(50 - c45, 0, 2 * c45, 50 - c45),
             GRectangle(50 - c45, 0, 2 * c45, 50)},
            {0, 0, 100, 100, 90, -180, GRectangle(50, 0, 50, 100), GRectangle(50, 0, 50, 100)},
            {0, 0, 200, 100, 30, 360, GRectangle(0, 0, 200, 100), GRectangle(0, 0, 200, 100)},
            {0, 0, 200, 100, 0, -720, GRectangle(0, 0, 200, 100), GRectangle(0, 0, 200, 100)},
            // Ends at 360: the rightmost point is its end, with the centre only when filled.
            {10, 10, 100, 100, 270, 90, GRectangle(60, 60, 50, 50), GRectangle(60, 60, 50, 50)},
            {0, 0, 100, 100, 10, 20, GRectangle(50 + 50 * std::cos(30 * PI / 180), 50 - 50 * std::sin(30 * PI / 180),
                                                50 * (std::cos(10 * PI / 180) - std::cos(30 * PI / 180)),
                                                50 * (std::sin(30 * PI / 180) - std::sin(10 * PI / 180))),
             GRectangle(50, 50 - 50 * std::sin(30 * PI / 180), 50 * std::cos(10 * PI / 180),
                        50 * std::sin(30 * PI / 180))},
        };
        for (const auto& c : cases) {
            GArc arc(c.x, c.y, c.w, c.h, c.start, c.sweep);
            expectRectangleNear(arc.getBounds(), c.unfilled, "unfilled " + arc.toString(), 1e-9);
            // The same arc is measured again, so filling must change the bounds at once and not
            // just for an arc filled before its first query.
            arc.setFilled(true);
            expectRectangleNear(arc.getBounds(), c.filled, "filled " + arc.toString(), 1e-9);
        }
        ignoreLaterLines();
    });
}

TEST(OvalsAndArcs, UnfilledArcIsABandAlongTheCurve) {
    runScenario({}, [] {
        GArc arc(0, 0, 100, 100, 0, 90);
        struct Case { double x, y; bool inside; };
        // The centre is (50, 50) and the radius 50. A point 1 pixel inside or outside the curve
        // still hits, and one 2 pixels off misses. The middle and (75, 25), about 35 from the
        // centre, miss because an unfilled arc has no inside.
        const Case cases[] = {
            {100, 50, true}, {99, 50, true}, {101, 50, true}, {50, 0, true}, {50, 1, true},
            {98, 50, false}, {102, 50, false}, {0, 50, false}, {50, 50, false}, {75, 25, false},
            {50, 100, false},   // on the circle, outside the angles
        };
        for (const auto& c : cases) {
            EXPECT_EQ(arc.contains(c.x, c.y), c.inside) << at(c.x, c.y);
        }
        // With no height there is no ellipse to measure against, so even a full sweep holds no
        // point, as with the flat oval.
        GArc flat(0, 0, 100, 0, 0, 360);
        EXPECT_FALSE(flat.contains(50, 0));
        ignoreLaterLines();
    });
}

TEST(OvalsAndArcs, FilledArcIsAPieSlice) {
    runScenario({}, [] {
        GArc arc(0, 0, 100, 100, 0, 90);
        arc.setFilled(true);
        struct Case { double x, y; bool inside; };
        // (25, 25) and (75, 75) are near enough to the centre but lie at 135 and -45 degrees,
        // outside the sweep. (95, 15) has a fitting angle but is 57 from the centre, beyond the
        // radius of 50.
        const Case cases[] = {
            {50, 50, true}, {75, 25, true}, {100, 50, true}, {50, 0, true}, {99, 49, true},
            {25, 25, false}, {75, 75, false}, {101, 50, false}, {95, 15, false},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(arc.contains(c.x, c.y), c.inside) << at(c.x, c.y);
        }
        ignoreLaterLines();
    });
}

// Angles are taken after the ellipse is stretched into a circle, not as the
// direction of the point from the centre.
TEST(OvalsAndArcs, ArcAnglesAreParametric) {
    runScenario({}, [] {
        // Centre (50, 100): (80, 60) lies at about 34 degrees that way,
        // while its direction is about 53 degrees.
        GArc tall(0, 0, 100, 200, 0, 45);
        tall.setFilled(true);
        // Judged by its direction of 53 degrees, this point would be past the 45 degree end and a
        // miss.
        EXPECT_TRUE(tall.contains(80, 60));
        // Centre (100, 50): (150, 20) lies at about 50 degrees that way,
        // while its direction is about 31 degrees.
        GArc wide(0, 0, 200, 100, 0, 45);
        wide.setFilled(true);
        // The opposite case: its direction of 31 degrees would let it in, while the 50 degrees
        // that count put it out.
        EXPECT_FALSE(wide.contains(150, 20));
        EXPECT_TRUE(wide.contains(180, 40));    // about 14 degrees that way
        ignoreLaterLines();
    });
}

TEST(OvalsAndArcs, AngleTestWrapsAroundZero) {
    runScenario({}, [] {
        // A filled circle of radius 100 about (100, 100); each angle is
        // probed halfway out from the centre.
        struct Case { double start, sweep, angle; bool inside; };
        // Angles are compared modulo 360. From 350 a sweep of 20 ends at 370, so 5 counts as 365
        // and is in, and -9.9 counts as 350.1. A sweep of -20 from 10 covers the same stretch as
        // 20 from -10. Starts of 720 and -720 are the same as 0.
        const Case cases[] = {
            {350, 20, 355, true}, {350, 20, 5, true}, {350, 20, 9.9, true}, {350, 20, -9.9, true},
            {350, 20, 340, false}, {350, 20, 180, false},
            {-10, 20, 5, true}, {-10, 20, 350.1, true}, {-10, 20, 15, false},
            {10, -20, 355, true}, {10, -20, 20, false},
            {0, 90, 45, true}, {0, 90, 135, false}, {0, 90, 315, false},
            {720, 90, 45, true}, {-720, -90, 315, true}, {-720, -90, 45, false},
        };
        for (const auto& c : cases) {
            GArc arc(0, 0, 200, 200, c.start, c.sweep);
            arc.setFilled(true);
            double t = c.angle * PI / 180;
            double px = 100 + 50 * std::cos(t);
            // The sine is subtracted because screen y grows downwards while angles turn
            // counter-clockwise.
            double py = 100 - 50 * std::sin(t);
            EXPECT_EQ(arc.contains(px, py), c.inside)
                << "start " << c.start << " sweep " << c.sweep << " angle " << c.angle;
        }
        ignoreLaterLines();
    });
}

// An arc that ends exactly at 360 degrees holds its end point, the point at
// 0 degrees, like every other end.
TEST(OvalsAndArcs, ArcEndingAtZeroDegreesHoldsItsEnd) {
    runScenario({}, [] {
        struct Case { double start, sweep; };
        // Each arc has the point at 0 degrees as one of its ends, reached as 360 or as 0 and by
        // positive and negative sweeps. An angle reduced to 0 would fall outside 270..360 unless
        // the comparison allows for the full turn.
        const Case cases[] = {{270, 90}, {360, -90}, {0, -90}, {-90, 90}, {180, 180}};
        for (const auto& c : cases) {
            // Both fill states are tried because a filled arc is tested as a slice and an unfilled
            // one as a band.
            for (bool filled : {false, true}) {
                GArc arc(0, 0, 100, 100, c.start, c.sweep);
                arc.setFilled(filled);
                std::string what = arc.toString() + (filled ? " filled" : " unfilled");
                EXPECT_TRUE(arc.contains(100, 50)) << what;
                EXPECT_TRUE(arc.contains(99.5, 50)) << what;
                // About 50.01 from the centre, so it is within the unfilled band; its angle of
                // about 11.5 degrees is what rules it out there.
                EXPECT_FALSE(arc.contains(99, 40)) << what;      // just past the end
            }
        }
        ignoreLaterLines();
    });
}

TEST(OvalsAndArcs, TransformedArcAsksTheBackEndForItsBoundsOnly) {
    // One reply for each bounds query made after the turn, in order: a good rectangle, one with a
    // blank before the parenthesis, and one that is no rectangle. Unlike a label's size query,
    // this one does not take the blank.
    runScenario({"GRectangle(1, -2.5, 30, 40)", "GRectangle (1, 2, 3, 4)", "ok"}, [] {
        GArc arc(0, 0, 100, 100, 0, 90);
        const std::string gid = id(&arc);
        arc.setFilled(true);
        // Untransformed, the bounds are computed here.
        expectRectangleNear(arc.getBounds(), GRectangle(50, 0, 50, 50), "untransformed");
        arc.rotate(90);     // own (u, v) now lies at (v, -u)
        expectLines({"GArc.create(" + gid + ", 100, 100, 0, 90)", "GObject.setLocation(" + gid + ", 0, 0)",
                     "GObject.setFilled(" + gid + ", true)", "GObject.rotate(" + gid + ", 90)"});
        // Hit tests stay local: no line is sent for them.
        EXPECT_TRUE(arc.contains(25, -75));
        EXPECT_FALSE(arc.contains(75, 25));
        EXPECT_TRUE(arc.contains(40, -60));     // own (60, 40), at 45 degrees
        EXPECT_EQ(arc.getBounds(), GRectangle(1, -2.5, 30, 40));
        expectLine("GObject.getBounds(" + gid + ")");
        EXPECT_EQ(errorOf([&] { arc.getBounds(); }), "getBounds: unexpected result: GRectangle (1, 2, 3, 4)");
        expectLine("GObject.getBounds(" + gid + ")");
        // The size is taken from the bounds, so getSize sends the same query and its failure
        // carries the name getBounds.
        EXPECT_EQ(errorOf([&] { arc.getSize(); }), "getBounds: unexpected result: ok");
        expectLine("GObject.getBounds(" + gid + ")");
        // The frame may still change, and is reported as set.
        arc.setFrameRectangle(5, 6, 7, 8);
        // An oval refuses a new size once it has been transformed, but an arc takes a new frame
        // and sends it. The frame is then read back without a bounds query.
        expectLine("GArc.setFrameRectangle(" + gid + ", 5, 6, 7, 8)");
        EXPECT_EQ(arc.getFrameRectangle(), GRectangle(5, 6, 7, 8));
        expectLine("GObject.delete(" + gid + ")");
    });
}

}  // namespace
