// GLine and GPolygon: their commands, bounds, hit tests and text forms.
#include "gobjects.h"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "error.h"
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

// A point and the answer that contains must give for it; shared by the line and polygon tables.
struct Probe { double x, y; bool inside; };

// ---- GLine ----

TEST(Lines, CreationSendsBothEndsAndNoLocation) {
    // The scenario has no replies, because none of these commands waits for an answer. The create
    // command already carries the start point, so no setLocation line follows it.
    runScenario({}, [] {
        GLine line(10, 10, 110, 10.5);
        const std::string gid = id(&line);
        expectLine("GLine.create(" + gid + ", 10, 10, 110, 10.5)");
        EXPECT_EQ(line.getType(), "GLine");
        EXPECT_EQ(line.toString(), "GLine(10, 10, 110, 10.5)");
        EXPECT_EQ(line.getLocation(), GPoint(10, 10));
        EXPECT_EQ(line.getStartPoint(), GPoint(10, 10));
        EXPECT_EQ(line.getEndPoint(), GPoint(110, 10.5));
        // Numbers are written with six significant digits, so 1234567 turns into 1.23457e+06 and
        // -0.00001 into -1e-05, both in the command and in the text form.
        GLine big(0, 0, 1234567, -0.00001);
        expectLine("GLine.create(" + id(&big) + ", 0, 0, 1.23457e+06, -1e-05)");
        EXPECT_EQ(big.toString(), "GLine(0, 0, 1.23457e+06, -1e-05)");
        ignoreLaterLines();
    });
}

TEST(Lines, EndPointSettersKeepTheOtherEnd) {
    runScenario({}, [] {
        GLine line(10, 10, 110, 10);
        const std::string gid = id(&line);
        // The far end is kept as a point, not as an offset: after the start moves from (10, 10) to
        // (0, 0) the end is still (110, 10), where a carried offset would have put it at (100, 0).
        line.setStartPoint(0, 0);
        EXPECT_EQ(line.toString(), "GLine(0, 0, 110, 10)");
        EXPECT_EQ(line.getEndPoint(), GPoint(110, 10));
        line.setEndPoint(50, 60);
        EXPECT_EQ(line.toString(), "GLine(0, 0, 50, 60)");
        EXPECT_EQ(line.getWidth(), 50);
        EXPECT_EQ(line.getHeight(), 60);
        // Moving carries the whole segment.
        line.move(5, -5);
        // The start goes from (0, 0) to (5, -5) and the end from (50, 60) to (55, 55), although
        // one setLocation line is all that is sent.
        EXPECT_EQ(line.getEndPoint(), GPoint(55, 55));
        // The whole exchange is listed at the end, which also shows that the getters and text
        // forms in between send nothing.
        expectLines({"GLine.create(" + gid + ", 10, 10, 110, 10)", "GLine.setStartPoint(" + gid + ", 0, 0)",
                     "GLine.setEndPoint(" + gid + ", 50, 60)", "GObject.setLocation(" + gid + ", 5, -5)",
                     "GObject.delete(" + gid + ")"});
    });
}

TEST(Lines, BoundsFollowTheSegmentInEveryDirection) {
    runScenario({}, [] {
        struct Case { double x0, y0, x1, y1; GRectangle bounds; };
        // The first three cases give the same box although they run in different directions: its
        // corner is the smaller x and the smaller y, and its sides are the absolute differences. A
        // segment of no length has an empty box at its point.
        const Case cases[] = {
            {10, 20, 110, 70, GRectangle(10, 20, 100, 50)},
            {110, 70, 10, 20, GRectangle(10, 20, 100, 50)},
            {10, 70, 110, 20, GRectangle(10, 20, 100, 50)},
            {5, 5, 5, 5, GRectangle(5, 5, 0, 0)},
        };
        for (const auto& c : cases) {
            GLine line(c.x0, c.y0, c.x1, c.y1);
            EXPECT_EQ(line.getBounds(), c.bounds) << line.toString();
        }
        // The transform turns the segment about its start.
        GLine turned(0, 0, 100, 0);
        turned.rotate(90);
        // The end (100, 0) goes to (0, -100), so the box has no width and its y starts at -100,
        // above the start point.
        expectRectangleNear(turned.getBounds(), GRectangle(0, -100, 0, 100), "turned a quarter");
        EXPECT_EQ(turned.toString(), "GLine(0, 0, 100, 0)");    // untransformed
        GLine stretched(10, 10, 20, 15);
        stretched.scale(2, 3);
        // The offset from start to end, (10, 5), becomes (20, 15) under the factors 2 and 3, while
        // the start stays at (10, 10).
        expectRectangleNear(stretched.getBounds(), GRectangle(10, 10, 20, 15), "scaled");
        ignoreLaterLines();
    });
}

