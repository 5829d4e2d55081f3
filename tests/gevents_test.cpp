/*
 * gevents_test.cpp: event values, and event lines as the scripted back end
 * sends them: parsing, the id tables that name windows, timers and
 * interactors, the ids of objects that no longer exist, and the lines that
 * end the program.
 */
#include <algorithm>
#include <iostream>
#include <new>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console.h"
#include "error.h"
#include "gevents.h"
#include "gobjects.h"
#include "gtimer.h"
#include "gwindow.h"
#include "platform.h"
#include "private/link/commandline.h"
#include "private/platformlink.h"
#include "private/platformstate.h"
#include "support/error_of.h"
#include "support/quoted_id.h"
#include "support/scripted_backend.h"

using ::testing::ElementsAre;

namespace {

// ---- Values ----

TEST(EventValues, EmptyAndInvalidEventsKeepTheirDefaults) {
    // A default event reads zero for class, type, modifiers and time. Later scenarios rely on its
    // text, GEvent(NULL), to recognise an empty event that comes out of the queue.
    GEvent e;
    EXPECT_FALSE(e.isValid());
    EXPECT_EQ(0, e.getEventClass());
    EXPECT_EQ(0, int(e.getEventType()));
    EXPECT_EQ(0, e.getModifiers());
    EXPECT_EQ(0, e.getEventTime());
    EXPECT_EQ("GEvent(NULL)", e.toString());

    // Asked directly, an invalid mouse event gives its own text although its class is still 0. The
    // payload getters raise an error that names the method, so no caller can take a default
    // coordinate for a real one.
    GMouseEvent mouse;
    EXPECT_EQ(0, mouse.getEventClass());
    EXPECT_EQ("GMouseEvent(?)", mouse.toString());
    EXPECT_EQ("GMouseEvent::getX: Event is not valid", errorOf([&] { mouse.getX(); }));
    EXPECT_EQ("GMouseEvent::getY: Event is not valid", errorOf([&] { mouse.getY(); }));

    // The braces are needed: with parentheses this line would declare a function instead of
    // building a key event from an empty one.
    GKeyEvent key{GEvent()};
    EXPECT_EQ(KEY_CLASS, key.getEventClass());      // unlike the other kinds
    EXPECT_FALSE(key.isValid());
    // Copied into a plain GEvent, an invalid event is described by the class it carries. The key
    // event kept KEY_CLASS and gives GKeyEvent(?); the mouse event built from an empty one carries
    // no class and gives GEvent(NULL).
    EXPECT_EQ("GKeyEvent(?)", GEvent(key).toString());
    EXPECT_EQ("GEvent(NULL)", GEvent(GMouseEvent(GEvent())).toString());
    EXPECT_EQ("GActionEvent::getActionCommand: Event is not valid",
              errorOf([] { GActionEvent().getActionCommand(); }));
}

// Sends a mouse event through the base type and back, then reads the same base event as four other
// kinds. The class stored in the event decides: a mismatch gives an invalid event, and an error
// comes only once a payload getter is called.
TEST(EventValues, ConversionKeepsEveryFieldOfTheRightKindOnly) {
    GWindow window(nullptr);
    GMouseEvent original(MOUSE_DRAGGED, window, 12.5, 300);
    // Time and modifiers are set apart from the constructor. Their non-zero values show that the
    // conversion copies them instead of leaving the default 0.
    original.setEventTime(99.5);
    original.setModifiers(3);
    GEvent plain = original;
    GMouseEvent back(plain);
    EXPECT_TRUE(back.isValid());
    EXPECT_EQ(MOUSE_DRAGGED, back.getEventType());
    EXPECT_EQ(99.5, back.getEventTime());
    EXPECT_EQ(3, back.getModifiers());
    EXPECT_EQ(12.5, back.getX());
    EXPECT_EQ(300, back.getY());
    EXPECT_TRUE(back.getGWindow() == window);

    GKeyEvent wrong(plain);
    EXPECT_FALSE(wrong.isValid());
    EXPECT_EQ("GKeyEvent::getKey: Event is not valid", errorOf([&] { wrong.getKeyCode(); }));
    EXPECT_FALSE(GWindowEvent(plain).isValid());
    EXPECT_FALSE(GTimerEvent(plain).isValid());
    EXPECT_FALSE(GActionEvent(plain).isValid());
}

TEST(EventValues, TextsNameTheKindTypeAndPayload) {
    GWindow window(nullptr);
    // The member has the base type, so toString has to work from what the copied event holds, not
    // from the type it was built as.
    struct Case {
        GEvent event;
        std::string text;
    };
    // Typed keys print the character, pressed and released keys the code. Unprintable values come
    // out in octal: code 10 gives \12, and character -23 is printed as the 32-bit value
    // 4294967273, which is 37777777751 in octal. A type of another kind leaves the type name
    // blank, and for a key event also prints 0 for the key. Coordinates keep six significant
    // digits, so 1234567 becomes 1.23457e+06. An action event prints ACTION_PERFORMED even when
    // built with TIMER_TICKED.
    const Case cases[] = {
        {GKeyEvent(KEY_TYPED, window, 97, 0), "GKeyEvent:KEY_TYPED('a')"},
        {GKeyEvent(KEY_PRESSED, window, 0, 10), "GKeyEvent:KEY_PRESSED('\\12')"},
        {GKeyEvent(KEY_RELEASED, window, 0, 65), "GKeyEvent:KEY_RELEASED('A')"},
        {GKeyEvent(KEY_TYPED, window, -23, 0), "GKeyEvent:KEY_TYPED('\\37777777751')"},
        {GKeyEvent(MOUSE_CLICKED, window, 97, 98), "GKeyEvent:('\\0')"},
        {GMouseEvent(MOUSE_MOVED, window, 12.5, 300), "GMouseEvent:MOUSE_MOVED(12.5, 300)"},
        {GMouseEvent(KEY_TYPED, window, 12.5, 1234567), "GMouseEvent:(12.5, 1.23457e+06)"},
        {GWindowEvent(WINDOW_RESIZED, window), "GWindowEvent:WINDOW_RESIZED()"},
        {GWindowEvent(WINDOW_CLOSED, window), "GWindowEvent:WINDOW_CLOSED()"},
        {GActionEvent(ACTION_PERFORMED, nullptr, "stop"), "GActionEvent:ACTION_PERFORMED(stop)"},
        {GActionEvent(TIMER_TICKED, nullptr, "a\\n"), "GActionEvent:ACTION_PERFORMED(a\\n)"},
        {GTimerEvent(TIMER_TICKED, GTimer(static_cast<GTimerData*>(nullptr))), "GTimerEvent:TIMER_TICKED()"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, c.event.toString());
    }
}

// Character 233 does not fit a signed byte and wraps to 233 - 256 = -23. The key code is a
// separate field and stays 7.
TEST(EventValues, KeyCharacterKeepsItsLowByteSigned) {
    GKeyEvent key(KEY_TYPED, GWindow(nullptr), 233, 7);
    EXPECT_EQ(char(-23), key.getKeyChar());
    EXPECT_EQ(7, key.getKeyCode());
}

// ---- Event lines ----

// Window data of the scenarios: a handle over it sends nothing.
GWindowData windowData;
// Used only by the scenario whose event comes before the creation reply, so that no other scenario
// names this window's id.
GWindowData otherWindowData;

// In the script, ${1} stands for the id in the first line the program sent, here the window's. The
// three events go out before the result, so they are read and queued while createGWindow still
// waits, and the waitForEvent calls then take them from the queue.
TEST(EventLines, MouseAndKeyLinesNameTheirWindowThroughTheTable) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario
        .script({"await", "send event:mousePressed(\"${1}\", 1234.5, 16, 10.5, -3)",
                 "send event:keyTyped(\"${1}\", 2, 1, 200, 65)",
                 "send event:keyPressed(\"0x99\", 3, 0, 321, 66)", "send result:ok"})
        .run([] {
            LinkGuard hold;
            GWindow window(&windowData);
            getPlatformLink()->createGWindow(hold, window, 800, 600.5, nullptr);
            // to_string writes six decimals, which is why time 1234.5 is expected as 1234.500000
            // below, while the coordinates keep the short form of toString.
            GMouseEvent mouse(waitForEvent(MOUSE_CLASS));
            scripted::report(mouse.toString() + " " + std::to_string(mouse.getEventTime()) + " "
                             + std::to_string(mouse.getModifiers())
                             + (mouse.getGWindow() == window ? " own window" : " other window"));
            // Character 200 arrives as a signed byte: 200 - 256 = -56.
            GKeyEvent typed(waitForEvent(KEY_CLASS));
            scripted::report(std::to_string(int(typed.getKeyChar())) + " " + std::to_string(typed.getKeyCode())
                             + (typed.getGWindow() == window ? " own window" : " other window"));
            // The id 0x99 belongs to no registered window. The event is still delivered, with a
            // null window. Its character 321 keeps only the low byte, 321 - 256 = 65.
            GKeyEvent unknown(waitForEvent(KEY_CLASS));
            scripted::report(std::to_string(int(unknown.getKeyChar()))
                             + (unknown.getGWindow() == GWindow(nullptr) ? " no window" : " some window"));
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("GMouseEvent:MOUSE_PRESSED(10.5, -3) 1234.500000 16 own window\n-56 65 own window\n65 no window\n",
              out.stdoutText);
    EXPECT_THAT(out.received, ElementsAre("GWindow.create(" + quotedId(&windowData) + ", 800, 600.5, \"0x0\")"));
}

// Reading a windowClosed line does more than queue an event: it also sends the close and delete
// commands and drops the id from the table. The resize that follows with the same id therefore
// finds no window, while the close event, looked up before the drop, still names it.
TEST(EventLines, WindowClosedClosesTheWindowAtOnceAndItsIdIsForgotten) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario
        .script({"await", "send result:ok", "await", "send event:windowClosed(\"${1}\", 8)",
                 "send event:windowResized(\"${1}\", 9)", "send event:windowClosed(\"0x77\", 10)", "send result:ok"})
        .run([] {
            LinkGuard hold;
            GWindow window(&windowData);
            getPlatformLink()->createGWindow(hold, window, 100, 50, nullptr);
            // A raw command that waits for its status gives the program a moment in which it reads
            // the event lines sent ahead of the result.
            CommandLine("GTimer.pause(").number(5).sendForStatus(hold);
            GWindowEvent closed(waitForEvent(WINDOW_CLASS));
            GWindowEvent resized(waitForEvent(WINDOW_CLASS));
            scripted::report(closed.toString() + (closed.getGWindow() == window ? " own window" : " other"));
            scripted::report(resized.toString() + (resized.getGWindow() == GWindow(nullptr) ? " no window" : " own"));
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("GWindowEvent:WINDOW_CLOSED() own window\nGWindowEvent:WINDOW_RESIZED() no window\n", out.stdoutText);
    const std::string id = quotedId(&windowData);
    // An unknown id in windowClosed, 0x77 here, still sends both commands, but with the null id
    // 0x0. The order shows that the first window was dealt with before the second line.
    EXPECT_THAT(out.received, ElementsAre("GWindow.create(" + id + ", 100, 50, \"0x0\")", "GTimer.pause(5)",
                                          "GWindow.close(" + id + ")", "GWindow.delete(" + id + ")",
                                          "GWindow.close(\"0x0\")", "GWindow.delete(\"0x0\")"));
}

// The window has to be in the id table before the creation command starts waiting. If it were
// entered only after the reply, this event would be looked up too early and carry a null window.
TEST(EventLines, AnEventBeforeTheCreationReplyAlreadyFindsTheWindow) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario
        .script({"await", "send event:windowResized(\"${1}\", 1)", "send result:ok"})
        .run([] {
            LinkGuard hold;
            GWindow window(&otherWindowData);
            getPlatformLink()->createGWindow(hold, window, 10, 10, nullptr);
            // The event is already queued, so getNextEvent returns it without needing an answer
            // from the back end; the script has none left to give.
            GWindowEvent e(getNextEvent(WINDOW_CLASS));
            scripted::report(e.getGWindow() == window ? "found" : "not found");
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("found\n", out.stdoutText);
}

// Stand-ins for interactors: the creators use nothing but the address.
alignas(16) char buttonStorage[64];
// This address is registered by a creator and then retired, so an event may still carry its id
// although it must no longer name a source.
alignas(16) char retiredStorage[64];
// This address is given to no creator, so its id never enters the source table.
alignas(16) char textAreaStorage[64];

// The result may be compared or turned into an id but not dereferenced, since no GObject was ever
// constructed in the buffer.
GObject* asObject(char* storage) {
    return reinterpret_cast<GObject*>(storage);
}

// The events follow the seventh creation line and use three ids: ${1} is live, ${7} is retired,
// and the text area's was never registered. The last two still arrive with their command and time,
// but with a null source.
TEST(EventLines, ActionLinesNameOnlyLiveRegisteredSources) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario
        .script({"await 7",
                 "send event:actionPerformed(\"${1}\", \"go\\tnow\", 5)",
                 "send event:actionPerformed(\"${7}\", \"late\", 6)",
                 "send event:actionPerformed(\"" + idText(textAreaStorage) + "\", \"area\", 7)",
                 "send result:ok"})
        .run([] {
            LinkGuard hold;
            PlatformLink* pp = getPlatformLink();
            pp->createGButton(hold, asObject(buttonStorage), "OK");
            // The same address goes through several creators in turn. Each sends its own line, and
            // the address remains a valid source afterwards.
            pp->createGCheckBox(hold, asObject(buttonStorage), "");
            pp->createGSlider(hold, asObject(buttonStorage), 0, 100, -5);
            pp->createGTextField(hold, asObject(buttonStorage), 10);
            pp->createGChooser(hold, asObject(buttonStorage));
            // The position is cut toward zero, so 2.9 and -2.9 go out as 2 and -2, and the colour
            // 0xFF0000 goes out in decimal as 16711680.
            pp->gbufferedimage_constructor(hold, asObject(buttonStorage), 2.9, -2.9, 10, 20, 0xFF0000);
            // On the wire a quote becomes \042 and a newline becomes \n, so the label stays on one
            // line.
            pp->createGButton(hold, asObject(retiredStorage), "say \"x\"\n");
            retireSource(asObject(retiredStorage));     // what a destroyed interactor does
            // The creators above wait for no reply, so the events are first read here, after the
            // retirement. Were they read earlier, ${7} would still find its source.
            CommandLine("GTimer.pause(").number(1).sendForStatus(hold);
            for (int i = 0; i < 3; i++) {
                GActionEvent e(waitForEvent(ACTION_CLASS));
                std::string source = e.getSource() == asObject(buttonStorage) ? "button"
                                   : e.getSource() == nullptr ? "null" : "other";
                scripted::report(source + " [" + e.getActionCommand() + "] " + std::to_string(int(e.getEventTime())));
            }
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("button [go\tnow] 5\nnull [late] 6\nnull [area] 7\n", out.stdoutText);
    const std::string id = quotedId(buttonStorage);
    EXPECT_THAT(out.received, ElementsAre("GButton.create(" + id + ", \"OK\")", "GCheckBox.create(" + id + ", \"\")",
                                          "GSlider.create(" + id + ", 0, 100, -5)",
                                          "GTextField.create(" + id + ", 10)", "GChooser.create(" + id + ")",
                                          "GBufferedImage.create(" + id + ", 2, -2, 10, 20, 16711680)",
                                          "GButton.create(" + quotedId(retiredStorage) + ", \"say \\042x\\042\\n\")",
                                          "GTimer.pause(1)"));
}

// Fixed storage makes the object's address known before it exists, so the script can spell out its
// id in advance.
alignas(GRect) char rectStorage[sizeof(GRect)];

// A plain GRect is registered as an action source, which shows that its destructor clears the
// entry without any help from a control class. The script holds the event back until the delete
// line has arrived.
TEST(EventLines, ADestroyedObjectIsNoLongerAnActionSource) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario
        .script({"awaitline GObject.delete(", "send event:actionPerformed(\"" + idText(rectStorage) + "\", \"x\", 1)",
                 "awaitline GTimer.pause(", "send result:ok"})
        .run([] {
            LinkGuard hold;
            GRect* rect = new (rectStorage) GRect(10, 20);
            getPlatformLink()->createGButton(hold, rect, "x");
            // An object built by placement new in static storage is ended by an explicit
            // destructor call; delete would try to free memory that was never allocated.
            rect->~GRect();
            CommandLine("GTimer.pause(").number(1).sendForStatus(hold);
            GActionEvent e(getNextEvent(ACTION_CLASS));
            scripted::report(e.getSource() == nullptr ? "no source" : "stale source");
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("no source\n", out.stdoutText);
}

// Follows one timer while its handles go away one by one. A timer event finds its timer by id when
// asked and does not keep it alive.
TEST(EventLines, TimerLinesNameTheTimerUntilItsLastHandleGoes) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario
        .script({"await", "send event:timerTicked(\"${1}\", 11)", "send event:timerTicked(\"0x5\", 12)",
                 "send result:ok", "await 3", "send event:timerTicked(\"${1}\", 13)", "send result:ok"})
        .run([] {
            LinkGuard hold;
            // The first handle is on the heap so that it can be destroyed in mid-scenario while
            // the copy keeps the timer alive.
            GTimer* timer = new GTimer(1000);
            GTimer copy = *timer;
            CommandLine("GTimer.pause(").number(1).sendForStatus(hold);
            GTimerEvent ticked(waitForEvent(TIMER_CLASS));
            GTimerEvent unknown(waitForEvent(TIMER_CLASS));
            scripted::report(ticked.getGTimer() == *timer ? "named" : "not named");
            scripted::report(unknown.getGTimer() == GTimer(static_cast<GTimerData*>(nullptr)) ? "none" : "some");
            delete timer;
            scripted::report(ticked.getGTimer() == copy ? "still named" : "lost");
            copy = GTimer(static_cast<GTimerData*>(nullptr));     // the last handle goes
            // The answer of an event received earlier changes from the timer to none, so the event
            // itself does not count as a handle.
            scripted::report(ticked.getGTimer() == GTimer(static_cast<GTimerData*>(nullptr)) ? "retired" : "alive");
            CommandLine("GTimer.pause(").number(2).sendForStatus(hold);
            // This event is sent after the timer was deleted, so its id is unknown by the time the
            // line is read.
            GTimerEvent late(waitForEvent(TIMER_CLASS));
            scripted::report(late.getGTimer() == GTimer(static_cast<GTimerData*>(nullptr)) ? "late names none"
                                                                                             : "late names one");
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("named\nnone\nstill named\nretired\nlate names none\n", out.stdoutText);
    // Stops the test here on a wrong count, because the checks below index the first line.
    ASSERT_EQ(4u, out.received.size()) << out.receivedBytes;
    EXPECT_THAT(out.received[0], ::testing::MatchesRegex("GTimer\\.create\\(\"0x[0-9a-f]+\", 1000\\)"));
    // "GTimer.create(" has 14 characters, so the cut runs from there to the comma and yields the
    // id with its quotes, ready to compare with the delete line. That line is expected once,
    // though two handles went away.
    const std::string id = out.received[0].substr(14, out.received[0].find(',') - 14);
    EXPECT_THAT(out.received, ElementsAre(out.received[0], "GTimer.pause(1)", "GTimer.deleteTimer(" + id + ")",
                                          "GTimer.pause(2)"));
}

// An event line with an unknown name is not dropped: an empty event takes its place in the queue.
// Asking for MOUSE_CLASS returns it whatever the mask, and no getNextEvent line goes to the back
// end.
TEST(EventLines, UnknownNamesQueueTheEmptyEvent) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"await", "send event:fooBar(1)", "send result:ok"})
        .run([] {
            LinkGuard hold;
            CommandLine("GTimer.pause(").number(1).sendForStatus(hold);
            GEvent e = getNextEvent(MOUSE_CLASS);
            scripted::report(e.toString() + (e.isValid() ? " valid" : " invalid"));
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("GEvent(NULL) invalid\n", out.stdoutText);
    EXPECT_THAT(out.received, ElementsAre("GTimer.pause(1)"));
}

TEST(EventLines, WaitForClickTakesWhateverIsQueued) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario
        .script({"await", "send event:keyTyped(\"0x1\", 1, 0, 97, 65)", "send result:ok",
                 "await", "send result:___qvr___ack___"})
        .run([] {
            LinkGuard hold;
            CommandLine("GTimer.pause(").number(1).sendForStatus(hold);
            // The queued key event ends this wait although it is no click, and it is used up by
            // it.
            waitForClick();
            // With the queue now empty, the request goes to the back end with the mask as 32. The
            // reply brings no event, so the result is the empty one.
            scripted::report(getNextEvent(KEY_CLASS).toString());
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("GEvent(NULL)\n", out.stdoutText);
    EXPECT_THAT(out.received, ElementsAre("GTimer.pause(1)", "GEvent.getNextEvent(32)"));
}

// ---- Event lines that end the program ----

TEST(Ending, LastWindowClosedEndsTheProgramWhileAQueryWaits) {
    scripted::Scenario scenario;
    // No result ever follows the event, so the program can only end from inside the wait. Status 0
    // instead of the 5 the body returns proves that it did.
    scripted::Outcome out = scenario.script({"await", "send event:lastWindowClosed()"})
        .run([] {
            LinkGuard hold;
            CommandLine("GWindow.getCanvasWidth(").id(&windowData).sendForReal(hold);
            scripted::report("went on");
            return 5;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("", out.stdoutText);
    EXPECT_EQ("", out.stderrText);
}

// The console closed ends a program that asked for it (with a line on
// standard error) and, silently, one whose last window it was: one that
// never made a graphics window. Beside a graphics window it changes nothing
// but the empty event it queues.
TEST(Ending, ConsoleClosedEndsTheProgramWhenAskedToOrWhenItWasTheLastWindow) {
    struct Case {
        const char* name;
        bool window;        // the program makes a graphics window first
        int (*body)();
        // True means the program leaves with status 0 during pause; false means the body runs to
        // its end and returns 5.
        bool ends;
        int noticeLines;    // on standard error
        bool exitSent;      // "GWindow.exitGraphics()"
    };
    const std::vector<Case> cases = {
        {"a graphics window made", true, [] {
             // After the pause the empty event is waiting in the queue. The script has no answer
             // left for a getNextEvent request, so the text must come from that queue.
             GWindow window(100, 100);
             pause(1);
             scripted::report(getPlatform()->getNextEvent(ACTION_CLASS).toString());
             return 5;
         }, false, 0, false},
        {"no graphics window made", false, [] {
             pause(1);
             scripted::report("went on");
             return 5;
         }, true, 0, false},
        {"asked to end then", true, [] {
             // Asked for before the window is made, this setting overrides the rule that a
             // graphics window keeps the program running.
             setConsoleExitProgramOnClose(true);
             GWindow window(100, 100);
             pause(1);
             scripted::report("went on");
             return 5;
         }, true, 1, true},
    };
    for (const Case& c : cases) {
        // A case without a window must not wait for a creation line, because that line would never
        // come and the script would go no further.
        std::vector<std::string> steps;
        if (c.window) steps = {"awaitline GWindow.create(", "send result:ok"};
        for (const char* step : {"awaitline GTimer.pause(", "send event:consoleWindowClosed()", "send result:ok"}) {
            steps.push_back(step);
        }
        scripted::Scenario scenario;
        scripted::Outcome out = scenario.script(steps).run(c.body);
        EXPECT_EQ(c.ends ? 0 : 5, out.status) << c.name << ": " << out.stderrText;
        EXPECT_EQ(c.ends ? "" : "GEvent(NULL)\n", out.stdoutText) << c.name;
        // Counts newlines, so the test fixes how many lines the notice takes but not its wording.
        EXPECT_EQ(c.noticeLines, std::count(out.stderrText.begin(), out.stderrText.end(), '\n'))
            << c.name << ": " << out.stderrText;
        EXPECT_EQ(c.exitSent ? 1 : 0, std::count(out.received.begin(), out.received.end(), "GWindow.exitGraphics()"))
            << c.name;
    }
}

// During a console read the back end says the console closed and then
// that the read failed: a program that asked to end then ends, its back end
// ended by a signal; any other fails the read and goes on, even one whose
// last window the console was.
TEST(Ending, ConsoleClosedDuringAConsoleReadEndsOnlyAProgramThatAskedTo) {
    scripted::Scenario scenario;
    // The script leaves the read unanswered, so the program cannot get past it by any reply and
    // has to end while it waits.
    scripted::Outcome out = scenario.script({"await", "send event:consoleWindowClosed()"})
        .run([] {
            setConsoleExitProgramOnClose(true);
            std::string line;
            std::getline(std::cin, line);
            scripted::report("went on");
            return 5;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_TRUE(out.backendTerminated);
    // Standard input is read through the back end, which makes getline a wire command. Nothing
    // follows it: this way of ending sends no exitGraphics line.
    EXPECT_THAT(out.received, ElementsAre("QVRConsole.getLine()"));

    // The same read without the request to exit. The error line that follows the event is what
    // makes getline fail, and the body then runs on to return 5.
    scripted::Scenario reading;
    scripted::Outcome failed =
        reading.script({"await", "send event:consoleWindowClosed()", "send error:Console input ended"}).run([] {
            std::string line;
            bool read = bool(std::getline(std::cin, line));
            scripted::report(read ? "read " + line : "the read failed");
            return 5;
        });
    EXPECT_EQ(5, failed.status) << failed.stderrText;
    EXPECT_EQ("the read failed\n", failed.stdoutText);
    EXPECT_FALSE(failed.backendTerminated);
}

} // namespace
