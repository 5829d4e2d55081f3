// Colour texts and packed colours; the window tests that need a back end
// follow them.
#include "gwindow.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include "error.h"
#include "ginteractors.h"
#include "support/error_of.h"
#include "support/no_start_up.h"
#include "support/expected_lines.h"

namespace {

using expected::expectLine;
using expected::expectLines;
using expected::expectWindowCreation;
using expected::id;
using expected::ignoreLaterLines;
using expected::runScenario;

// The colour constants are written unsigned because a value such as 0xFFFF0000 does not fit in an
// int. The cast keeps the 32 bits, so opaque red becomes -65536 and can be compared with what
// convertColorToRGB returns.
int packed(std::uint32_t bits) {
    return static_cast<int>(bits);
}

TEST(Colors, NamesIgnoreCaseBlanksAndUnderscores) {
    struct Case { std::string text; std::uint32_t rgb; };
    // Named colours come back with alpha 0xFF. Tabs and line breaks count as blanks, and they are
    // dropped inside a name as well as around it, so the control characters in and about DARK GRAY
    // make no difference.
    const Case cases[] = {
        {"red", 0xFFFF0000}, {"RED", 0xFFFF0000}, {" Red ", 0xFFFF0000}, {"r_e_d", 0xFFFF0000},
        {"light_gray", 0xFFBFBFBF}, {"Light Gray", 0xFFBFBFBF}, {"\tDARK\nGRAY\r", 0xFF595959},
        {"black", 0xFF000000}, {"gray", 0xFF999999}, {"white", 0xFFFFFFFF},
        {"yellow", 0xFFFFFF00}, {"green", 0xFF00FF00}, {"cyan", 0xFF00FFFF},
        {"blue", 0xFF0000FF}, {"magenta", 0xFFFF00FF}, {"orange", 0xFFFFC800},
        {"pink", 0xFFFFAFAF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convertColorToRGB(c.text), packed(c.rgb)) << "'" << c.text << "'";
    }
}

TEST(Colors, HexFormsTakeAlphaFromEightDigitsOnly) {
    struct Case { std::string text; std::uint32_t rgb; };
    // With fewer than eight digits the alpha byte is forced to 0xFF. With eight, the first two
    // digits are the alpha and are kept as they are, so #00FF0000 stays fully transparent and does
    // not turn into opaque red.
    const Case cases[] = {
        {"#ff0000", 0xFFFF0000},
        {"#FF0000", 0xFFFF0000},
        {"#00FF0000", 0x00FF0000},
        {"#80FF0000", 0x80FF0000},      // negative as an int
        {"#FF", 0xFF0000FF},            // short forms are made opaque
        {"#1234567", 0xFF234567},       // the seventh digit falls in the opaque alpha
        {"#FF0000 ", 0xFFFF0000},       // white space after the digits
        {"#FFFFFFFF", 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convertColorToRGB(c.text), packed(c.rgb)) << "'" << c.text << "'";
    }
}

TEST(Colors, BadTextsFailWithTheTextAsGiven) {
    struct Case { std::string text; std::string message; };
    // A leading # selects the hex reading, whose failures say "Illegal"; other texts are looked up
    // as names and fail with "Undefined". Nine digits are refused, not cut down to 32 bits.
    // Dark_Purple shows that the message carries the caller's spelling and not the folded form
    // that the lookup ignores case and underscores with.
    const Case cases[] = {
        {"#", "convertColorToRGB: Illegal color - #"},
        {"#GG0000", "convertColorToRGB: Illegal color - #GG0000"},
        {"#FF00ZZ", "convertColorToRGB: Illegal color - #FF00ZZ"},
        {"#123456789", "convertColorToRGB: Illegal color - #123456789"},
        {"", "convertColorToRGB: Undefined color - "},
        {"purple", "convertColorToRGB: Undefined color - purple"},
        {"Dark_Purple", "convertColorToRGB: Undefined color - Dark_Purple"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { convertColorToRGB(c.text); }), c.message) << "'" << c.text << "'";
    }
}

TEST(Colors, PackedColorsPrintOpaqueAsSixDigitsOtherwiseEight) {
    struct Case { std::uint32_t rgb; std::string text; };
    // Only an alpha of 0xFF is left out of the text. The value 0xFF0000 has alpha 0 and needs all
    // eight digits, because #FF0000 would read back as opaque. 0x0A00000B shows that leading zeros
    // are kept in every byte.
    const Case cases[] = {
        {0xFFFF0000, "#FF0000"}, {0xFFFFC800, "#FFC800"}, {0, "#00000000"},
        {0xFFFFFFFF, "#FFFFFF"}, {0xFF0000, "#00FF0000"}, {0x80123456, "#80123456"},
        {0x0A00000B, "#0A00000B"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convertRGBToColor(packed(c.rgb)), c.text) << std::hex << c.rgb;
    }
}

