/*
 * platform_test.cpp: the back-end link: launch, command-line forms, the
 * reply readers, and what happens when the back end is gone or absent.
 * Each scenario runs as a process of its own against the scripted back end.
 */
#include <climits>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include <sys/resource.h>   // a descriptor limit the launch cannot work under

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console.h"
#include "error.h"
#include "gevents.h"
#include "platform.h"
#include "private/backendlink.h"
#include "private/commandline.h"
#include "private/replies.h"
#include "support/error_of.h"
#include "support/quoted_id.h"
#include "support/scripted_backend.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Addresses whose ids the scenarios send; the same in the forked child.
int windowA = 0;

// ---- Forms on the wire, without a back end ----

Vector<std::string> listOf(const std::vector<std::string>& items) {
    // Items keep their order, and an empty input gives an empty list, which the "quoted lists" row
    // below needs in order to get `{}`.
    Vector<std::string> list;
    for (const std::string& item : items) list.add(item);
    return list;
}

// Each builder call appends one argument and returns the builder, so a line is written as a chain.
// `text()` yields the finished line with its closing parenthesis and sends nothing, which is why
// these cases need no scenario and no back end.
TEST(CommandLineForms, ArgumentsAreWrittenInTheirWireForms) {
    struct Case {
        const char* what;
        std::string line;
        std::string expected;
    };
    // Numbers keep six significant digits, so 1234567 becomes 1.23457e+06. Integers are cut toward
    // zero (2.9 gives 2, -2.9 gives -2), held to the int range, and NaN becomes 0. Quoted text has
    // its double quote written as the octal escape \042, its backslash doubled and its line feed
    // written as \n, while raw text is put between quotes unchanged. The second constructor
    // argument replaces the ", " between arguments, but not the one between the items of a list.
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
        {"empty id", CommandLine("T.id(").emptyId().text(), "T.id(\"\")"},
        {"quoted lists", CommandLine("T.l(", ",").quotedList(listOf({})).quotedList(listOf({"a\"", "b"}))
             .integer(1).text(),
         "T.l({},{\"a\\042\", \"b\"},1)"},
    };
    // The checks do not stop the loop, so `what` is printed to tell which row failed.
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, c.line) << c.what;
    }
}

// The pointer's own value is the id, so the made-up addresses here are formatted and never
// dereferenced. Null still gets a digit, "0x0", which differs from the empty id "" in the forms
// above.
TEST(CommandLineForms, IdsAreLowerCaseHexWithoutLeadingZeros) {
    EXPECT_EQ("0x0", idText(nullptr));
    EXPECT_EQ("0x1f40", idText(reinterpret_cast<void*>(0x1f40)));
    EXPECT_EQ("0xabcdef0", idText(reinterpret_cast<void*>(0xABCDEF0)));
}

// Commands are lines, so a line feed inside raw text would split one command in two: the first row
// would otherwise put `GWindow.exitGraphics()` on a line of its own. With no back end running, the
// message shows which check spoke first: a text complaint means the line was refused before the
// link was even tried.
TEST(CommandLineForms, RawTextThatWouldBreakTheLineIsRefusedBeforeAnythingIsSent) {
    struct Case {
        const char* what;
        // Holds the command back until `errorOf` calls it in the loop, since an exception thrown
        // while the table is being built would end the test.
        std::function<void()> send;
        std::string message;
    };
    const std::string notRunning = ": the back end is not running";
    // A line feed is refused in any position. A double quote is refused when another argument
    // follows it, as in `a"b` before `NORTH`, but is let through in the last argument. The message
    // begins with the command name up to the opening parenthesis.
    const Case cases[] = {
        {"line feed", [] { CommandLine("GLabel.setFont(").id(nullptr).raw("a\nGWindow.exitGraphics()").send(); },
         "GLabel.setFont: a text argument holds a line break"},
        {"line feed in last argument of a query",
         [] { CommandLine("GImage.create(").id(nullptr).raw("x\n").sendForText(); },
         "GImage.create: a text argument holds a line break"},
        {"quote before another argument",
         [] { CommandLine("GWindow.addToRegion(").raw("a\"b").raw("NORTH").send(); },
         "GWindow.addToRegion: a text argument holds a double quote"},
        // Accepted by the check: the failure is only that no back end runs.
        {"quote in last argument", [] { CommandLine("GLabel.create(").id(nullptr).raw("say \"hi\"").send(); },
         "GLabel.create" + notRunning},
        {"no arguments", [] { CommandLine("GWindow.exitGraphics(").send(); }, "GWindow.exitGraphics" + notRunning},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.message, errorOf(c.send)) << c.what;
    }
}

