/*
 * The back end's shapes, labels and images: each kind's own commands, its
 * bounds and hit tests, its metrics and its look.
 */
#include "support/backend_driver.h"

using namespace backend_driver;

namespace {

// The arc figures follow from a 100 by 100 frame with centre (50, 50). From 45 to 135 degrees the
// curve spans x = 50 - 35.355 = 14.645 to 85.355 and y = 0 to 14.645, hence a width of 70.711 and
// a height of 14.645. Filling adds the two radii, so the box reaches down to the centre and its
// height becomes 50. The point (100, 50) lies at angle 0, which has to count as 360 for arcs that
// end or start there.
TEST(BackendShapes, BoundsAndHitTestsOfEachKind) {
    // Each row holds a name, the commands that set the shape up, the query, and the exact reply.
    // The doubled square tells the fill rules apart: a ray from (5, 5) crosses two coinciding
    // edges, an even count, so the point is outside, while the nonzero rule would put it inside.
    expectReplies({
        {"arc with parametric angles", "GArc.create(\"0x6\", 100, 100, 45, 90)\n", "GObject.getBounds(\"0x6\")",
         "result:GRectangle(14.644660941, 0, 70.710678119, 14.644660941)"},
        {"filled arc is a pie wedge", "GArc.create(\"0x6\", 100, 100, 45, 90)\nGObject.setFilled(\"0x6\", true)\n",
         "GObject.getBounds(\"0x6\")", "result:GRectangle(14.644660941, 0, 70.710678119, 50)"},
        {"unfilled arc does not hold its centre", "GArc.create(\"0x6\", 100, 100, 0, 90)\n",
         "GObject.contains(\"0x6\", 50, 50)", "result:false"},
        {"filled arc holds its centre", "GArc.create(\"0x6\", 100, 100, 0, 90)\nGObject.setFilled(\"0x6\", true)\n",
         "GObject.contains(\"0x6\", 50, 50)", "result:true"},
        {"arc ending at 360 holds its end point", "GArc.create(\"0x6\", 100, 100, 270, 90)\n",
         "GObject.contains(\"0x6\", 100, 50)", "result:true"},
        {"arc ending at 360 clockwise holds its start point", "GArc.create(\"0x6\", 100, 100, 360, -90)\n",
         "GObject.contains(\"0x6\", 100, 50)", "result:true"},
        {"line holds points near it", "GLine.create(\"0x7\", 0, 0, 100, 100)\n", "GObject.contains(\"0x7\", 50, 51)",
         "result:true"},
        {"line end point moves alone", "GLine.create(\"0x7\", 0, 0, 100, 100)\nGLine.setEndPoint(\"0x7\", 10, 0)\n",
         "GObject.getBounds(\"0x7\")", "result:GRectangle(0, 0, 10, 0)"},
        {"line start point keeps the end", "GLine.create(\"0x7\", 0, 0, 100, 100)\n"
                                           "GLine.setStartPoint(\"0x7\", 50, 80)\n",
         "GObject.getBounds(\"0x7\")", "result:GRectangle(50, 80, 50, 20)"},
        {"polygon by even-odd: a doubled square holds nothing",
         "GPolygon.create(\"0x8\")\nGPolygon.addVertex(\"0x8\", 0, 0)\nGPolygon.addVertex(\"0x8\", 10, 0)\n"
         "GPolygon.addVertex(\"0x8\", 10, 10)\nGPolygon.addVertex(\"0x8\", 0, 10)\nGPolygon.addVertex(\"0x8\", 0, 0)\n"
         "GPolygon.addVertex(\"0x8\", 10, 0)\nGPolygon.addVertex(\"0x8\", 10, 10)\nGPolygon.addVertex(\"0x8\", 0, 10)\n",
         "GObject.contains(\"0x8\", 5, 5)", "result:false"},
    });
}

// Each probe is x, y and the exact colour expected there. The edge colours of the 3D rectangles
// fit a factor of 0.7 on gray's 0x99 = 153: 153 / 0.7 gives 218 (0xDA) for the light edge and 153
// * 0.7 gives 107 (0x6B) for the dark one. The lowered rectangle is not filled, so its middle
// stays white. With a rounding diameter of 40 the radius is 20, and (3, 3) is about 24 from the
// corner's centre (20, 20), so it stays unpainted.
TEST(BackendShapes, EachKindLooksRight) {
    // Filled by the probes below and read through back() afterwards, so the label case has to stay
    // the last one in the list.
    std::vector<Picture> pictures;
    // A fatal assertion in a helper returns only from that helper; this wrapper ends the test as
    // well, before back() is called on a list that may be empty.
    ASSERT_NO_FATAL_FAILURE(expectProbes({
        {"filled oval: fill colour inside, outline colour on the edge, corners untouched",
         "GOval.create(\"0x5\", 100, 60)\nGObject.setColor(\"0x5\", \"blue\")\nGObject.setFilled(\"0x5\", true)\n"
         "GObject.setFillColor(\"0x5\", \"yellow\")\nGWindow.draw(\"0x1\", \"0x5\")\n",
         {{50, 30, 0xFFFF00}, {0, 30, BLUE}, {2, 2, WHITE}}},
        {"rounded rectangle: the corner is the diameter of the rounding",
         "GRoundRect.create(\"0x5\", 100, 60, 40)\nGObject.setColor(\"0x5\", \"red\")\n"
         "GObject.setFilled(\"0x5\", true)\nGWindow.draw(\"0x1\", \"0x5\")\n",
         {{3, 3, WHITE}, {50, 0, RED}, {0, 30, RED}, {50, 30, RED}, {97, 57, WHITE}}},
        {"raised rectangle: light top edge, dark bottom edge",
         "G3DRect.create(\"0x5\", 100, 60, true)\nGObject.setColor(\"0x5\", \"gray\")\n"
         "GObject.setFilled(\"0x5\", true)\nGWindow.draw(\"0x1\", \"0x5\")\n",
         {{50, 0, 0xDADADA}, {50, 60, 0x6B6B6B}, {50, 30, 0x999999}}},
        {"lowered rectangle: dark top edge, light bottom edge",
         "G3DRect.create(\"0x5\", 100, 60, true)\nG3DRect.setRaised(\"0x5\", false)\n"
         "GObject.setColor(\"0x5\", \"gray\")\nGWindow.draw(\"0x1\", \"0x5\")\n",
         {{50, 0, 0x6B6B6B}, {50, 60, 0xDADADA}, {50, 30, WHITE}}},
        {"filled arc from 0 to 90 degrees covers the upper right quarter only",
         "GArc.create(\"0x5\", 100, 100, 0, 90)\nGObject.setFilled(\"0x5\", true)\n"
         "GObject.setColor(\"0x5\", \"green\")\nGWindow.draw(\"0x1\", \"0x5\")\n",
         {{70, 30, GREEN}, {30, 30, WHITE}, {70, 70, WHITE}}},
        {"pentagram filled by the even-odd rule leaves its centre empty",
         "GPolygon.create(\"0x5\")\nGPolygon.addVertex(\"0x5\", 50, 0)\nGPolygon.addVertex(\"0x5\", 79, 90)\n"
         "GPolygon.addVertex(\"0x5\", 2, 35)\nGPolygon.addVertex(\"0x5\", 98, 35)\nGPolygon.addVertex(\"0x5\", 21, 90)\n"
         "GObject.setFilled(\"0x5\", true)\nGObject.setColor(\"0x5\", \"black\")\nGWindow.draw(\"0x1\", \"0x5\")\n",
         {{50, 50, WHITE}, {50, 15, BLACK}}},
        {"line in its colour", "GLine.create(\"0x5\", 10, 50, 190, 50)\nGObject.setColor(\"0x5\", \"red\")\n"
                               "GWindow.draw(\"0x1\", \"0x5\")\n",
         {{100, 50, RED}, {100, 52, WHITE}}},
        {"a wider line", "GLine.create(\"0x5\", 10, 50, 190, 50)\nGObject.setColor(\"0x5\", \"red\")\n"
                         "GObject.setLineWidth(\"0x5\", 5)\nGWindow.draw(\"0x1\", \"0x5\")\n",
         {{100, 52, RED}, {100, 48, RED}, {100, 55, WHITE}}},
        {"a negative line width draws the thinnest line and loses nothing drawn after it",
         "GLine.create(\"0x5\", 10, 50, 190, 50)\nGObject.setLineWidth(\"0x5\", -2)\nGCompound.add(\"0x2\", \"0x5\")\n"
         "GRect.create(\"0x6\", 20, 20)\nGObject.setFilled(\"0x6\", true)\nGObject.setColor(\"0x6\", \"red\")\n"
         "GCompound.add(\"0x2\", \"0x6\")\n",
         {{100, 50, BLACK}, {100, 52, WHITE}, {10, 10, RED}}},
        {"label text is drawn in its colour above its baseline",
         "GLabel.create(\"0x5\", \"MMMM\")\nGLabel.setFont(\"0x5\", \"Dialog-bold-40\")\n"
         "GObject.setLocation(\"0x5\", 10, 60)\nGObject.setColor(\"0x5\", \"red\")\nGWindow.draw(\"0x1\", \"0x5\")\n",
         {{10, 90, WHITE}}},
    }, &pictures));
    // The label case above only shows where no text is; count its red pixels too.
    const Picture& label = pictures.back();
    int red = 0;
    for (int y = 0; y < 100; ++y) {
        // The comparison adds 0 or 1. Only pure red counts, so blended pixels at glyph edges do
        // not, and y = 60 is the baseline, below which an M has nothing to show.
        for (int x = 0; x < 200; ++x) red += label.at(x, y) == RED && y <= 60;
    }
    // A loose lower limit, since the exact count depends on the font's glyphs.
    EXPECT_GT(red, 200) << "the label's glyphs are missing";
}


TEST(BackendShapes, LabelMetricsAreConsistentAndRepeatable) {
    // The five queries give the replies in this order: size at 13 points, ascent, descent, bounds,
    // size at 40 points. Creating the label and setting its font add no reply, so a query inserted
    // here shifts the indexes used below.
    const std::string commands = "GLabel.create(\"0x5\", \"Hello\")\nGLabel.setFont(\"0x5\", \"Dialog-13\")\n"
                                 "GLabel.getGLabelSize(\"0x5\")\nGLabel.getFontAscent(\"0x5\")\n"
                                 "GLabel.getFontDescent(\"0x5\")\nGObject.getBounds(\"0x5\")\n"
                                 "GLabel.setFont(\"0x5\", \"Monospaced-40\")\nGLabel.getGLabelSize(\"0x5\")\n";
    auto first = splitLines(runCommands(commands).out);
    ASSERT_EQ(first.size(), 5u);
    // The replies are compared as text, so even a difference in the last digit between two runs
    // fails.
    EXPECT_EQ(splitLines(runCommands(commands).out), first) << "metrics differ between runs";
    double w, h, bigW, bigH;
    ASSERT_EQ(std::sscanf(first[0].c_str(), "result:GDimension(%lf, %lf)", &w, &h), 2) << first[0];
    ASSERT_EQ(std::sscanf(first[4].c_str(), "result:GDimension(%lf, %lf)", &bigW, &bigH), 2) << first[4];
    // The 7 characters dropped are "result:".
    double ascent = std::stod(first[1].substr(7)), descent = std::stod(first[2].substr(7));
    EXPECT_GT(w, 0);
    // Not an equality, because a line's height may include leading besides ascent and descent.
    EXPECT_GE(h, ascent + descent);
    // The sizes differ by a factor of about 3, but so do the font families, so only a factor of 2
    // is asked for.
    EXPECT_GT(bigW, 2 * w) << "a 40-point font must be wider than a 13-point one";
    // A label is placed by its baseline: its box starts an ascent above the location.
    std::string size = first[0].substr(first[0].find('(') + 1);   // "w, h)"
    // The label was never moved, so its location is (0, 0). With an ascent of 12 and a size of
    // (30, 15), for example, the reply must be "result:GRectangle(0, -12, 30, 15)". Reusing the
    // reply texts also requires both commands to write numbers alike.
    EXPECT_EQ(first[3], "result:GRectangle(0, -" + first[1].substr(7) + ", " + size);
}

// Compares the bounds answered for a label with the pixels painted for it. An italic font and
// letters with descenders are used because slanted or hanging strokes are the likeliest to leave
// the box.
TEST(BackendShapes, LabelGlyphsLieInsideTheBoundsAnswered) {
    TempFolder dir;
    auto r = runCommands(openWindow(300, 100) +
                             "GLabel.create(\"0x5\", \"Quaking jiffy\")\nGLabel.setFont(\"0x5\", \"Serif-italic-30\")\n"
                             "GObject.setLocation(\"0x5\", 20, 60)\nGObject.setColor(\"0x5\", \"blue\")\n"
                             "GWindow.draw(\"0x1\", \"0x5\")\nGObject.getBounds(\"0x5\")\n",
                         {"TVK_PICTURE_DIR=" + dir.path});
    auto replies = splitLines(r.out);
    ASSERT_EQ(replies.size(), 2u) << r.out;
    double x, y, w, h;
    ASSERT_EQ(std::sscanf(replies[1].c_str(), "result:GRectangle(%lf, %lf, %lf, %lf)", &x, &y, &w, &h), 4) << replies[1];
    Picture p = readPicture(dir.file("backendtest-1.png"));
    // Checked before the loops, which read every pixel of a 300 by 100 picture.
    ASSERT_EQ(p.pixels.size(), 300u * 100u);
    int inside = 0, outside = 0;
    for (int py = 0; py < 100; ++py) {
        for (int px = 0; px < 300; ++px) {
            if (p.at(px, py) != BLUE) continue;
            // One pixel of slack on each side, as the bounds may be fractional while pixels are
            // whole: with x = 20, column 19 still counts as inside and column 18 does not.
            bool in = px >= x - 1 && px <= x + w + 1 && py >= y - 1 && py <= y + h + 1;
            (in ? inside : outside)++;
            // The counter has already been raised, so the first three strays are reported by
            // position and the rest only counted.
            if (!in && outside <= 3) ADD_FAILURE() << "glyph pixel (" << px << ", " << py << ") outside " << replies[1];
        }
    }
    // Without this, a picture with no glyphs at all would pass the check for strays.
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
}

}  // namespace
