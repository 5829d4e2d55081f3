// GLabel and GImage: the queries behind their sizes, bounds, hit tests,
// text forms and failures.
#include "gobjects.h"

#include <functional>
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
using shapes::at;
using shapes::expectRectangleNear;

// The lines a new label sends before its location: the create command, the
// default font, and the size, ascent and descent queries twice.
void expectLabelCreation(const GLabel& label, const std::string& text) {
    // The text goes into the expected line exactly as the caller gives it, because the create
    // command puts it between quotes without escaping. A caller must therefore pass the raw text,
    // not the escaped form that setLabel sends.
    const std::string gid = id(&label);
    expectLines({"GLabel.create(" + gid + ", \"" + text + "\")", "GLabel.setFont(" + gid + ", \"Dialog-13\")",
                 "GLabel.getGLabelSize(" + gid + ")", "GLabel.getFontAscent(" + gid + ")",
                 "GLabel.getFontDescent(" + gid + ")", "GLabel.getGLabelSize(" + gid + ")",
                 "GLabel.getFontAscent(" + gid + ")", "GLabel.getFontDescent(" + gid + ")"});
}

// Replies to a new label's six queries; the second round is what it keeps.
std::vector<std::string> labelReplies(const std::string& size, const std::string& ascent,
                                      const std::string& descent) {
    // The first round is answered with 1s, so a label that kept those values would report a size
    // of 1 by 1 and fail the checks on size, ascent and descent.
    return {"GDimension(1, 1)", "1", "1", size, ascent, descent};
}

// ---- GLabel ----

TEST(Labels, CreationSetsTheDefaultFontAndMeasuresTwice) {
    // The six replies are used up by creation, and no line is expected between setLocation and
    // delete. The getters must therefore answer from what the label stored.
    runScenario(labelReplies("GDimension(40, 16)", "12", "4"), [] {
        GLabel label("Hi there", 10, 50);
        expectLabelCreation(label, "Hi there");
        expectLine("GObject.setLocation(" + id(&label) + ", 10, 50)");
        EXPECT_EQ(label.getFont(), "Dialog-13");
        EXPECT_EQ(DEFAULT_GLABEL_FONT, "Dialog-13");
        EXPECT_EQ(label.getLabel(), "Hi there");
        EXPECT_EQ(label.getFontAscent(), 12);
        EXPECT_EQ(label.getFontDescent(), 4);
        EXPECT_EQ(label.getSize(), GDimension(40, 16));
        EXPECT_EQ(label.getType(), "GLabel");
        EXPECT_EQ(label.toString(), "GLabel(\"Hi there\")");
        // The label is still alive here. The expectation is set down ahead of the line itself,
        // which goes out when the closing brace destroys the label, and the id has to be read
        // before that.
        expectLine("GObject.delete(" + id(&label) + ")");
    });
}

TEST(Labels, CreationSendsTheTextRawAndSetLabelQuotesIt) {
    // Six replies serve the creation and the seventh serves the one size query that setLabel
    // makes. A further metrics query after setLabel would find no reply of its own here.
    runScenario({"GDimension(1, 1)", "1", "1", "GDimension(40, 16)", "12", "4",
                 "GDimension(70, 17)"}, [] {
        GLabel label("a\\b");
        expectLabelCreation(label, "a\\b");
        // On the wire each quote becomes the four characters \042 and the tab becomes \t, but
        // getLabel returns the text as it was given.
        label.setLabel("say \"hi\"\t");
        // One size query; the font metrics stay.
        expectLines({"GLabel.setLabel(" + id(&label) + ", \"say \\042hi\\042\\t\")",
                     "GLabel.getGLabelSize(" + id(&label) + ")"});
        EXPECT_EQ(label.getLabel(), "say \"hi\"\t");
        EXPECT_EQ(label.getSize(), GDimension(70, 17));
        EXPECT_EQ(label.getFontAscent(), 12);
        EXPECT_EQ(label.getFontDescent(), 4);
        // The text form writes the text unescaped.
        EXPECT_EQ(label.toString(), "GLabel(\"say \"hi\"\t\")");
        expectLine("GObject.delete(" + id(&label) + ")");
    });
}