TEST(Lines, HitTestIsABandOfOneAndAHalfPixels) {
    runScenario({}, [] {
        // Two tests must both pass: the point lies in the segment's box widened by 1.5 on each
        // side, and its distance from the endless line through both ends is below 1.5. At exactly
        // 1.5, as at (60, 11.5), it is a miss.
        struct Case { GPoint from, to; std::vector<Probe> probes; };
        // On the diagonal, (50, 52) is 2 / sqrt(2) = 1.41 from the line and hits, while (50, 53)
        // is 2.12 away and misses. (-1.1, -1.1) hits although it is 1.56 from the end, since it
        // lies on the line and inside the widened box. With no length, plain distance decides: (6,
        // 6) is 1.41 away, (6.1, 6.1) is 1.56.
        const Case cases[] = {
            {GPoint(10, 10), GPoint(110, 10),
             {{60, 10, true}, {60, 11.4, true}, {60, 8.6, true}, {8.6, 10, true}, {111.4, 10, true},
              {60, 11.5, false}, {60, 8.5, false}, {8.4, 10, false}, {111.6, 10, false}}},
            // The band runs on beyond the ends as far as the box test allows.
            {GPoint(0, 0), GPoint(100, 100),
             {{50, 52, true}, {50, 53, false}, {-1.1, -1.1, true}, {101.2, 101.2, true},
              {-1.6, -1.6, false}, {0, 2.2, false}}},
            // A segment of no length is hit only near its ends.
            {GPoint(5, 5), GPoint(5, 5), {{5, 6, true}, {6, 6, true}, {5, 6.5, false}, {6.1, 6.1, false}}},
        };
        for (const auto& c : cases) {
            GLine line(c.from.getX(), c.from.getY(), c.to.getX(), c.to.getY());
            for (const auto& p : c.probes) {
                EXPECT_EQ(line.contains(p.x, p.y), p.inside) << line.toString() << " at " << at(p.x, p.y);
            }
        }
        ignoreLaterLines();
    });
}

TEST(Lines, TransformedHitTestIsLocal) {
    runScenario({}, [] {
        GLine line(10, 10, 110, 10);
        const std::string gid = id(&line);
        line.rotate(90);    // now from (10, 10) up to (10, -90)
        EXPECT_TRUE(line.contains(10, -40));
        // 1.4 to the side of the turned segment and so still within the band; the point at x 12
        // below is 2 away.
        EXPECT_TRUE(line.contains(11.4, -89));
        // The middle of the segment as it was before the turn.
        EXPECT_FALSE(line.contains(60, 10));
        EXPECT_FALSE(line.contains(12, -40));
        // Nothing is expected between rotate and delete, so a hit test that asked the back end
        // would show up here as an extra line.
        expectLines({"GLine.create(" + gid + ", 10, 10, 110, 10)", "GObject.rotate(" + gid + ", 90)",
                     "GObject.delete(" + gid + ")"});
    });
}

// ---- GPolygon ----

void addAll(GPolygon& polygon, const std::vector<GPoint>& points) {
    // Order matters: the edges join successive vertices, and each call sends a line of its own.
    for (const GPoint& p : points) polygon.addVertex(p.getX(), p.getY());
}