TEST(Colors, NormalisingRoundTrip) {
    struct Case { std::string text; std::string normalised; };
    // Reading a text and printing the result gives one spelling per colour: names turn into hex,
    // digits into upper case, and the alpha stays only where it is not 0xFF. GWindow::getColor
    // returns colours in this same form.
    const Case cases[] = {
        {"pink", "#FFAFAF"}, {"#80ff0000", "#80FF0000"}, {"BLACK", "#000000"},
        {"#abcdef", "#ABCDEF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convertRGBToColor(convertColorToRGB(c.text)), c.normalised) << c.text;
    }
}

// ---- Windows on the wire ----

TEST(GWindow, ConstructorsSendThreeLinesAndWaitForOk) {
    // The list holds the back end's replies in the order they are read. Each window creation waits
    // for one, so five windows need five.
    runScenario({"ok", "ok", "ok", "ok", "ok"}, [] {
        struct Case {
            // The table holds functions and not windows, so each window is created in its own pass
            // of the loop and its lines come in the order of the table.
            std::function<GWindow()> make;
            std::string size;
            bool visible;
            double width, height;
        };
        const Case cases[] = {
            {[] { return GWindow(); }, "500, 300", true, 500, 300},
            {[] { return GWindow(false); }, "500, 300", false, 500, 300},
            {[] { return GWindow(800, 600); }, "800, 600", true, 800, 600},
            {[] { return GWindow(800, 600, false); }, "800, 600", false, 800, 600},
            {[] { return GWindow(0.5, 4095.75); }, "0.5, 4095.75", true, 0.5, 4095.75},
        };
        int window = 0;
        for (const auto& c : cases) {
            GWindow gw = c.make();
            // Windows are numbered from 1 in order of creation, so the counter is raised before it
            // is used: the third case must speak of window 3.
            expectWindowCreation(++window, c.size, c.visible);
            EXPECT_EQ(gw.getWidth(), c.width) << c.size;
            EXPECT_EQ(gw.getHeight(), c.height) << c.size;
            EXPECT_EQ(gw.isVisible(), c.visible) << c.size;
            EXPECT_EQ(gw.getWindowTitle(), "") << c.size;
            EXPECT_EQ(gw.getColor(), "#000000") << c.size;
        }
        // Destroying handles sends nothing.
    });
}

// A canvas larger than the back end draws would be cut to its limit
// without a word: it is refused before anything is made or sent. A side
// that is no number (NaN compares false with the limit) is refused too.
TEST(GWindow, SizesPastTheSideLimitAreRefusedBeforeAnythingIsSent) {
    // One reply serves the whole test, because only the 4096 by 4096 window at the end gets as far
    // as the back end. A refused size that was sent after all would use up that reply.
    runScenario({"ok"}, [] {
        const double nan = std::nan(""), inf = HUGE_VAL;
        struct Case {
            const char* what;
            std::function<void()> make;
            std::string size;
        };
        // Minus infinity lies below the limit, so a bare comparison with 4096 would let it
        // through; it has to be refused on its own account. The width 4096.5 shows that the limit
        // applies to the exact value, before any rounding to whole pixels.
        const Case cases[] = {
            {"too wide", [] { GWindow(30000, 300); }, "30000 by 300"},
            {"too high", [] { GWindow(300, 4097, false); }, "300 by 4097"},
            {"a fraction too wide", [] { GWindow(4096.5, 4096); }, "4096.5 by 4096"},
            {"a width of NaN", [=] { GWindow(nan, 300); }, "nan by 300"},
            {"a height of NaN", [=] { GWindow(300, nan, false); }, "300 by nan"},
            {"an infinite width", [=] { GWindow(inf, 300); }, "inf by 300"},
            {"an infinite height", [=] { GWindow(300, inf); }, "300 by inf"},
            {"a width of minus infinity", [=] { GWindow(-inf, 300); }, "-inf by 300"},
            {"a height of minus infinity", [=] { GWindow(300, -inf, false); }, "300 by -inf"},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(errorOf(c.make), "GWindow::constructor: a window may be at most 4096 pixels a side, not " + c.size)
                << c.what;
        }
        // The limit itself is allowed. This window is number 1, which shows that the refused
        // attempts above used up no number.
        GWindow largest(4096, 4096);
        expectWindowCreation(1, "4096, 4096", true);
        EXPECT_EQ(largest.getWidth(), 4096);
        EXPECT_EQ(largest.getHeight(), 4096);
    });
}

TEST(GWindow, RefusedCreationRaisesTheReply) {
    // Only the exact text "ok" means success. An empty reply and one with a carriage return at its
    // end both count as refusals, and the reply becomes the error's message without any trimming.
    runScenario({"no display", "", "ok\r"}, [] {
        // A creation that the back end turns down has already taken its number, unlike a size that
        // is refused locally, so the ids go up with each pass.
        int window = 0;
        for (std::string reply : {"no display", "", "ok\r"}) {
            // One of the expected messages is empty, so the second argument supplies a different
            // text for a creation that raises nothing; the two outcomes cannot be confused.
            EXPECT_EQ(errorOf([] { GWindow gw(10, 10); }, "(accepted)"), reply) << "reply '" << reply << "'";
            // No visibility line follows a refusal.
            std::string n = std::to_string(++window);
            expectLines({"GCompound.create(${T" + n + "})",
                         "GWindow.create(${W" + n + "}, 10, 10, ${T" + n + "})"});
        }
    });
}

TEST(GWindow, HandlesShareOneIdAndCompareByData) {
    runScenario({"ok", "ok"}, [] {
        GWindow first(100, 100);
        GWindow second(100, 100);
        expectWindowCreation(1, "100, 100", true);
        expectWindowCreation(2, "100, 100", true);
        // Copying a handle sends nothing and makes no second window. Both handles lead to the same
        // data, so a repaint through either one names W1. The second window has the same size but
        // its own data, and therefore compares unequal.
        GWindow copy = first;
        // The cast picks the constructor that takes window data. A handle made this way can still
        // be compared without raising an error.
        GWindow none(static_cast<GWindowData*>(nullptr));
        EXPECT_TRUE(copy == first);
        EXPECT_FALSE(copy != first);
        EXPECT_TRUE(first != second);
        EXPECT_FALSE(none == first);
        copy.repaint();
        first.repaint();
        second.repaint();
        expectLines({"GWindow.repaint(${W1})", "GWindow.repaint(${W1})", "GWindow.repaint(${W2})"});
    });
}

TEST(GWindow, SettersAndForwardersSendTheirLines) {
    runScenario({"ok"}, [] {
        GWindow gw(100, 100);
        expectWindowCreation(1, "100, 100", true);
        gw.setVisible(false);
        gw.setWindowTitle("Board \"1\"\n");
        gw.requestFocus();
        gw.repaint();
        gw.clear();
        gw.close();
        // Each double quote in the title goes out as the octal escape \042. Its three digits are
        // the most an octal escape can have, so the 1 that follows in \0421 is read as a character
        // of its own. The single call to close accounts for two lines, the close and then the
        // delete.
        expectLines({
            "GWindow.setVisible(${W1}, false)",
            "GWindow.setTitle(${W1}, \"Board \\0421\\042\\n\")",
            "GWindow.requestFocus(${W1})",
            "GWindow.repaint(${W1})",
            "GWindow.clear(${W1})",
            "GWindow.close(${W1})",
            "GWindow.delete(${W1})",
        });
        // These answers come from the data behind the handle, not from the back end: the script
        // has no reply left for a query. The title is returned as it was set, without the escapes
        // used on the wire.
        EXPECT_FALSE(gw.isVisible());
        EXPECT_EQ(gw.getWindowTitle(), "Board \"1\"\n");
        EXPECT_EQ(gw.getWidth(), 100);     // still known after close
    });
}

TEST(GWindow, ColourIsLocalAndNormalisedOnRead) {
    runScenario({"ok"}, [] {
        GWindow gw(100, 100);
        expectWindowCreation(1, "100, 100", true);
        // An int colour is turned into text when it is stored, while a text colour is stored
        // unchecked. A name that does not exist therefore shows up only in getColor, which
        // converts the text to a packed colour and back.
        gw.setColor(static_cast<int>(0xFFFF0000));
        EXPECT_EQ(gw.getColor(), "#FF0000");
        gw.setColor("purple");      // accepted and kept, nothing sent
        EXPECT_EQ(errorOf([&] { gw.getColor(); }), "convertColorToRGB: Undefined color - purple");
    });
}

TEST(GWindow, RectangleShortcutsDrawWithATemporaryInTheStoredColour) {
    runScenario({"ok"}, [] {
        GWindow gw(800, 600);
        expectWindowCreation(1, "800, 600", true);
        gw.setColor("red");
        gw.fillRect(0, 0, 100, 75);
        gw.setColor("purple");
        gw.drawRect(GRectangle(1.5, 2, 3, 4));
        gw.fillRect(GRectangle(-1, -2, 0, 0));
        // Each shortcut makes a temporary shape, places it, colours it, draws it and deletes it,
        // in that order. Only the fill forms send setFilled; the draw form leaves it out. The
        // colour goes out as stored, so "purple" reaches the back end although getColor would
        // raise on it. Zero sizes and negative positions are passed on as well.
        expectLines({
            "GRect.create(${ID}, 100, 75)", "GObject.setLocation(${ID}, 0, 0)",
            "GObject.setColor(${ID}, \"red\")", "GObject.setFilled(${ID}, true)",
            "GWindow.draw(${W1}, ${ID})", "GObject.delete(${ID})",

            "GRect.create(${ID}, 3, 4)", "GObject.setLocation(${ID}, 1.5, 2)",
            "GObject.setColor(${ID}, \"purple\")",
            "GWindow.draw(${W1}, ${ID})", "GObject.delete(${ID})",

            "GRect.create(${ID}, 0, 0)", "GObject.setLocation(${ID}, -1, -2)",
            "GObject.setColor(${ID}, \"purple\")", "GObject.setFilled(${ID}, true)",
            "GWindow.draw(${W1}, ${ID})", "GObject.delete(${ID})",
        });
        // The point (1, 1) lies inside the first rectangle, 100 by 75 at the origin, which would
        // be found here had it been added to the window.
        EXPECT_EQ(gw.getGObjectAt(1, 1), nullptr);     // temporaries are not kept
    });
}

TEST(GWindow, OvalShortcutsDrawWithATemporaryInTheStoredColour) {
    runScenario({"ok"}, [] {
        GWindow gw(800, 600);
        expectWindowCreation(1, "800, 600", true);
        // No colour has been set yet, so the initial text BLACK goes out as stored, not as the
        // #000000 that getColor would return.
        gw.fillOval(0, 0, 40, 20);
        gw.setColor("purple");
        gw.drawOval(GRectangle(1.5, 2, 3, 4));
        // The int form stores #00FF00, and that text stays in force for both of the ovals that
        // follow, until the next setColor.
        gw.setColor(static_cast<int>(0xFF00FF00));
        gw.fillOval(GRectangle(-1, -2, 0, 0));
        gw.drawOval(10, 20, 30, 40);
        expectLines({
            "GOval.create(${ID}, 40, 20)", "GObject.setLocation(${ID}, 0, 0)",
            "GObject.setColor(${ID}, \"BLACK\")", "GObject.setFilled(${ID}, true)",
            "GWindow.draw(${W1}, ${ID})", "GObject.delete(${ID})",

            "GOval.create(${ID}, 3, 4)", "GObject.setLocation(${ID}, 1.5, 2)",
            "GObject.setColor(${ID}, \"purple\")",
            "GWindow.draw(${W1}, ${ID})", "GObject.delete(${ID})",

            "GOval.create(${ID}, 0, 0)", "GObject.setLocation(${ID}, -1, -2)",
            "GObject.setColor(${ID}, \"#00FF00\")", "GObject.setFilled(${ID}, true)",
            "GWindow.draw(${W1}, ${ID})", "GObject.delete(${ID})",

            "GOval.create(${ID}, 30, 40)", "GObject.setLocation(${ID}, 10, 20)",
            "GObject.setColor(${ID}, \"#00FF00\")",
            "GWindow.draw(${W1}, ${ID})", "GObject.delete(${ID})",
        });
        // The two points are the centres of the first and the last oval, (0 + 20, 0 + 10) and (10
        // + 15, 20 + 20), so an oval that had been kept could not escape the search.
        EXPECT_EQ(gw.getGObjectAt(20, 10), nullptr);    // temporaries are not kept
        EXPECT_EQ(gw.getGObjectAt(25, 40), nullptr);
    });
}

TEST(GWindow, LineShortcutsDrawWithATemporaryLine) {
    runScenario({"ok"}, [] {
        GWindow gw(800, 600);
        expectWindowCreation(1, "800, 600", true);
        gw.drawLine(10, 20, 110, 20);
        gw.setColor("red");
        // A line names both of its end points when it is created, so no setLocation follows.
        // Numbers on the wire have six significant digits and a lower-case exponent: 1234567 is
        // sent as 1.23457e+06, where GPoint::toString would write an upper-case E.
        gw.drawLine(GPoint(-1.5, 0), GPoint(1234567, 3));
        expectLines({
            "GLine.create(${ID}, 10, 20, 110, 20)", "GObject.setColor(${ID}, \"BLACK\")",
            "GWindow.draw(${W1}, ${ID})", "GObject.delete(${ID})",
            "GLine.create(${ID}, -1.5, 0, 1.23457e+06, 3)", "GObject.setColor(${ID}, \"red\")",
            "GWindow.draw(${W1}, ${ID})", "GObject.delete(${ID})",
        });
        // The point (60, 20) is the middle of the first line, which runs from x = 10 to x = 110 at
        // y = 20.
        EXPECT_EQ(gw.getGObjectAt(60, 20), nullptr);
    });
}

TEST(GWindow, PolarLinesReturnTheirEndForChaining) {
    runScenario({"ok"}, [] {
        GWindow gw(800, 600);
        expectWindowCreation(1, "800, 600", true);
        struct Case { double theta; double x, y; std::string end; };
        // The end point is x + r * cos(theta), y - r * sin(theta); the minus is there because y
        // grows downwards. From (100, 100) with radius 50, 90 degrees ends at (100, 50), and 45
        // degrees moves 35.355 along each axis, to (135.355, 64.6447).
        const Case cases[] = {
            {0, 150, 100, "150, 100"}, {90, 100, 50, "100, 50"}, {180, 50, 100, "50, 100"},
            {-90, 100, 150, "100, 150"}, {45, 100 + 50 * std::sqrt(0.5), 100 - 50 * std::sqrt(0.5),
                                          "135.355, 64.6447"},
        };
        for (const auto& c : cases) {
            GPoint end = gw.drawPolarLine(100, 100, 50, c.theta);
            // The returned point is not rounded for the wire, and values such as the cosine of 90
            // degrees are only nearly zero, so it is compared within a tolerance. The line sent
            // has six digits and can be compared as exact text.
            EXPECT_NEAR(end.getX(), c.x, 1e-12) << c.theta;
            EXPECT_NEAR(end.getY(), c.y, 1e-12) << c.theta;
            expectLines({"GLine.create(${ID}, 100, 100, " + c.end + ")", "GObject.setColor(${ID}, \"BLACK\")",
                         "GWindow.draw(${W1}, ${ID})", "GObject.delete(${ID})"});
        }
        // Chained: each line starts where the last one ended.
        GPoint corner = gw.drawPolarLine(gw.drawPolarLine(GPoint(0, 0), 10, 0), 10, -90);
        // The inner call runs first and returns (10, 0). From there an angle of -90 leads down the
        // screen by 10, to (10, 10).
        EXPECT_NEAR(corner.getX(), 10, 1e-12);
        EXPECT_NEAR(corner.getY(), 10, 1e-12);
        expectLines({"GLine.create(${ID}, 0, 0, 10, 0)", "GObject.setColor(${ID}, \"BLACK\")",
                     "GWindow.draw(${W1}, ${ID})", "GObject.delete(${ID})",
                     "GLine.create(${ID}, 10, 0, 10, 10)", "GObject.setColor(${ID}, \"BLACK\")",
                     "GWindow.draw(${W1}, ${ID})", "GObject.delete(${ID})"});
    });
}

TEST(GWindow, DrawPaintsWithoutKeeping) {
    runScenario({"ok"}, [] {
        GWindow gw(800, 600);
        GRect r(10, 10);
        const std::string rid = id(&r);
        expectWindowCreation(1, "800, 600", true);
        expectLine("GRect.create(" + rid + ", 10, 10)");
        // Passing the object by reference, by pointer or as const sends the same draw line. The
        // forms with coordinates move the object before drawing it, and the move lasts: r ends up
        // at (7, 8) and not back at its first place.
        gw.draw(r);
        gw.draw(&r, 5, 6);
        const GRect& constant = r;
        gw.draw(&constant);
        gw.draw(r, 7, 8);
        expectLines({
            "GWindow.draw(${W1}, " + rid + ")",
            "GObject.setLocation(" + rid + ", 5, 6)",
            "GWindow.draw(${W1}, " + rid + ")",
            "GWindow.draw(${W1}, " + rid + ")",
            "GObject.setLocation(" + rid + ", 7, 8)",
            "GWindow.draw(${W1}, " + rid + ")",
        });
        // By now r covers 7 to 17 across and 8 to 18 down, so (10, 10) would find it had one of
        // the draw calls kept it.
        EXPECT_EQ(gw.getGObjectAt(10, 10), nullptr);
        EXPECT_EQ(r.getParent(), nullptr);
        EXPECT_EQ(r.getLocation(), GPoint(7, 8));
        // r is destroyed at the end of the lambda and then sends its own delete, which this test
        // does not compare.
        ignoreLaterLines();
    });
}

TEST(GWindow, AddedObjectsAreFoundTopmostFirst) {
    runScenario({"ok"}, [] {
        GWindow gw(800, 600);
        // The window is given pointers to objects that the caller owns. These two are locals
        // declared after gw, so they are destroyed before it.
        GRect lower(0, 0, 100, 100), upper(50, 50, 100, 100);
        gw.add(&lower);
        // With coordinates, add moves the object first and then adds it. The upper rectangle
        // leaves its (50, 50) and covers 40 to 140 on both axes.
        gw.add(&upper, 40, 40);
        expectWindowCreation(1, "800, 600", true);
        expectLines({
            "GRect.create(" + id(&lower) + ", 100, 100)", "GObject.setLocation(" + id(&lower) + ", 0, 0)",
            "GRect.create(" + id(&upper) + ", 100, 100)", "GObject.setLocation(" + id(&upper) + ", 50, 50)",
            "GCompound.add(${T1}, " + id(&lower) + ")",
            "GObject.setLocation(" + id(&upper) + ", 40, 40)",
            "GCompound.add(${T1}, " + id(&upper) + ")",
        });
        struct Case { double x, y; GObject* found; };
        // The point (60, 60) lies in both rectangles and goes to upper, which was added last. At
        // (130, 130) only upper is left, since lower ends at 100. The point (0, 0) is the corner
        // of lower and finds nothing: unlike GRectangle::contains, this search does not count that
        // corner as inside.
        const Case cases[] = {{60, 60, &upper}, {20, 20, &lower}, {130, 130, &upper},
                              {300, 300, nullptr}, {0, 0, nullptr}};
        for (const auto& c : cases) {
            EXPECT_EQ(gw.getGObjectAt(c.x, c.y), c.found) << "(" << c.x << ", " << c.y << ")";
        }
        gw.remove(&upper);
        expectLine("GObject.remove(" + id(&upper) + ")");
        // With upper gone, the same point that found it before now finds the rectangle underneath.
        EXPECT_EQ(gw.getGObjectAt(60, 60), &lower);
        ignoreLaterLines();
    });
}

TEST(GWindow, ClearRemovesEveryAddedObjectFirst) {
    runScenario({"ok"}, [] {
        GWindow gw(800, 600);
        GRect a(1, 1), b(1, 1);
        gw.add(&a);
        gw.add(&b);
        // The objects are taken out one at a time, in the order they were added, before the
        // window's own clear line. They are not destroyed: both still exist afterwards, without a
        // parent, and could be added again.
        gw.clear();
        expectWindowCreation(1, "800, 600", true);
        expectLines({"GRect.create(" + id(&a) + ", 1, 1)", "GRect.create(" + id(&b) + ", 1, 1)",
                     "GCompound.add(${T1}, " + id(&a) + ")", "GCompound.add(${T1}, " + id(&b) + ")",
                     "GObject.remove(" + id(&a) + ")", "GObject.remove(" + id(&b) + ")",
                     "GWindow.clear(${W1})"});
        EXPECT_EQ(a.getParent(), nullptr);
        // The point (0.5, 0.5) is inside both of the 1 by 1 rectangles.
        EXPECT_EQ(gw.getGObjectAt(0.5, 0.5), nullptr);
        ignoreLaterLines();
    });
}

TEST(GWindow, RegionsForwardTheirTextsUnchangedAndKeepNothing) {
    // The window's "ok", then the label's two rounds of size, ascent and descent.
    runScenario({"ok", "GDimension(40, 16)", "12", "4", "GDimension(40, 16)", "12", "4"}, [] {
        GWindow gw(300, 200);
        GButton button("Go");
        GLabel label("Score");
        button.setLocation(5, 6);
        const std::string bid = id(&button), lid = id(&label);
        expectWindowCreation(1, "300, 200", true);
        expectLine("GButton.create(" + bid + ", \"Go\")");
        expectLines({"GLabel.create(" + lid + ", \"Score\")", "GLabel.setFont(" + lid + ", \"Dialog-13\")"});
        // Creating the label asks for its size, ascent and descent, twice over. That accounts for
        // the six replies after the window's "ok"; if the number of queries changes, the script
        // must change with it, or later calls read the wrong reply.
        for (int round = 0; round < 2; round++) {
            expectLines({"GLabel.getGLabelSize(" + lid + ")", "GLabel.getFontAscent(" + lid + ")",
                         "GLabel.getFontDescent(" + lid + ")"});
        }
        // This line follows the label's lines because setLocation is called only once both objects
        // exist.
        expectLine("GObject.setLocation(" + bid + ", 5, 6)");

        gw.addToRegion(&button, "NORTH");
        gw.addToRegion(&label, "south");
        gw.setRegionAlignment("NORTH", "LEFT");
        gw.setRegionAlignment(" any text ", "");     // the back end judges names
        gw.removeFromRegion(&button, "NORTH");
        gw.removeFromRegion(&label, "WEST");         // not there: sent all the same
        gw.clear();                                  // regions are not the canvas's
        expectLines({
            "GWindow.addToRegion(${W1}, " + bid + ", \"NORTH\")",
            "GWindow.addToRegion(${W1}, " + lid + ", \"south\")",
            "GWindow.setRegionAlignment(${W1}, \"NORTH\", \"LEFT\")",
            "GWindow.setRegionAlignment(${W1}, \" any text \", \"\")",
            "GWindow.removeFromRegion(${W1}, " + bid + ", \"NORTH\")",
            "GWindow.removeFromRegion(${W1}, " + lid + ", \"WEST\")",
            "GWindow.clear(${W1})",
        });
        // Nothing was kept: the object stays where it was, in no compound,
        // and the window does not find it.
        EXPECT_EQ(button.getLocation(), GPoint(5, 6));
        EXPECT_EQ(button.getParent(), nullptr);
        EXPECT_EQ(label.getParent(), nullptr);
        EXPECT_EQ(gw.getGObjectAt(6, 7), nullptr);

        // A null object and a handle without a window go out as "0x0". The
        // back end reads a last argument up to the line's closing quote, so
        // a double quote may stand there; a name that would end an argument
        // or the line early is refused before anything is sent.
        GWindow none(static_cast<GWindowData*>(nullptr));
        none.addToRegion(static_cast<GInteractor*>(nullptr), "EAST");
        gw.addToRegion(&button, "NORTH\"x");
        expectLines({"GWindow.addToRegion(\"0x0\", \"0x0\", \"EAST\")",
                     "GWindow.addToRegion(${W1}, " + bid + ", \"NORTH\"x\")"});
        // The region name comes before the alignment here, so a double quote in it would end the
        // argument too soon. The same character passed in addToRegion above, where the name is
        // last. A line break is refused even in last place, as the next check shows.
        EXPECT_EQ(errorOf([&] { gw.setRegionAlignment("NO\"RTH", "LEFT"); }),
                  "GWindow.setRegionAlignment: a text argument holds a double quote");
        EXPECT_EQ(errorOf([&] { gw.removeFromRegion(&label, "WEST\n"); }),
                  "GWindow.removeFromRegion: a text argument holds a line break");
        ignoreLaterLines();     // the deletes of the button and the label
    });
}

TEST(GWindow, HandleWithoutDataRaisesOrSendsNullId) {
    // The one reply is for getCanvasWidth, the only call in this test that waits for an answer.
    runScenario({"640"}, [] {
        GWindow none(static_cast<GWindowData*>(nullptr));
        GRect r(1, 1);
        expectLine("GRect.create(" + id(&r) + ", 1, 1)");
        struct Raising { const char* call; std::function<void()> act; std::string member; };
        // These members need the data behind the handle, so they raise before they send a line.
        // The message names the member that looked for the data: drawPolarLine passes its work on
        // to drawLine, and the error speaks of drawLine.
        const Raising raising[] = {
            {"setColor(\"red\")", [&] { none.setColor("red"); }, "setColor"},
            {"setColor(0)", [&] { none.setColor(0); }, "setColor"},
            {"getColor()", [&] { none.getColor(); }, "getColor"},
            {"isVisible()", [&] { none.isVisible(); }, "isVisible"},
            {"setVisible(true)", [&] { none.setVisible(true); }, "setVisible"},
            {"getWidth()", [&] { none.getWidth(); }, "getWidth"},
            {"getHeight()", [&] { none.getHeight(); }, "getHeight"},
            {"setWindowTitle(\"t\")", [&] { none.setWindowTitle("t"); }, "setWindowTitle"},
            {"getWindowTitle()", [&] { none.getWindowTitle(); }, "getWindowTitle"},
            {"add(&r)", [&] { none.add(&r); }, "add"},
            {"add(&r, 1, 2)", [&] { none.add(&r, 1, 2); }, "add"},
            {"remove(&r)", [&] { none.remove(&r); }, "remove"},
            {"getGObjectAt(0, 0)", [&] { none.getGObjectAt(0, 0); }, "getGObjectAt"},
            {"clear()", [&] { none.clear(); }, "clear"},
            {"fillRect(0, 0, 1, 1)", [&] { none.fillRect(0, 0, 1, 1); }, "fillRect"},
            {"drawRect(0, 0, 1, 1)", [&] { none.drawRect(0, 0, 1, 1); }, "drawRect"},
            {"fillOval(0, 0, 1, 1)", [&] { none.fillOval(0, 0, 1, 1); }, "fillOval"},
            {"drawOval(0, 0, 1, 1)", [&] { none.drawOval(0, 0, 1, 1); }, "drawOval"},
            {"drawLine(0, 0, 1, 1)", [&] { none.drawLine(0, 0, 1, 1); }, "drawLine"},
            {"drawPolarLine(0, 0, 1, 1)", [&] { none.drawPolarLine(0, 0, 1, 1); }, "drawLine"},
        };
        for (const auto& c : raising) {
            EXPECT_EQ(errorOf(c.act), "GWindow::" + c.member + ": Window handle has no window behind it")
                << c.call;
        }
        // The call add(&r, 1, 2) failed before it moved r, so a refused add leaves the object as
        // it was.
        EXPECT_EQ(r.getLocation(), GPoint(0, 0));
        // The calls from here on need no more than the window's id. Without data that id is
        // written as "0x0", so the lines go out and no error is raised.
        none.requestFocus();
        none.repaint();
        none.draw(r);
        EXPECT_EQ(none.getCanvasWidth(), 640);
        none.close();
        // The last line is sent only when r is destroyed at the end of the lambda, after this
        // call. An expectation can thus name lines that are still to come.
        expectLines({"GWindow.requestFocus(\"0x0\")", "GWindow.repaint(\"0x0\")",
                     "GWindow.draw(\"0x0\", " + id(&r) + ")", "GWindow.getCanvasWidth(\"0x0\")",
                     "GWindow.close(\"0x0\")", "GWindow.delete(\"0x0\")",
                     "GObject.delete(" + id(&r) + ")"});
    });
}

TEST(GWindow, QueriesReadTheirReplies) {
    // The replies are read in the order of the calls: one for the creation, two for the canvas,
    // two for the screen, "ok" for pause and "wide" for the last query.
    runScenario({"ok", "640", " 480.5 ", "1920", "1080", "ok", "wide"}, [] {
        GWindow gw(800, 600);
        expectWindowCreation(1, "800, 600", true);
        EXPECT_EQ(gw.getCanvasWidth(), 640.0);
        // Blanks around the number in a reply are accepted.
        EXPECT_EQ(gw.getCanvasHeight(), 480.5);
        EXPECT_EQ(getScreenWidth(), 1920.0);
        EXPECT_EQ(getScreenHeight(), 1080.0);
        // pause also waits for its "ok". If it did not read that reply, the query after it would
        // get "ok" in place of "wide" and fail with a different message.
        pause(0);
        EXPECT_EQ(errorOf([&] { gw.getCanvasWidth(); }), "stringToReal: Illegal floating-point format (wide)");
        expectLines({"GWindow.getCanvasWidth(${W1})", "GWindow.getCanvasHeight(${W1})",
                     "GWindow.getScreenWidth()", "GWindow.getScreenHeight()", "GTimer.pause(0)",
                     "GWindow.getCanvasWidth(${W1})"});
    });
}

// This test stays outside runScenario on purpose of its subject: with a scripted back end the
// creation would get a reply, and the error would not arise.
TEST(GWindow, WindowsBeforeTheLinkIsOpenAreRefused) {
    // Without the back end (as for a global window built during static
    // initialisation) the first command raises instead of crashing.
    EXPECT_EQ(errorOf([] { GWindow gw(10, 10); }), OWN_MAIN_MESSAGE);
}

}  // namespace