// `putPipe` takes a whole line instead of a builder, yet the error still names just the part
// before the parenthesis. The platform call shows its wire name, QVRConsole.setFont, and not the
// name of the C++ method.
TEST(CommandLineForms, EveryBackEndOperationBeforeStartUpRaises) {
    EXPECT_EQ("GWindow.clear: the back end is not running",
              errorOf([] { putPipe("GWindow.clear(\"0x1\")"); }));
    EXPECT_EQ("QVRConsole.setFont: the back end is not running",
              errorOf([] { getPlatform()->setConsoleFont("Serif-12"); }));
    // The two refused operations must not have started or half opened the link as a side effect.
    EXPECT_FALSE(isLinkOpen());
}

// The readers work on tokens and not on fixed text: the blank in `- 3` still gives -3, and `4e2`
// is read as 400.
TEST(ReplyParsers, DimensionAndRectangleRepliesAreParsedOrRefused) {
    GDimension d = scanDimension("GDimension(120, -30.5)");
    EXPECT_EQ(GDimension(120, -30.5), d);
    GRectangle r = scanRectangle("GRectangle(1, 2.5, - 3, 4e2)");
    EXPECT_EQ(GRectangle(1, 2.5, -3, 400), r);
    // In order: too few numbers, the wrong type name, a word where a number belongs, and an empty
    // reply.
    const char* bad[] = {"GDimension(1)", "GRectangle(1, 2, 3, 4)", "GDimension(1, x)", ""};
    for (const char* text : bad) {
        EXPECT_THROW(scanDimension(text), ErrorException) << text;
    }
    EXPECT_THROW(scanRectangle("GRectangle(1, 2, 3)"), ErrorException);
}

// ---- Launch ----

TEST(Launch, BackEndIsStartedWithTheJarAndTheProgramName) {
    // The program name handed to the back end is the path without its directory and its extension,
    // so /usr/local/bin/demo.old arrives as demo.
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.programPath("/usr/local/bin/demo.old").run([] { return 0; });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_THAT(out.arguments, ElementsAre("java", "-jar", "tvk.jar", "demo"));
    // Starting up and returning from the program body write no command of their own, so later
    // tests can compare the received lines exactly.
    EXPECT_THAT(out.received, IsEmpty());
}

TEST(Launch, TraceAddsTheDebugWords) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.env("QVRTRACE", "true").run([] { return 0; });
    EXPECT_EQ(0, out.status) << out.stderrText;
    // The debug words must stand before -jar, because java passes whatever follows the jar's name
    // to the program inside it. The last word, "scenario", is the program name when a test sets no
    // path.
    EXPECT_THAT(out.arguments,
                ElementsAre("java", "-Xdebug", "-Xrunjdwp:transport=dt_socket,address=8888,server=y,suspend=n",
                            "-Dcorvanetvk.debug=true", "-jar", "tvk.jar", "scenario"));
}

TEST(Launch, BackEndGetsTheProgramsOwnStandardStreamsOnThreeAndFour) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"console shown on the terminal", "await"})
        .run([] {
            // `send()` does not wait for a reply, so the script can end after its "await" without
            // a "send".
            CommandLine("GWindow.getScreenWidth(").send();
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    // Both descriptors must be open in the back end, and the text it prints for the "console" step
    // must come out on the program's own standard output.
    EXPECT_THAT(out.backendEnv, HasSubstr("fds=3,4\nfd3=open\nfd4=open\n"));
    EXPECT_EQ("shown on the terminal\n", out.stdoutText);
    EXPECT_THAT(out.received, ElementsAre("GWindow.getScreenWidth()"));
}

// The launch happens ahead of the program body, so "Main ran" must not reach standard output.
// Counting line feeds pins the message to a single line.
TEST(Launch, MissingBackEndEndsTheProgramWithOneLineBeforeMainRuns) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.withoutBackend().run([] {
        scripted::report("Main ran");
        return 0;
    });
    EXPECT_NE(0, out.status);
    EXPECT_THAT(out.stderrText, HasSubstr("Could not exec tvk.jar"));
    EXPECT_EQ(1, std::count(out.stderrText.begin(), out.stderrText.end(), '\n')) << out.stderrText;
    EXPECT_EQ("", out.stdoutText);
}

