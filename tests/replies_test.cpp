/*
 * replies_test.cpp: reading the back end's answers: the result readers of
 * every reply kind, error lines, the acknowledgement and the event lines
 * that come before a result, and the structured reply readers.
 * Each scenario runs as a process of its own against the scripted back end.
 */
#include "private/link/replies.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "error.h"
#include "gevents.h"
#include "platform.h"
#include "private/link/commandline.h"
#include "support/error_of.h"
#include "support/quoted_id.h"
#include "support/scripted_backend.h"

using ::testing::ElementsAre;

namespace {

// An address whose id the scenarios send; the same in the forked child.
int windowA = 0;

// A reply is accepted only with its own name and its full count of numbers, and anything else
// raises an ErrorException.
TEST(ReplyParsers, DimensionAndRectangleRepliesAreParsedOrRefused) {
    GDimension d = scanDimension("GDimension(120, -30.5)");
    EXPECT_EQ(GDimension(120, -30.5), d);
    // The sign may stand apart from its digits and an exponent is allowed, so "- 3" reads as -3
    // and "4e2" as 400.
    GRectangle r = scanRectangle("GRectangle(1, 2.5, - 3, 4e2)");
    EXPECT_EQ(GRectangle(1, 2.5, -3, 400), r);
    // In turn: a number too few, another reply's name, a word in place of a number, and no text at
    // all.
    const char* bad[] = {"GDimension(1)", "GRectangle(1, 2, 3, 4)", "GDimension(1, x)", ""};
    for (const char* text : bad) {
        EXPECT_THROW(scanDimension(text), ErrorException) << text;
    }
    EXPECT_THROW(scanRectangle("GRectangle(1, 2, 3)"), ErrorException);
}

TEST(Replies, ResultTextsReachTheirReaders) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario
        .script({"await", "send hello", "send result:",
                 "await", "send result:___qvr___ack___", "send result:ok",
                 "await", "send result:ok\r",
                 "await", "send result:640",
                 "await", "send result:True",
                 "await", "send result:GDimension(120, 30)"})
        .run([] {
            LinkGuard hold;
            // The brackets make an empty answer visible: "result:" with nothing after it comes
            // back as empty text and prints "[]".
            scripted::report("[" + CommandLine("GTextField.getText(").id(&windowA).sendForText(hold) + "]");
            // Two result lines answer this one request. Were the acknowledgement taken for the
            // status, it would differ from "ok" and be raised, and the next report would not be
            // reached.
            CommandLine("GTimer.pause(").number(0).sendForStatus(hold);
            scripted::report("ok skipped the acknowledgement");
            // The status must be exactly "ok". The trailing carriage return makes it another text,
            // which is raised whole as the message, "ok\r".
            scripted::report(errorOf([&] { CommandLine("GTimer.pause(").number(1).sendForStatus(hold); }));
            scripted::report(std::to_string(CommandLine("GWindow.getCanvasWidth(").id(&windowA).sendForReal(hold)));
            // The reply is "True" with a capital, which does not count as true, so "false" is
            // printed.
            scripted::report(CommandLine("GCheckBox.isSelected(").id(&windowA).sendForTrueTest(hold) ? "true" : "false");
            scripted::report(CommandLine("GInteractor.getSize(").id(&windowA).sendForDimension(hold).toString());
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("[]\nok skipped the acknowledgement\nok\r\n640.000000\nfalse\n(120, 30)\n", out.stdoutText);
    // The commands above are begun with an open parenthesis; sending them adds the closing one, as
    // in "GTimer.pause(0)".
    EXPECT_THAT(out.received, ElementsAre("GTextField.getText(" + quotedId(&windowA) + ")",
                                          "GTimer.pause(0)", "GTimer.pause(1)",
                                          "GWindow.getCanvasWidth(" + quotedId(&windowA) + ")",
                                          "GCheckBox.isSelected(" + quotedId(&windowA) + ")",
                                          "GInteractor.getSize(" + quotedId(&windowA) + ")"));
}

// The message keeps what follows the line's first six characters: "Error: bad" leaves " bad",
// hence two blanks after the colon, and the five characters of "Error" leave nothing.
TEST(Replies, ErrorLinesAreRaisedWithTheBackEndsText) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario
        .script({"await", "send error:No such window", "await", "send Error: bad", "await", "send Error",
                 "await", "send event:mousePressed(\"0x1\" 5)", "send result:ok"})
        .run([] {
            LinkGuard hold;
            // Each pass uses up one scripted reply, so the later passes also show that a raised
            // error leaves the link fit for the next request.
            for (int i = 0; i < 4; i++) {
                scripted::report(errorOf([&] { CommandLine("GTimer.pause(").number(1).sendForStatus(hold); }));
            }
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    std::vector<std::string> lines = splitLines(out.stdoutText);
    // An assertion that ends the test here, since the checks below index four lines.
    ASSERT_EQ(4u, lines.size()) << out.stdoutText;
    EXPECT_EQ("Java backend: No such window", lines[0]);
    EXPECT_EQ("Java backend:  bad", lines[1]);
    EXPECT_EQ("Java backend: ", lines[2]);
    // The malformed event line is raised by the token scanner, not queued.
    EXPECT_EQ("TokenScanner: Found \"5\" when expecting \",\"", lines[3]);
}

// While the width request reads on to its result, it queues the event lines it passes; the waits
// afterwards take them from that queue.
TEST(Replies, EventsBeforeAResultAreQueuedAndServedInArrivalOrderWithoutAsking) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario
        .script({"await", "send event:windowResized(\"0x1\", 5)",
                 "send event:mouseClicked(\"0x1\", 6, 0, 1, 2)", "send event:fooBar(1)", "send result:640"})
        .run([] {
            LinkGuard hold;
            double width = CommandLine("GWindow.getCanvasWidth(").id(&windowA).sendForReal(hold);
            scripted::report(std::to_string(int(width)));
            for (int i = 0; i < 3; i++) {
                GEvent e = getPlatform()->waitForEvent(CLICK_CLASS);   // the mask does not filter
                scripted::report(e.toString());
            }
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    // The unknown event "fooBar" still takes its place in the queue and is served as a null event,
    // so the third wait returns too.
    EXPECT_EQ("640\nGWindowEvent:WINDOW_RESIZED()\nGMouseEvent:MOUSE_CLICKED(1, 2)\nGEvent(NULL)\n",
              out.stdoutText);
    // The width request is the only line received: the three waits sent nothing.
    EXPECT_THAT(out.received, ElementsAre("GWindow.getCanvasWidth(" + quotedId(&windowA) + ")"));
}

// An acknowledgement with no event before it ends getNextEvent with a null event, but makes
// waitForEvent ask again.
TEST(Replies, EventRequestsEndAtTheAcknowledgement) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario
        .script({"await", "send result:___qvr___ack___",
                 "await", "send result:___qvr___ack___",
                 "await", "send event:windowResized(\"0x1\", 7)", "send result:___qvr___ack___"})
        .run([] {
            scripted::report(getPlatform()->getNextEvent(MOUSE_CLASS).toString());
            scripted::report(getPlatform()->waitForEvent(WINDOW_CLASS | ACTION_CLASS).toString());
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("GEvent(NULL)\nGWindowEvent:WINDOW_RESIZED()\n", out.stdoutText);
    // The mask goes out as a decimal number, the two classes joined into 144. That request appears
    // twice because its first answer held no event.
    EXPECT_THAT(out.received, ElementsAre("GEvent.getNextEvent(256)", "GEvent.waitForEvent(144)",
                                          "GEvent.waitForEvent(144)"));
}

} // namespace