TEST(Polygons, VerticesGoOutOneByOneInOrder) {
    runScenario({}, [] {
        GPolygon polygon;
        const std::string gid = id(&polygon);
        expectLine("GPolygon.create(" + gid + ")");
        EXPECT_EQ(polygon.getType(), "GPolygon");
        EXPECT_EQ(polygon.toString(), "GPolygon(0 vertices)");
        EXPECT_FALSE(polygon.isFilled());
        EXPECT_EQ(polygon.getFillColor(), "");
        // Before any vertex the edges start at the polygon's own origin.
        polygon.addEdge(10, 20);
        polygon.addVertex(-5, 2.5);
        polygon.addEdge(100, 0);
        polygon.addPolarEdge(100, 90);
        expectLines({"GPolygon.addVertex(" + gid + ", 10, 20)", "GPolygon.addVertex(" + gid + ", -5, 2.5)",
                     "GPolygon.addVertex(" + gid + ", 95, 2.5)",
                     "GPolygon.addVertex(" + gid + ", 95, -97.5)"});
        Vector<GPoint> vertices = polygon.getVertices();
        // Stops the test here if the count is wrong, since the lines below index the vector.
        ASSERT_EQ(vertices.size(), 4);
        EXPECT_EQ(vertices[0], GPoint(10, 20));
        EXPECT_EQ(vertices[2], GPoint(95, 2.5));
        // Straight up on the screen, give or take the rounding of cos 90.
        EXPECT_NEAR(vertices[3].getX(), 95, 1e-13);
        // Exact, unlike x: the sine of 90 degrees comes out as 1, so 2.5 - 100 has nothing to
        // round.
        EXPECT_EQ(vertices[3].getY(), -97.5);
        EXPECT_EQ(polygon.toString(), "GPolygon(4 vertices)");
        // The copy is the caller's own.
        vertices.add(GPoint(1, 1));
        EXPECT_EQ(polygon.getVertices().size(), 4);
        ignoreLaterLines();
    });
}

TEST(Polygons, PolarEdgesTurnCounterClockwiseOnScreen) {
    runScenario({}, [] {
        GPolygon polygon;
        polygon.addVertex(0, 0);
        // The path runs up to (0, -100), left to (-10, -100), then down by 10 to y -90. Screen y
        // grows downwards, so the sine is subtracted: a positive angle leads up and -90 leads
        // down.
        polygon.addPolarEdge(100, 90);
        polygon.addPolarEdge(10, 180);
        polygon.addPolarEdge(10, -90);
        Vector<GPoint> v = polygon.getVertices();
        // The first vertex is at 0, so the tiny cosine left over at 90 degrees is not absorbed by
        // a larger number and x is not exactly 0.
        EXPECT_NEAR(v[1].getX(), 0, 1e-13);
        EXPECT_EQ(v[1].getY(), -100);
        EXPECT_NEAR(v[2].getX(), -10, 1e-13);
        EXPECT_NEAR(v[2].getY(), -100, 1e-13);
        EXPECT_NEAR(v[3].getY(), -90, 1e-13);
        ignoreLaterLines();
    });
}

TEST(Polygons, BoundsHoldEveryVertexFromTheLocation) {
    runScenario({}, [] {
        GPolygon triangle;
        addAll(triangle, {GPoint(0, 0), GPoint(100, 0), GPoint(0, 100)});
        triangle.setLocation(10, 20);
        EXPECT_EQ(triangle.getBounds(), GRectangle(10, 20, 100, 100));
        GPolygon empty;
        empty.setLocation(10, 20);
        // Without vertices the bounds are an empty box at the location, and even that point is not
        // a hit.
        EXPECT_EQ(empty.getBounds(), GRectangle(10, 20, 0, 0));
        EXPECT_FALSE(empty.contains(10, 20));
        GPolygon offset;
        addAll(offset, {GPoint(-5, 30), GPoint(20, -10), GPoint(40, 50)});
        // Vertices may lie on either side of the location. Here x runs from -5 to 40 and y from
        // -10 to 50, so the bounds do not start at (0, 0).
        EXPECT_EQ(offset.getBounds(), GRectangle(-5, -10, 45, 60));
        // Turned a quarter about the location, (100, 0) goes to (0, -100).
        triangle.rotate(90);
        // The corner (0, 100) goes to (100, 0). With the location (10, 20) added, the turned
        // triangle covers x 10..110 and y -80..20.
        expectRectangleNear(triangle.getBounds(), GRectangle(10, -80, 100, 100), "turned");
        ignoreLaterLines();
    });
}

