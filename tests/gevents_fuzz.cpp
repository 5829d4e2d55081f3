/*
 * gevents_fuzz.cpp: libFuzzer target for the event-line parser.
 *
 * The input is the text after "event:". The id tables hold one window, one
 * timer and one event source, made here without a back end; "@W", "@T" and
 * "@S" in the input stand for their ids, so that the fuzzer can name them.
 * Each line is handed to receiveEventLine, which either raises an
 * ErrorException (a malformed line) or queues one event, and that event
 * names only what the tables hold: its window is the held window or none,
 * its timer the held timer or none, its source the held source or none.
 *
 * "windowClosed" closes its window through the back end, and
 * "lastWindowClosed" and "consoleWindowClosed" (with no graphics window
 * made, as here) end the process, so lines that name any of them are
 * skipped; their arguments are read by the same code as "windowResized".
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "error.h"
#include "gevents.h"
#include "gtimer.h"
#include "gwindow.h"
#include "private/link/commandline.h"
#include "private/platformstate.h"
#include "private/link/replies.h"
#include "support/fuzz_input.h"

namespace {

struct HeldObjects {
    GWindowData window;
    GTimerData timer;
    // Only its address is ever used: an event hands the pointer on.
    alignas(GObject) unsigned char source[sizeof(GObject)];

    HeldObjects() {
        // One handle lives for the whole run, so a handle that an event makes
        // and drops never takes the count to zero (which retires the timer).
        timer.refCount = 1;
        windowTable().enter(&window);
        timerTable().enter(&timer);
        sourceTable().enter(sourceObject());
    }

    GObject* sourceObject() {
        return reinterpret_cast<GObject*>(source);
    }
};

HeldObjects& held() {
    static HeldObjects* objects = new HeldObjects();
    return *objects;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

void checkEvent(const GEvent& e) {
    HeldObjects& objects = held();
    GWindow heldWindow(&objects.window);
    GWindow noWindow(static_cast<GWindowData*>(nullptr));
    switch (e.getEventClass()) {
    case WINDOW_CLASS: {
        GWindow w = GWindowEvent(e).getGWindow();
        require(w == heldWindow || w == noWindow, "a window event names a window the table does not hold");
        break;
    }
    case MOUSE_CLASS: {
        GWindow w = GMouseEvent(e).getGWindow();
        require(w == heldWindow || w == noWindow, "a mouse event names a window the table does not hold");
        break;
    }
    case KEY_CLASS: {
        GWindow w = GKeyEvent(e).getGWindow();
        require(w == heldWindow || w == noWindow, "a key event names a window the table does not hold");
        break;
    }
    case ACTION_CLASS: {
        GObject* source = GActionEvent(e).getSource();
        require(source == objects.sourceObject() || source == nullptr,
                "an action event names a source the table does not hold");
        break;
    }
    case TIMER_CLASS: {
        GTimer timer = GTimerEvent(e).getGTimer();
        require(timer == GTimer(&objects.timer) || timer == GTimer(static_cast<GTimerData*>(nullptr)),
                "a timer event names a timer the table does not hold");
        break;
    }
    default:
        require(e.getEventClass() == NULL_CLASS && !e.isValid(), "an event of no known class");
        break;
    }
    e.toString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    std::string text = input.rest();
    for (const char* skipped : {"windowClosed", "lastWindowClosed", "consoleWindowClosed"}) {
        if (text.find(skipped) != std::string::npos) return 0;
    }
    HeldObjects& objects = held();
    replaceAll(text, "@W", idText(&objects.window));
    replaceAll(text, "@T", idText(&objects.timer));
    replaceAll(text, "@S", idText(objects.sourceObject()));

    // Each run takes its event out again, so the queue is empty between runs.
    try {
        receiveEventLine(text);
    } catch (ErrorException&) {
        require(eventQueue().isEmpty(), "a refused event line queued an event");
        return 0;
    }
    require(!eventQueue().isEmpty(), "an event line queued no event");
    checkEvent(eventQueue().dequeue());
    require(eventQueue().isEmpty(), "an event line queued more than one event");
    return 0;
}
