/*
 * commandline_test.cpp: command lines as the library writes them: the
 * argument forms, the id texts, and the texts that would break a line or
 * make it longer than the back end takes.
 * No back end runs here.
 */
#include "private/link/commandline.h"

#include <climits>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "error.h"
#include "vector.h"
#include "support/error_of.h"
#include "support/no_start_up.h"

namespace {

Vector<std::string> listOf(const std::vector<std::string>& items) {
    Vector<std::string> list;
    for (const std::string& item : items) list.add(item);
    return list;
}

TEST(CommandLineForms, ArgumentsAreWrittenInTheirWireForms) {
    struct Case {
        const char* what;
        std::string line;
        std::string expected;
    };
    const Case cases[] = {
        {"numbers", CommandLine("T.n(").number(1.0).number(-2.5).number(1e7).number(1.0 / 3.0).text(),
         "T.n(1, -2.5, 1e+07, 0.333333)"},
        {"more numbers", CommandLine("T.n(").number(800.0).number(0.5).number(1234567.0).number(0.00001).text(),
         "T.n(800, 0.5, 1.23457e+06, 1e-05)"},
        {"integers", CommandLine("T.i(").integer(-5).integer(2.9).integer(-2.9).text(), "T.i(-5, 2, -2)"},
        {"integers clamped", CommandLine("T.i(").integer(1e12).integer(-1e12)
             .integer(std::numeric_limits<double>::quiet_NaN()).text(),
         "T.i(" + std::to_string(INT_MAX) + ", " + std::to_string(INT_MIN) + ", 0)"},
        {"booleans", CommandLine("T.b(").boolean(true).boolean(false).text(), "T.b(true, false)"},
        {"quoted", CommandLine("T.q(").quoted("a\"b\\c\nd").text(), "T.q(\"a\\042b\\\\c\\nd\")"},
        {"raw", CommandLine("T.r(").raw("Serif-\\12").text(), "T.r(\"Serif-\\12\")"},
        {"comma separator", CommandLine("T.s(", ",").quoted("x").boolean(false).text(), "T.s(\"x\",false)"},
        {"no arguments", CommandLine("T.none(").text(), "T.none()"},
        {"null id", CommandLine("T.id(").id(nullptr).text(), "T.id(\"0x0\")"},
        {"empty id", CommandLine("T.id(").window(nullptr).text(), "T.id(\"\")"},
        {"parent window", CommandLine("T.w(", ",").window(reinterpret_cast<void*>(0x1f40)).window(nullptr).text(),
         "T.w(\"0x1f40\",\"\")"},
        {"quoted lists", CommandLine("T.l(", ",").quotedList(listOf({})).quotedList(listOf({"a\"", "b"}))
             .integer(1).text(),
         "T.l({},{\"a\\042\", \"b\"},1)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, c.line) << c.what;
    }
}

TEST(CommandLineForms, IdsAreLowerCaseHexWithoutLeadingZeros) {
    EXPECT_EQ("0x0", idText(nullptr));
    EXPECT_EQ("0x1f40", idText(reinterpret_cast<void*>(0x1f40)));
    EXPECT_EQ("0xabcdef0", idText(reinterpret_cast<void*>(0xABCDEF0)));
}

TEST(CommandLineForms, RawTextThatWouldBreakTheLineIsRefusedBeforeAnythingIsSent) {
    struct Case {
        const char* what;
        std::function<void()> send;
        std::string message;
    };
    LinkGuard hold;
    const Case cases[] = {
        {"line feed",
         [&] { CommandLine("GLabel.setFont(").id(nullptr).raw("a\nGWindow.exitGraphics()").send(hold); },
         "GLabel.setFont: a text argument holds a line break"},
        {"line feed in last argument of a query",
         [&] { CommandLine("GImage.create(").id(nullptr).raw("x\n").sendForText(hold); },
         "GImage.create: a text argument holds a line break"},
        {"quote before another argument",
         [&] { CommandLine("GWindow.addToRegion(").raw("a\"b").raw("NORTH").send(hold); },
         "GWindow.addToRegion: a text argument holds a double quote"},
        // Accepted by the check: the failure is only that no back end runs.
        {"quote in last argument", [&] { CommandLine("GLabel.create(").id(nullptr).raw("say \"hi\"").send(hold); },
         OWN_MAIN_MESSAGE},
        {"no arguments", [&] { CommandLine("GWindow.exitGraphics(").send(hold); }, OWN_MAIN_MESSAGE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.message, errorOf(c.send)) << c.what;
    }
}

// The back end drops a line longer than 268,435,456 bytes, and a query
// would then wait for ever: such a line is refused, naming the limit,
// before anything is sent. What counts is the line as it would be sent,
// escapes included. A line of exactly the limit passes the check (and
// fails here only because no back end runs).
TEST(CommandLineForms, LinesLongerThanTheBackEndTakesAreRefusedBeforeAnythingIsSent) {
    const size_t limit = 268435456;
    const size_t imageOverhead = CommandLine("GImage.create(").id(nullptr).raw("").text().size();
    const size_t areaOverhead = CommandLine("GTextArea.setText(").id(nullptr).quoted("").text().size();
    const size_t lineFeeds = limit / 2;     // each goes out as two bytes, "\\n"
    const std::string refusal = " bytes long, longer than the 268435456 bytes the back end takes";
    struct Case {
        const char* what;
        std::function<void()> send;
        std::string message;
    };
    LinkGuard hold;
    const Case cases[] = {
        {"exactly the limit",
         [&] {
             CommandLine("GImage.create(").id(nullptr).raw(std::string(limit - imageOverhead, 'a'))
                 .sendForText(hold);
         },
         OWN_MAIN_MESSAGE},
        {"one byte more",
         [&] {
             CommandLine("GImage.create(").id(nullptr).raw(std::string(limit - imageOverhead + 1, 'a'))
                 .sendForText(hold);
         },
         "GImage.create: the command line would be 268435457" + refusal},
        {"escapes past the limit",
         [&] { CommandLine("GTextArea.setText(").id(nullptr).quoted(std::string(lineFeeds, '\n')).send(hold); },
         "GTextArea.setText: the command line would be " + std::to_string(areaOverhead + 2 * lineFeeds) + refusal},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.message, errorOf(c.send)) << c.what;
    }
}

} // namespace