TEST(Polygons, EvenOddHitTestRelativeToTheLocation) {
    runScenario({}, [] {
        struct Case {
            std::string what;
            std::vector<GPoint> vertices;
            GPoint location;
            std::vector<Probe> probes;
        };
        // A point is in when a ray from it crosses the outline an odd number of times. The
        // triangle's slanted side is x + y = 100, so (49, 49) is in and (51, 51) out. The moved
        // one is tested after taking off (10, 20): (59, 69) becomes (49, 49). Listing the square
        // twice doubles each crossing, which makes the count even and its middle a miss. Repeating
        // just the first vertex, as in the closed square, adds no crossing.
        const Case cases[] = {
            {"triangle", {GPoint(0, 0), GPoint(100, 0), GPoint(0, 100)}, GPoint(0, 0),
             {{10, 10, true}, {49, 49, true}, {51, 51, false}, {-1, 10, false}}},
            {"moved triangle", {GPoint(0, 0), GPoint(100, 0), GPoint(0, 100)}, GPoint(10, 20),
             {{20, 30, true}, {10, 10, false}, {59, 69, true}, {61, 71, false}}},
            // The left and top edges are in, the right and bottom edges out.
            {"closed square", {GPoint(0, 0), GPoint(100, 0), GPoint(100, 100), GPoint(0, 100), GPoint(0, 0)},
             GPoint(0, 0),
             {{50, 50, true}, {0, 0, true}, {50, 0, true}, {0, 50, true}, {100, 100, false},
              {100, 50, false}, {50, 100, false}}},
            // Drawn in star order, the centre is crossed twice: the hole.
            {"pentagram",
             {GPoint(50, 0), GPoint(79.4, 90.5), GPoint(2.4, 34.5), GPoint(97.6, 34.5), GPoint(20.6, 90.5)},
             GPoint(0, 0), {{50, 10, true}, {90, 38, true}, {50, 50, false}, {50, 95, false}}},
            {"square listed twice",
             {GPoint(0, 0), GPoint(100, 0), GPoint(100, 100), GPoint(0, 100), GPoint(0, 0), GPoint(100, 0),
              GPoint(100, 100), GPoint(0, 100)},
             GPoint(0, 0), {{50, 50, false}, {10, 90, false}}},
            // A self-crossing bow tie: both lobes are in, the space beside them out.
            {"bow tie", {GPoint(0, 0), GPoint(100, 100), GPoint(100, 0), GPoint(0, 100)}, GPoint(0, 0),
             {{10, 50, true}, {90, 50, true}, {50, 10, false}, {50, 90, false}}},
            {"two vertices", {GPoint(0, 0), GPoint(100, 100)}, GPoint(0, 0), {{50, 50, false}}},
            {"one vertex", {GPoint(5, 5)}, GPoint(0, 0), {{5, 5, false}}},
        };
        for (const auto& c : cases) {
            GPolygon polygon;
            addAll(polygon, c.vertices);
            // Vertices are relative to the location, so it can be set after they are added without
            // changing their values.
            polygon.setLocation(c.location);
            for (const auto& p : c.probes) {
                EXPECT_EQ(polygon.contains(p.x, p.y), p.inside) << c.what << " at " << at(p.x, p.y);
            }
            polygon.setFilled(true);     // the fill plays no part
            // The second round repeats the probes through the GPoint overload, so both forms of
            // contains have to agree.
            for (const auto& p : c.probes) {
                EXPECT_EQ(polygon.contains(GPoint(p.x, p.y)), p.inside) << c.what << " filled at " << at(p.x, p.y);
            }
        }
        ignoreLaterLines();
    });
}

TEST(Polygons, TransformedHitTestIsLocal) {
    runScenario({}, [] {
        GPolygon triangle;
        const std::string gid = id(&triangle);
        addAll(triangle, {GPoint(10, 10), GPoint(100, 10), GPoint(10, 100)});
        triangle.scale(2);
        // Inside the triangle before it was scaled. Doubled about (0, 0), its right-angled corner
        // is now at (20, 20).
        EXPECT_FALSE(triangle.contains(15, 15));
        EXPECT_TRUE(triangle.contains(25, 25));
        EXPECT_TRUE(triangle.contains(150, 20));
        // Taken back to the polygon's own coordinates this is (75, 50), whose sum 125 is beyond
        // the slanted side x + y = 110. (150, 20) goes back to (75, 10), which lies on the top
        // edge and counts as in.
        EXPECT_FALSE(triangle.contains(150, 100));
        // One scale factor is sent as two equal ones. The four hit tests add no line.
        expectLines({"GPolygon.create(" + gid + ")", "GPolygon.addVertex(" + gid + ", 10, 10)",
                     "GPolygon.addVertex(" + gid + ", 100, 10)", "GPolygon.addVertex(" + gid + ", 10, 100)",
                     "GObject.scale(" + gid + ", 2, 2)", "GObject.delete(" + gid + ")"});
    });
}

}  // namespace