TEST(Labels, SetFontMeasuresAgain) {
    // Six replies for creation, then one round of three for setFont: size, ascent, descent. The
    // order of the strings must follow the order of the queries, since the replies carry nothing
    // that says which query they answer.
    runScenario({"GDimension(1, 1)", "1", "1", "GDimension(40, 16)", "12", "4",
                 "GDimension(80, 30)", "24", "6.5"}, [] {
        // Empty text gets no shortcut: the label is still created with "" and measured twice.
        GLabel label("");
        expectLabelCreation(label, "");
        const std::string gid = id(&label);
        label.setFont("Serif-BOLD-24");
        expectLines({"GLabel.setFont(" + gid + ", \"Serif-BOLD-24\")", "GLabel.getGLabelSize(" + gid + ")",
                     "GLabel.getFontAscent(" + gid + ")", "GLabel.getFontDescent(" + gid + ")"});
        EXPECT_EQ(label.getFont(), "Serif-BOLD-24");
        EXPECT_EQ(label.getSize(), GDimension(80, 30));
        EXPECT_EQ(label.getFontAscent(), 24);
        EXPECT_EQ(label.getFontDescent(), 6.5);
        EXPECT_EQ(label.toString(), "GLabel(\"\")");
        ignoreLaterLines();
    });
}

TEST(Labels, BoundsAndHitTestUseTheBaselineAndEveryEdge) {
    runScenario(labelReplies("GDimension(40, 16)", "12", "4"), [] {
        GLabel label("Hi", 10, 50);
        // The y of a label is its baseline, so the top is y less the ascent: 50 - 12 = 38. With a
        // size of 40 by 16 the box covers x 10..50 and y 38..54.
        EXPECT_EQ(label.getBounds(), GRectangle(10, 38, 40, 16));
        struct Case { double x, y; bool inside; };
        // The five hits are two opposite pairs of corners and edges of that box plus a point on
        // the baseline; the misses lie 0.1 beyond each of the four sides.
        const Case cases[] = {
            {10, 38, true}, {50, 54, true}, {30, 50, true}, {50, 38, true}, {10, 54, true},
            {9.9, 40, false}, {20, 54.1, false}, {20, 37.9, false}, {50.1, 40, false},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(label.contains(c.x, c.y), c.inside) << at(c.x, c.y);
        }
        // A quarter turn about the baseline's left end: the box (0..40,
        // -12..4) goes to (-12..4, -40..0); still answered locally.
        label.rotate(90);
        // Adding the location (10, 50) to the turned box gives x -2..14 and y 10..50, hence a
        // width of 16 and a height of 40.
        expectRectangleNear(label.getBounds(), GRectangle(-2, 10, 16, 40), "turned");
        EXPECT_TRUE(label.contains(0, 20));
        EXPECT_TRUE(label.contains(GPoint(13.9, 49)));
        // This point was a hit before the turn; now its x of 30 is well past the right edge at 14.
        EXPECT_FALSE(label.contains(30, 50));
        expectLine("GLabel.create(" + id(&label) + ", \"Hi\")");
        ignoreLaterLines();
    });
}

TEST(Labels, BadRepliesFailAndKeepTheEarlierMetrics) {
    // After the six creation replies, setFont reads the size (80, 30) and fails on "wide" before
    // it asks for the descent. The next reply, "size?", therefore goes to the first setLabel, and
    // the last one to the second.
    runScenario({"GDimension(1, 1)", "1", "1", "GDimension(40, 16)", "12", "4",
                 "GDimension(80, 30)", "wide", "size?", "GDimension (5, 6)"}, [] {
        GLabel label("Hi");
        EXPECT_EQ(errorOf([&] { label.setFont("Serif-24"); }),
                  "stringToReal: Illegal floating-point format (wide)");
        // The size had been read; the ascent and descent stay.
        EXPECT_EQ(label.getSize(), GDimension(80, 30));
        EXPECT_EQ(label.getFontAscent(), 12);
        EXPECT_EQ(label.getFontDescent(), 4);
        EXPECT_NE(errorOf([&] { label.setLabel("Ho"); }), "");
        EXPECT_EQ(label.getSize(), GDimension(80, 30));
        // The new text is stored before the size query fails, so the label holds "Ho" together
        // with the size measured for the earlier text.
        EXPECT_EQ(label.getLabel(), "Ho");
        // The size query takes a blank before the parenthesis.
        label.setLabel("Hu");
        EXPECT_EQ(label.getSize(), GDimension(5, 6));
        ignoreLaterLines();
    });
}

// ---- GImage ----