// With descriptors limited to 0..9 the launched child cannot copy its pipes
// above the small numbers it must place; it reports the failure as a failed
// exec would, instead of starting the back end on the wrong descriptors.
TEST(Launch, AChildThatCannotPlaceItsDescriptorsReportsItLikeAFailedExec) {
    // The limit is lowered in the test process itself, because a forked process inherits it. The
    // old value is kept so that it can be put back afterwards.
    struct rlimit saved;
    ASSERT_EQ(0, getrlimit(RLIMIT_NOFILE, &saved));
    struct rlimit low = saved;
    // The limit is one more than the highest usable number, so 10 allows 0 to 9. Just the soft
    // limit changes, which lets an unprivileged process raise it again later.
    low.rlim_cur = 10;      // the child copies its pipes to 10 and above
    ASSERT_EQ(0, setrlimit(RLIMIT_NOFILE, &low));
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"await", "send result:ok"}).run([] {
        scripted::report("Main ran");
        return 0;
    });
    // Put back before the checks, so that a failing check cannot leave later tests in this process
    // with ten descriptors.
    ASSERT_EQ(0, setrlimit(RLIMIT_NOFILE, &saved));
    EXPECT_EQ(1, out.status) << out.stderrText;
    // EINVAL is what `fcntl` reports for F_DUPFD when the lowest number asked for is not below the
    // limit. It must reach the parent in the same form as an error from exec.
    EXPECT_EQ("Could not exec tvk.jar: " + std::string(std::strerror(EINVAL)) + "\n", out.stderrText);
    EXPECT_FALSE(out.backendStarted);
    EXPECT_EQ("", out.stdoutText);
}

