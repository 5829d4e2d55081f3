// The text area on the wire: creation, setters, its local bounds, the
// background colour's normalisation, and the Base64 text coming back.
#include "gtextarea.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "error.h"
#include "support/error_of.h"
#include "support/expected_lines.h"

namespace {

using expected::expectLine;
using expected::expectLines;
using expected::id;
using expected::runScenario;

TEST(GTextArea, CreationSendsTheSizeThenThePlace) {
    runScenario({}, [] {
        GTextArea plain(300, 150);
        expectLine("GTextArea.create(" + id(&plain) + ", 300, 150)");
        EXPECT_EQ(plain.getBounds(), GRectangle(0, 0, 300, 150));

        // Numbers go out with six significant digits, so 123.456789 is sent as 123.457, while
        // getBounds keeps the full double.
        GTextArea placed(10, 20, 123.456789, 150.5);
        expectLines({"GTextArea.create(" + id(&placed) + ", 123.457, 150.5)",
                     "GObject.setLocation(" + id(&placed) + ", 10, 20)"});
        EXPECT_EQ(placed.getBounds(), GRectangle(10, 20, 123.456789, 150.5));
        EXPECT_EQ(placed.toString(), "GTextArea(10, 20, 123.457, 150.5)");
        EXPECT_EQ(placed.getType(), "GTextArea");
        // These lines come from the destructors at the end of the lambda, which run after this
        // expectation is stated. Locals are destroyed in reverse order, so placed goes before
        // plain.
        expectLines({"GObject.delete(" + id(&placed) + ")", "GObject.delete(" + id(&plain) + ")"});
    });
}

TEST(GTextArea, BoundsStayLocalWhenThePeerIsResized) {
    runScenario({}, [] {
        GTextArea area(300, 150);
        const std::string gid = id(&area);
        // Both setSize and setBounds send the new size, but neither updates the size that
        // getBounds reports. Only the location from setBounds is taken over locally.
        area.setSize(500, 400);
        area.setBounds(1, 2, 3, 4);
        expectLines({"GTextArea.create(" + gid + ", 300, 150)", "GObject.setSize(" + gid + ", 500, 400)",
                     "GObject.setLocation(" + gid + ", 1, 2)", "GObject.setSize(" + gid + ", 3, 4)"});
        // No size query: the size given at construction, at the new place.
        EXPECT_EQ(area.getBounds(), GRectangle(1, 2, 300, 150));
        // At (1, 2) with size 300 by 150 the right edge lies at x = 301. A point at x = 300 is
        // inside and one at x = 301 is not, so that edge is exclusive.
        EXPECT_TRUE(area.contains(300, 151));
        EXPECT_FALSE(area.contains(301, 151));
        expectLine("GObject.delete(" + gid + ")");
    });
}

TEST(GTextArea, SettersSendOneLineEach) {
    runScenario({}, [] {
        GTextArea area(300, 150);
        const std::string gid = id(&area);
        expectLine("GTextArea.create(" + gid + ", 300, 150)");
        // Each action is stored with the line it must produce and runs only in the loop below. The
        // lambdas capture area by reference, so the table must not outlive it.
        struct Case { std::function<void()> act; std::string line; };
        // Blanks around a colour name, its capitals and the underscore do not stop it from being
        // found, and hex digits go out in upper case. An alpha of FF is dropped, giving six
        // digits, while another alpha such as 80 stays in front. The empty string passes through
        // unchanged. The cast is needed because 0xFFFF0000 does not fit a 32-bit int.
        const Case cases[] = {
            {[&] { area.setFont("Monospaced-PLAIN-12"); }, "GTextArea.setFont(" + gid + ", \"Monospaced-PLAIN-12\")"},
            {[&] { area.setEditable(false); }, "GTextArea.setEditable(" + gid + ", false)"},
            {[&] { area.setEditable(true); }, "GTextArea.setEditable(" + gid + ", true)"},
            {[&] { area.setBackgroundColor(""); }, "GTextArea.setBackgroundColor(" + gid + ", \"\")"},
            {[&] { area.setBackgroundColor(" Light_Gray "); },
             "GTextArea.setBackgroundColor(" + gid + ", \"#BFBFBF\")"},
            {[&] { area.setBackgroundColor("#80ff0000"); },
             "GTextArea.setBackgroundColor(" + gid + ", \"#80FF0000\")"},
            {[&] { area.setBackgroundColor(static_cast<int>(0xFFFF0000)); },
             "GTextArea.setBackgroundColor(" + gid + ", \"#FF0000\")"},
            // A plain 0xRRGGBB int has alpha 0 and says so.
            {[&] { area.setBackgroundColor(0x00FF00); },
             "GTextArea.setBackgroundColor(" + gid + ", \"#0000FF00\")"},
        };
        for (const auto& c : cases) {
            c.act();
            // Checked straight after each action, so an extra or missing line is tied to the
            // setter that caused it.
            expectLine(c.line);
        }
        expectLine("GObject.delete(" + gid + ")");
    });
}

TEST(GTextArea, UndefinedBackgroundColorFailsBeforeSending) {
    runScenario({}, [] {
        GTextArea area(300, 150);
        expectLine("GTextArea.create(" + id(&area) + ", 300, 150)");
        // Two separate failures: text without a leading # is looked up as a name, while text with
        // one must consist of hex digits. Both have to be raised before anything is sent.
        EXPECT_EQ(errorOf([&] { area.setBackgroundColor("purple"); }),
                  "convertColorToRGB: Undefined color - purple");
        EXPECT_EQ(errorOf([&] { area.setBackgroundColor("#GG0000"); }),
                  "convertColorToRGB: Illegal color - #GG0000");
        expectLine("GObject.delete(" + id(&area) + ")");     // nothing between
    });
}

TEST(GTextArea, AwkwardBytesGoOutEscapedAndComeBackDecoded) {
    // The text holds a tab, a line feed, a double quote, a backslash, the
    // byte 0xE9 and "="; the reply is its Base64 form, padding included.
    const std::string awkward = "a\tb\nc\"d\\e\xE9" "f=g";
    // The four replies serve the four getText calls in order; setText waits for no reply, so it
    // uses none of them.
    runScenario({"YQliCmMiZFxl6WY9Zw==", "YWIAY2Q=", "", "6T0="}, [awkward] {
        GTextArea area(300, 150);
        const std::string gid = id(&area);
        area.setText(awkward);
        // The tab and line feed go out as letter escapes, the backslash is doubled, and the quote
        // becomes octal 042. Byte 0xE9 is 233, which is 351 in octal, so the sent line stays plain
        // ASCII.
        expectLines({"GTextArea.create(" + gid + ", 300, 150)",
                     "GTextArea.setText(" + gid + ", \"a\\tb\\nc\\042d\\\\e\\351f=g\")"});
        EXPECT_EQ(area.getText(), awkward);
        EXPECT_EQ(area.getText(), "ab");        // cut at the NUL byte
        EXPECT_EQ(area.getText(), "");
        // The equals sign here belongs to the text itself and must not be mistaken for Base64
        // padding after decoding.
        EXPECT_EQ(area.getText(), "\xE9=");
        // Every getText call sends its own request, even after an empty reply, so the text is not
        // cached on this side.
        for (int i = 0; i < 4; i++) expectLine("GTextArea.getText(" + gid + ")");
        expectLine("GObject.delete(" + gid + ")");
    });
}

} // namespace