TEST(Images, CreationWaitsForTheSize) {
    // Each constructor takes one reply, in the order the images are made: (20, 10) goes to the
    // first and (640, 480.5) to the second.
    runScenario({"GDimension(20, 10)", "GDimension(640, 480.5)"}, [] {
        GImage image("pictures/cat.png");
        GImage placed("photo \"1\".jpg", 5, 6);
        // The quotes inside the second file name go out unescaped, as a new label's text does. The
        // location follows the create command.
        expectLines({"GImage.create(" + id(&image) + ", \"pictures/cat.png\")",
                     "GImage.create(" + id(&placed) + ", \"photo \"1\".jpg\")",
                     "GObject.setLocation(" + id(&placed) + ", 5, 6)"});
        EXPECT_EQ(image.getSize(), GDimension(20, 10));
        EXPECT_EQ(image.getType(), "GImage");
        EXPECT_EQ(image.toString(), "GImage(\"pictures/cat.png\")");
        EXPECT_EQ(placed.getBounds(), GRectangle(5, 6, 640, 480.5));
        EXPECT_EQ(placed.toString(), "GImage(\"photo \"1\".jpg\")");
        // Locals are destroyed in reverse order of construction, so the second image is deleted
        // first.
        expectLines({"GObject.delete(" + id(&placed) + ")", "GObject.delete(" + id(&image) + ")"});
    });
}

TEST(Images, HitTestLeavesTheNearEdgesOut) {
    runScenario({"GDimension(20, 10)"}, [] {
        GImage image("a.png");
        struct Case { double x, y; bool inside; };
        // A hit needs x and y above 0 and at most 20 and 10. The left and top edges are out and
        // the far corner (20, 10) is in, unlike a label, whose edges all count.
        const Case cases[] = {
            {0, 5, false}, {5, 0, false}, {20, 10, true}, {10, 5, true}, {0.01, 0.01, true},
            {20.1, 5, false}, {5, 10.1, false},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(image.contains(c.x, c.y), c.inside) << at(c.x, c.y);
        }
        image.setLocation(100, 100);
        image.rotate(90);     // covers x 100..110, y 80..100
        expectRectangleNear(image.getBounds(), GRectangle(100, 80, 10, 20), "turned");
        EXPECT_TRUE(image.contains(105, 90));
        // Inside the unturned image, which covered x 100..120 and y 100..110, but below the turned
        // one, which ends at y 100.
        EXPECT_FALSE(image.contains(110, 105));
        image.rotate(135);    // the location stays a corner of the bounds
        GRectangle b = image.getBounds();
        // After 225 degrees in all, the corner at the location is the rightmost point of the
        // image, so 100 falls on the edge of the bounds and the comparisons must include equality.
        EXPECT_TRUE(b.getX() <= 100 && 100 <= b.getX() + b.getWidth()) << b;
        EXPECT_TRUE(b.getY() <= 100 && 100 <= b.getY() + b.getHeight()) << b;
        expectLine("GImage.create(" + id(&image) + ", \"a.png\")");
        ignoreLaterLines();
    });
}

// The failures of a new image leave the constructor, and the peer named in
// the create command is still deleted.
TEST(Images, FailedCreationStillDeletesThePeer) {
    struct Case { std::string reply; std::string message; };
    // What follows "result:" is quoted in the message as it stands, so the blank in the second
    // reply shows up as a second blank. That blank also makes an otherwise well-formed size
    // unacceptable.
    const Case cases[] = {
        {"result:ok", "createGImage: unexpected result: ok"},
        {"result: GDimension(1, 2)", "createGImage: unexpected result:  GDimension(1, 2)"},
        {"error:Cannot read image file missing.png", "Java backend: Cannot read image file missing.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        scripted::Outcome out = scripted::Scenario().script({"send " + c.reply}).run([] {
            scripted::report(errorOf([] { GImage image("missing.png"); }));
            return 0;
        });
        EXPECT_EQ(out.status, 0) << out.stderrText;
        EXPECT_EQ(out.stdoutText, c.message + "\n");
        // An assertion, not an expectation, because the lines below index both entries.
        ASSERT_EQ(out.received.size(), 2u);
        // The constructor throws, so no image is left to ask for its id; it is read from the
        // create command, and the delete command must name the same one.
        const std::string gid = expected::quotedArgument(out.received[0], 1);
        EXPECT_EQ(out.received[0], "GImage.create(" + gid + ", \"missing.png\")");
        EXPECT_EQ(out.received[1], "GObject.delete(" + gid + ")");
    }
}

}  // namespace