// Lines sent are marked `->` and lines read are marked `<-`. Upper case TRUE switches the trace on
// just as "true" does in the launch test.
TEST(Launch, TraceShowsEveryLineOnTheTerminal) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.onTerminal().env("QVRTRACE", "TRUE")
        .script({"await", "send event:fooBar(1)", "send result:ok"})
        .run([] {
            // Reading goes on past the event until the result arrives, so this one call accounts
            // for all three traced lines.
            CommandLine("GWindow.clear(").id(&windowA).sendForStatus();
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("-> GWindow.clear(" + quotedId(&windowA) + ")\n<- event:fooBar(1)\n<- result:ok\n",
              out.terminalText);
}

// The value "no" counts as off: nothing is shown, and the debug words are also absent from the
// java command.
TEST(Launch, WithoutTraceTheTerminalStaysEmpty) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.onTerminal().env("QVRTRACE", "no")
        .script({"await", "send result:ok"})
        .run([] {
            CommandLine("GWindow.clear(").id(&windowA).sendForStatus();
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("", out.terminalText);
    EXPECT_THAT(out.arguments, ElementsAre("java", "-jar", "tvk.jar", "scenario"));
}

// ---- Replies ----

TEST(Replies, ResultTextsReachTheirReaders) {
    scripted::Scenario scenario;
    // Each "await" pairs with one command of the body, in order. The first query passes over
    // "hello", which is no result, and then gets an empty text. The first pause passes over the
    // acknowledgement and takes the "ok" after it.
    scripted::Outcome out = scenario
        .script({"await", "send hello", "send result:",
                 "await", "send result:___qvr___ack___", "send result:ok",
                 "await", "send result:ok\r",
                 "await", "send result:640",
                 "await", "send result:True",
                 "await", "send result:GDimension(120, 30)"})
        .run([] {
            // The brackets make an empty reply visible as `[]`.
            scripted::report("[" + CommandLine("GTextField.getText(").id(&windowA).sendForText() + "]");
            CommandLine("GTimer.pause(").number(0).sendForStatus();
            scripted::report("ok skipped the acknowledgement");
            // A status other than exactly "ok" is raised with the reply itself as the message. The
            // carriage return is not stripped, so "ok\r" fails and shows up unchanged in the
            // expected output.
            scripted::report(errorOf([] { CommandLine("GTimer.pause(").number(1).sendForStatus(); }));
            scripted::report(std::to_string(CommandLine("GWindow.getCanvasWidth(").id(&windowA).sendForReal()));
            // The comparison is exact, so "True" with a capital counts as false.
            scripted::report(CommandLine("GCheckBox.isSelected(").id(&windowA).sendForTrueTest() ? "true" : "false");
            scripted::report(CommandLine("GInteractor.getSize(").id(&windowA).sendForDimension().toString());
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("[]\nok skipped the acknowledgement\nok\r\n640.000000\nfalse\n(120, 30)\n", out.stdoutText);
    EXPECT_THAT(out.received, ElementsAre("GTextField.getText(" + quotedId(&windowA) + ")",
                                          "GTimer.pause(0)", "GTimer.pause(1)",
                                          "GWindow.getCanvasWidth(" + quotedId(&windowA) + ")",
                                          "GCheckBox.isSelected(" + quotedId(&windowA) + ")",
                                          "GInteractor.getSize(" + quotedId(&windowA) + ")"));
}

// A reply line is capped (256 MiB) only so that a back end that never ends
// its line cannot make the program grow without end. The cap is far above
// any real reply, so a long line (2 MB here, many pipe buffers, like a
// large image's pixels) must still arrive whole, and the next reply must
// follow it intact. The cap itself is not lowered for tests: the library
// keeps no hook for that.
TEST(Replies, ALongResultLineArrivesWhole) {
    const size_t length = 2 * 1000 * 1000;
    std::string payload(length, 'A');
    // A distinct last character marks the true end of the text, so a lost or shifted tail cannot
    // pass for more of the same letter.
    payload.back() = 'Z';
    scripted::Scenario scenario;
    scripted::Outcome out = scenario
        .script({"await", "send result:" + payload, "await", "send result:640"})
        .run([payload] {
            // The comparison is made inside the scenario, so that a failure prints a short word
            // and a size instead of two million characters.
            std::string text = CommandLine("GTextArea.getText(").id(&windowA).sendForText();
            scripted::report(text == payload ? "whole" : "damaged, " + std::to_string(text.size()) + " bytes");
            // This second query shows that the reader stopped exactly at the end of the long line
            // and kept nothing of it for the next reply.
            scripted::report(std::to_string(CommandLine("GWindow.getCanvasWidth(").id(&windowA).sendForReal()));
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("whole\n640.000000\n", out.stdoutText);
}

TEST(Replies, ErrorLinesAreRaisedWithTheBackEndsText) {
    scripted::Scenario scenario;
    // Both spellings, "error:" and "Error:", are accepted. What follows the colon is kept as it
    // is, so " bad" leaves two blanks in the message, and a bare "Error" gives an empty text.
    scripted::Outcome out = scenario
        .script({"await", "send error:No such window", "await", "send Error: bad", "await", "send Error",
                 "await", "send event:mousePressed(\"0x1\" 5)", "send result:ok"})
        .run([] {
            for (int i = 0; i < 4; i++) {
                scripted::report(errorOf([] { CommandLine("GTimer.pause(").number(1).sendForStatus(); }));
            }
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    std::vector<std::string> lines = splitLines(out.stdoutText);
    // Must stop the test on failure, since the checks below index four lines.
    ASSERT_EQ(4u, lines.size()) << out.stdoutText;
    EXPECT_EQ("Java backend: No such window", lines[0]);
    EXPECT_EQ("Java backend:  bad", lines[1]);
    EXPECT_EQ("Java backend: ", lines[2]);
    // The malformed event line is raised by the token scanner, not queued.
    EXPECT_EQ("TokenScanner: Found \"5\" when expecting \",\"", lines[3]);
}

TEST(Replies, EventsBeforeAResultAreQueuedAndServedInArrivalOrderWithoutAsking) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario
        .script({"await", "send event:windowResized(\"0x1\", 5)",
                 "send event:mouseClicked(\"0x1\", 6, 0, 1, 2)", "send event:fooBar(1)", "send result:640"})
        .run([] {
            // The query returns its own 640 although three events come first; those are put aside
            // in a queue.
            double width = CommandLine("GWindow.getCanvasWidth(").id(&windowA).sendForReal();
            scripted::report(std::to_string(int(width)));
            for (int i = 0; i < 3; i++) {
                // With events waiting, the call takes the oldest one and sends no request, which
                // the check of received lines below confirms. Asking for clicks therefore still
                // yields the window event first.
                GEvent e = getPlatform()->waitForEvent(CLICK_CLASS);   // the mask does not filter
                scripted::report(e.toString());
            }
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    // The unknown event name fooBar is not dropped: it takes its place in the queue as a null
    // event. The last two numbers of the mouse event, 1 and 2, are its position.
    EXPECT_EQ("640\nGWindowEvent:WINDOW_RESIZED()\nGMouseEvent:MOUSE_CLICKED(1, 2)\nGEvent(NULL)\n",
              out.stdoutText);
    EXPECT_THAT(out.received, ElementsAre("GWindow.getCanvasWidth(" + quotedId(&windowA) + ")"));
}

TEST(Replies, EventRequestsEndAtTheAcknowledgement) {
    scripted::Scenario scenario;
    // With an empty queue both calls send a request carrying the mask, and the acknowledgement
    // marks the end of what the back end has to say. `getNextEvent` then settles for a null event,
    // while `waitForEvent` asks again until something is queued, which is why its request, 144 for
    // the two classes combined, is received twice.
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
    EXPECT_THAT(out.received, ElementsAre("GEvent.getNextEvent(256)", "GEvent.waitForEvent(144)",
                                          "GEvent.waitForEvent(144)"));
}

// ---- Ending ----

TEST(Ending, LastWindowClosedEndsTheProgramWhileAQueryWaits) {
    // No result ever follows, so the query can end just by the event being acted on while it is
    // read. Status 0 instead of the body's 5 shows that the body never went on.
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"await", "send event:lastWindowClosed()"})
        .run([] {
            CommandLine("GWindow.getCanvasWidth(").id(&windowA).sendForReal();
            scripted::report("went on");
            return 5;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("", out.stdoutText);
    EXPECT_EQ("", out.stderrText);
}

TEST(Ending, CloseConsoleAndExitSendsTheExitCommandAheadOfPendingText) {
    scripted::Scenario scenario;
    // `closeConsoleAndExit` does not return, so the lambda has no return statement and must state
    // its type.
    scripted::Outcome out = scenario.run([]() -> int {
        // Without a line feed or flush the text is still in the buffer when the program is asked
        // to end.
        std::cout << "pending";
        closeConsoleAndExit();
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    // The first line is looked at next, so an empty list has to stop the test here. Only the first
    // line is pinned, leaving open what the pending text adds after the exit command.
    ASSERT_FALSE(out.received.empty());
    EXPECT_EQ("GWindow.exitGraphics()", out.received[0]);
    // The back end is left to end by the command and is not sent a signal.
    EXPECT_FALSE(out.backendTerminated);
}

TEST(Ending, ConsoleClosedEndsTheProgramOnlyWhenAskedTo) {
    // By default the closed console is just another event. It is queued as a null event, and
    // `getNextEvent` takes it from there, so no GEvent request appears among the received lines.
    scripted::Scenario keep;
    scripted::Outcome kept = keep.script({"await", "send event:consoleWindowClosed()", "send result:ok"})
        .run([] {
            CommandLine("GTimer.pause(").number(1).sendForStatus();
            scripted::report(getPlatform()->getNextEvent(ACTION_CLASS).toString());
            return 0;
        });
    EXPECT_EQ(0, kept.status) << kept.stderrText;
    EXPECT_EQ("GEvent(NULL)\n", kept.stdoutText);
    EXPECT_THAT(kept.received, ElementsAre("GTimer.pause(1)"));

    // With the setting on, the same script ends the program inside the pause call: status 0, one
    // line on standard error, and an exit command sent to the back end.
    scripted::Scenario end;
    scripted::Outcome ended = end.script({"await", "send event:consoleWindowClosed()", "send result:ok"})
        .run([] {
            setConsoleExitProgramOnClose(true);
            CommandLine("GTimer.pause(").number(1).sendForStatus();
            scripted::report("went on");
            return 5;
        });
    EXPECT_EQ(0, ended.status) << ended.stderrText;
    EXPECT_EQ("", ended.stdoutText);
    EXPECT_EQ(1, std::count(ended.stderrText.begin(), ended.stderrText.end(), '\n')) << ended.stderrText;
    EXPECT_THAT(ended.received, ElementsAre("GTimer.pause(1)", "GWindow.exitGraphics()"));
}

TEST(Ending, ConsoleClosedDuringAConsoleReadEndsTheBackEndWithASignal) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"await", "send event:consoleWindowClosed()"})
        .run([] {
            setConsoleExitProgramOnClose(true);
            std::string line;
            // Reading `std::cin` becomes a QVRConsole.getLine command, so the event arrives where
            // the line of input was expected.
            std::getline(std::cin, line);
            scripted::report("went on");
            return 5;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    // Unlike the case above, no exit command is written here; the back end is stopped by a signal
    // while its getLine request is still unanswered.
    EXPECT_TRUE(out.backendTerminated);
    EXPECT_THAT(out.received, ElementsAre("QVRConsole.getLine()"));
}

// ---- Failures of the back end ----

TEST(BackEndGone, EndOfItsRepliesEndsTheProgramWithOneLine) {
    scripted::Scenario scenario;
    // "sendraw" leaves the line without its end, so "partial" must not be taken for a reply. The
    // back end's own exit status of 0 does not matter: the program still ends with 1.
    scripted::Outcome out = scenario.script({"await", "sendraw result:partial", "die 0"})
        .run([] {
            CommandLine("GWindow.getCanvasWidth(").id(&windowA).sendForReal();
            scripted::report("went on");
            return 0;
        });
    EXPECT_EQ(1, out.status);
    EXPECT_EQ("", out.stdoutText);
    EXPECT_THAT(out.stderrText, HasSubstr("the back end has ended"));
    EXPECT_EQ(1, std::count(out.stderrText.begin(), out.stderrText.end(), '\n')) << out.stderrText;
}

TEST(BackEndGone, AFailedWriteEndsTheProgramWithOneLine) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"die 0"}).run([] {
        // The write must come after the back end has gone; before that, it could still succeed
        // into the pipe's buffer. `send()` reads no reply, so the failure seen is that of the
        // write and not the end of the replies.
        scripted::waitForBackendExit();
        CommandLine("GWindow.repaint(").id(&windowA).send();
        scripted::report("went on");
        return 0;
    });
    EXPECT_EQ(1, out.status);     // not killed by SIGPIPE
    EXPECT_EQ("", out.stdoutText);
    EXPECT_THAT(out.stderrText, HasSubstr("writing to the back end failed"));
    EXPECT_EQ(1, std::count(out.stderrText.begin(), out.stderrText.end(), '\n')) << out.stderrText;
}

TEST(BackEndGone, AfterTheProgramAskedToEndFailedWritesAreSilent) {
    scripted::Scenario scenario;
    // Same dead back end as in the previous test, but here the program has asked to end. Neither
    // the exit command nor the flush of the pending text may then print a message or turn the
    // status into 1.
    scripted::Outcome out = scenario.script({"die 0"}).run([]() -> int {
        scripted::waitForBackendExit();
        std::cout << "pending text flushed at exit";
        closeConsoleAndExit();
    });
    EXPECT_EQ(0, out.status);
    EXPECT_EQ("", out.stderrText);
}

// ---- No console ----

TEST(NoConsole, NothingIsLaunchedAndBackEndOperationsRaise) {
    scripted::Scenario scenario;
    // Without a console, `std::cout` goes to the ordinary standard output. Setting the font and
    // clearing the console pass quietly, whereas a query raises because it has no reply to return.
    // `closeConsoleAndExit` still ends the program with status 0.
    scripted::Outcome out = scenario.env("NOCONSOLE", "true").run([]() -> int {
        std::cout << "plain output" << std::endl;
        setConsoleFont("Monospaced-20");
        clearConsole();
        scripted::report(errorOf([] { CommandLine("GWindow.getScreenWidth(").sendForReal(); }));
        closeConsoleAndExit();
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_FALSE(out.backendStarted);
    EXPECT_EQ("plain output\nGWindow.getScreenWidth: the back end is not running\n", out.stdoutText);
}

TEST(NoConsole, OnlyALowerCaseTSelectsIt) {
    struct Case {
        const char* value;
        bool launched;
    };
    // "True" and "1" still launch the back end, so this switch is stricter about case than
    // QVRTRACE, which also takes "TRUE".
    const Case cases[] = {{"true", false}, {"t", false}, {"True", true}, {"1", true}};
    for (const Case& c : cases) {
        // Each row needs a new scenario, so that the environment and the launch record of one
        // value do not carry over to the next.
        scripted::Scenario scenario;
        scripted::Outcome out = scenario.env("NOCONSOLE", c.value).run([] { return 0; });
        EXPECT_EQ(0, out.status) << c.value << out.stderrText;
        EXPECT_EQ(c.launched, out.backendStarted) << c.value;
    }
}

} // namespace
