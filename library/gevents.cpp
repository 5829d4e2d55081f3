/*
 * gevents.cpp: the event values, the reader that turns the back end's event
 * lines into them, and the functions that wait for them. What a line does
 * to the program beyond its event (a window closed, the program ended) is
 * done beside the program's other ends, in platform_commands.cpp.
 */
#include "gevents.h"

#include <sstream>

#include "error.h"
#include "gtimer.h"
#include "gwindow.h"
#include "tokenscanner.h"
#include "private/eventlines.h"
#include "private/link/linklock.h" // a tick's timer is looked up and held in one turn
#include "private/platformpointer.h"
#include "private/platformstate.h"
#include "private/link/replies.h"

namespace {

// Only the two waiting functions at the end go through this pointer; the event values and the line
// reader work without it.
PlatformPointer pp = {getPlatform()};

// The caller passes the qualified member name, so the text reads for example "GMouseEvent::getX:
// Event is not valid".
std::string notValidMessage(const char* member) {
    return std::string(member) + ": Event is not valid";
}

// A type that is no mouse type gives an empty name, not an error, so toString can still print the
// event.
const char* mouseTypeName(EventType type) {
    switch (type) {
    case MOUSE_CLICKED: return "MOUSE_CLICKED";
    case MOUSE_PRESSED: return "MOUSE_PRESSED";
    case MOUSE_RELEASED: return "MOUSE_RELEASED";
    case MOUSE_MOVED: return "MOUSE_MOVED";
    case MOUSE_DRAGGED: return "MOUSE_DRAGGED";
    default: return "";
    }
}

} // namespace

// ---- GEvent ----

GEvent::GEvent()
    : eventClass(NULL_CLASS), eventType(EventType(0)), modifiers(0), eventTime(0),
      valid(false), windowData(nullptr), source(nullptr), x(0), y(0),
      keyChar(0), keyCode(0), timerData(nullptr) {
}

int GEvent::getEventClass() const {
    return eventClass;
}

EventType GEvent::getEventType() const {
    return eventType;
}

double GEvent::getEventTime() const {
    return eventTime;
}

int GEvent::getModifiers() const {
    return modifiers;
}

bool GEvent::isValid() const {
    return valid;
}

// Neither this nor setModifiers is covered by the constructors that take a type: those leave time
// and modifiers at 0, and the line parsers below fill them in afterwards through these setters.
void GEvent::setEventTime(double time) {
    eventTime = time;
}

void GEvent::setModifiers(int modifiers) {
    this->modifiers = modifiers;
}

// A GEvent taken from a subclass keeps its fields but not its override, so the class number picks
// the subclass to rebuild and that one writes the text. The default case is met by a class number
// with no subclass, such as CLICK_CLASS.
std::string GEvent::toString() const {
    switch (eventClass) {
    case NULL_CLASS: return "GEvent(NULL)";
    case WINDOW_CLASS: return GWindowEvent(*this).toString();
    case ACTION_CLASS: return GActionEvent(*this).toString();
    case MOUSE_CLASS: return GMouseEvent(*this).toString();
    case KEY_CLASS: return GKeyEvent(*this).toString();
    case TIMER_CLASS: return GTimerEvent(*this).toString();
    default: return "GEvent(unknown eventClass)";
    }
}

// ---- GWindowEvent ----

GWindowEvent::GWindowEvent() {
}

// The base constructor has already made this the empty event. When e is invalid or of another
// class nothing is copied, so the result stays NULL_CLASS with null pointers and isValid() is
// false. Reading e's protected fields through a GEvent is allowed by the friend declarations in
// GEvent.
GWindowEvent::GWindowEvent(GEvent e) {
    valid = e.valid && e.eventClass == WINDOW_CLASS;
    if (valid) {
        eventClass = e.eventClass;
        eventType = e.eventType;
        modifiers = e.modifiers;
        eventTime = e.eventTime;
        windowData = e.windowData;
    }
}

GWindowEvent::GWindowEvent(EventType type, const GWindow& gw) {
    eventClass = WINDOW_CLASS;
    eventType = type;
    windowData = gw.windowData;
    valid = true;
}

// There is no validity check here: an invalid event still has its null windowData, and the caller
// gets a handle without a window instead of an error.
GWindow GWindowEvent::getGWindow() const {
    return GWindow(windowData);
}

std::string GWindowEvent::toString() const {
    if (!valid) return "GWindowEvent(?)";
    // A type other than these two leaves the name blank, giving "GWindowEvent:()".
    std::string name = eventType == WINDOW_CLOSED ? "WINDOW_CLOSED"
                     : eventType == WINDOW_RESIZED ? "WINDOW_RESIZED" : "";
    return "GWindowEvent:" + name + "()";
}

// ---- GActionEvent ----

GActionEvent::GActionEvent() {
}

// The source is copied as a bare pointer without asking whether it still exists. That question is
// left to getSource, because the interactor may be destroyed at any time between this conversion
// and the call.
GActionEvent::GActionEvent(GEvent e) {
    valid = e.valid && e.eventClass == ACTION_CLASS;
    if (valid) {
        eventClass = e.eventClass;
        eventType = e.eventType;
        modifiers = e.modifiers;
        eventTime = e.eventTime;
        source = e.source;
        actionCommand = e.actionCommand;
    }
}

GActionEvent::GActionEvent(EventType type, GObject* source, std::string actionCommand) {
    eventClass = ACTION_CLASS;
    eventType = type;
    this->source = source;
    this->actionCommand = actionCommand;
    valid = true;
}

// An invalid event answers null as well, since its source was never set.
GObject* GActionEvent::getSource() const {
    // An interactor destroyed since the event arrived has left the source
    // table; its address must not be handed out.
    return isLiveSource(source) ? source : nullptr;
}

std::string GActionEvent::getActionCommand() const {
    // An empty command is possible in a valid event, so returning one here could not tell the
    // caller that the conversion had failed.
    if (!valid) error(notValidMessage("GActionEvent::getActionCommand"));
    return actionCommand;
}

std::string GActionEvent::toString() const {
    if (!valid) return "GActionEvent(?)";
    // The type name is fixed text because ACTION_PERFORMED is the one type defined for this class.
    return "GActionEvent:ACTION_PERFORMED(" + actionCommand + ")";
}

// ---- GMouseEvent ----

GMouseEvent::GMouseEvent() {
}

GMouseEvent::GMouseEvent(GEvent e) {
    valid = e.valid && e.eventClass == MOUSE_CLASS;
    if (valid) {
        eventClass = e.eventClass;
        eventType = e.eventType;
        modifiers = e.modifiers;
        eventTime = e.eventTime;
        x = e.x;
        y = e.y;
        windowData = e.windowData;
    }
}

GMouseEvent::GMouseEvent(EventType type, const GWindow& gw, double x, double y) {
    eventClass = MOUSE_CLASS;
    eventType = type;
    windowData = gw.windowData;
    this->x = x;
    this->y = y;
    valid = true;
}

GWindow GMouseEvent::getGWindow() const {
    return GWindow(windowData);
}

// Unlike getGWindow, this must raise an error on an invalid event: 0 is an ordinary coordinate and
// could not serve as a sign that nothing is there.
double GMouseEvent::getX() const {
    if (!valid) error(notValidMessage("GMouseEvent::getX"));
    return x;
}

double GMouseEvent::getY() const {
    if (!valid) error(notValidMessage("GMouseEvent::getY"));
    return y;
}

std::string GMouseEvent::toString() const {
    if (!valid) return "GMouseEvent(?)";
    std::ostringstream os;
    // The coordinates are written with the stream's default six significant digits, so an x of
    // 1234.5678 appears as 1234.57; use getX and getY for the exact values.
    os << "GMouseEvent:" << mouseTypeName(eventType) << "(" << x << ", " << y << ")";
    return os.str();
}

// ---- GKeyEvent ----

GKeyEvent::GKeyEvent() {
}

GKeyEvent::GKeyEvent(GEvent e) {
    // Unlike the other kinds, an invalid converted key event keeps its class.
    eventClass = KEY_CLASS;
    // Because the class is set either way, getEventClass() returns KEY_CLASS even after converting
    // a mouse event. Code that narrows an event to a key event must ask isValid() to learn whether
    // the conversion worked.
    valid = e.valid && e.eventClass == KEY_CLASS;
    if (valid) {
        eventClass = e.eventClass;
        eventType = e.eventType;
        modifiers = e.modifiers;
        eventTime = e.eventTime;
        keyChar = e.keyChar;
        keyCode = e.keyCode;
        windowData = e.windowData;
    }
}

GKeyEvent::GKeyEvent(EventType type, const GWindow& gw, int keyChar, int keyCode) {
    eventClass = KEY_CLASS;
    eventType = type;
    windowData = gw.windowData;
    this->keyChar = keyChar;
    this->keyCode = keyCode;
    valid = true;
}

GWindow GKeyEvent::getGWindow() const {
    return GWindow(windowData);
}

char GKeyEvent::getKeyChar() const {
    if (!valid) error(notValidMessage("GKeyEvent::getKey"));
    // The mask keeps the low byte and the signed cast gives it a sign before it becomes a char: 65
    // gives 'A', and 233 (0xE9) gives -23 where char is signed.
    return static_cast<char>(static_cast<signed char>(keyChar & 0xFF));
}

int GKeyEvent::getKeyCode() const {
    if (!valid) error(notValidMessage("GKeyEvent::getKey"));
    return keyCode;
}

// Presses and releases show the key code, while a typed key shows its character. A typed 65 prints
// as GKeyEvent:KEY_TYPED('A').
std::string GKeyEvent::toString() const {
    if (!valid) return "GKeyEvent(?)";
    std::string name;
    int v = 0;
    if (eventType == KEY_PRESSED) {
        name = "KEY_PRESSED";
        v = keyCode;
    } else if (eventType == KEY_RELEASED) {
        name = "KEY_RELEASED";
        v = keyCode;
    } else if (eventType == KEY_TYPED) {
        name = "KEY_TYPED";
        v = keyChar;
    }
    std::ostringstream os;
    os << "GKeyEvent:" << name << "('";
    // 32 to 126 are the printable ASCII characters and are written as they are. Other values
    // become a backslash and octal digits: 10 gives '\12' and 127 gives '\177'. A typed character
    // stored as -23 gives '\37777777751' with a 32-bit int.
    if (v >= 32 && v <= 126) {
        os << char(v);
    } else {
        os << '\\' << std::oct << static_cast<unsigned int>(v);   // two's complement when negative
    }
    os << "')";
    return os.str();
}

// ---- GTimerEvent ----

GTimerEvent::GTimerEvent() {
}

GTimerEvent::GTimerEvent(GEvent e) {
    valid = e.valid && e.eventClass == TIMER_CLASS;
    if (valid) {
        eventClass = e.eventClass;
        eventType = e.eventType;
        modifiers = e.modifiers;
        eventTime = e.eventTime;
        timerData = e.timerData;
    }
}

// Only the record's pointer is kept and no handle is held, so a stored event does not keep its
// timer alive. getGTimer therefore looks the record up again on each call.
GTimerEvent::GTimerEvent(EventType type, const GTimer& timer) {
    eventClass = TIMER_CLASS;
    eventType = type;
    timerData = timer.timerData;
    valid = true;
}

GTimer GTimerEvent::getGTimer() const {
    // The record is freed with the timer's last handle, which also takes it
    // out of the timer table: only a record still in the table is alive.
    LinkGuard hold;
    // The new handle is made before the guard is released. Without the guard, the last other
    // handle could go away between the table check and the making of this one, leaving it with a
    // freed record.
    return GTimer(isLiveTimer(timerData) ? timerData : nullptr);
}

std::string GTimerEvent::toString() const {
    if (!valid) return "GTimerEvent(?)";
    return "GTimerEvent:TIMER_TICKED()";
}

// ---- Event lines ----
// The text after "event:": a name, then for the names that take them the
// arguments between "(" and ")", separated by ",". Ids are quoted strings.

namespace {

// A window the table does not hold gives a handle without data.
GWindow windowNamed(const std::string& id) {
    return GWindow(windowTable().lookup(id));
}

// Each argument is read by its own statement because reading moves the scanner on, and C++ does
// not fix the order in which the arguments of one call are evaluated. The order is id, time,
// modifiers, x, y. Returning e as a GEvent loses no data, since the subclasses add no fields of
// their own.
GEvent parseMouseEvent(TokenScanner& scanner, EventType type) {
    ArgumentReader arguments(scanner);
    std::string id = arguments.text();
    double time = arguments.real();
    int modifiers = arguments.integer();
    double x = arguments.real();
    double y = arguments.real();
    arguments.end();
    GMouseEvent e(type, windowNamed(id), x, y);
    e.setEventTime(time);
    e.setModifiers(modifiers);
    return e;
}

GEvent parseKeyEvent(TokenScanner& scanner, EventType type) {
    ArgumentReader arguments(scanner);
    std::string id = arguments.text();
    double time = arguments.real();
    int modifiers = arguments.integer();
    int keyChar = arguments.integer();
    int keyCode = arguments.integer();
    arguments.end();
    // The character is reduced to a signed byte before it is stored, so 233 on the line is kept as
    // -23. getKeyChar takes the low byte again and comes to the same character.
    GKeyEvent e(type, windowNamed(id), static_cast<signed char>(keyChar & 0xFF), keyCode);
    e.setEventTime(time);
    e.setModifiers(modifiers);
    return e;
}

// Here the command stands between the id and the time, and the line carries no modifiers, so
// getModifiers() stays 0 for these events.
GEvent parseActionEvent(TokenScanner& scanner, EventType type) {
    ArgumentReader arguments(scanner);
    std::string id = arguments.text();
    std::string command = arguments.text();
    double time = arguments.real();
    arguments.end();
    GActionEvent e(type, sourceTable().lookup(id), command);
    e.setEventTime(time);
    return e;
}

// The GTimer built below is a temporary that ends with its statement. The event keeps just the
// record's pointer, which getGTimer checks against the timer table before it is used.
GEvent parseTimerEvent(TokenScanner& scanner, EventType type) {
    ArgumentReader arguments(scanner);
    std::string id = arguments.text();
    double time = arguments.real();
    arguments.end();
    // A retired timer has left the table, so a late tick names no timer; a
    // null record makes a handle that touches no count.
    GTimerEvent e(type, GTimer(timerTable().lookup(id)));
    e.setEventTime(time);
    return e;
}

// Closing and resizing share this parser. A resize line brings no new size, only the window's id
// and the time.
GEvent parseWindowEvent(TokenScanner& scanner, EventType type) {
    ArgumentReader arguments(scanner);
    std::string id = arguments.text();
    double time = arguments.real();
    arguments.end();
    GWindowEvent e(type, windowNamed(id));
    e.setEventTime(time);
    return e;
}

// One parser serves several names, so the type is stored beside it and passed in when it is
// called.
struct EventName {
    const char* name;
    EventType type;
    GEvent (*parse)(TokenScanner&, EventType);
};

// Names are compared whole, so the order of the rows does not matter. A new kind of event needs a
// row here; without one its line is read as the empty event.
const EventName EVENT_NAMES[] = {
    {"mousePressed", MOUSE_PRESSED, parseMouseEvent},
    {"mouseReleased", MOUSE_RELEASED, parseMouseEvent},
    {"mouseClicked", MOUSE_CLICKED, parseMouseEvent},
    {"mouseMoved", MOUSE_MOVED, parseMouseEvent},
    {"mouseDragged", MOUSE_DRAGGED, parseMouseEvent},
    {"keyPressed", KEY_PRESSED, parseKeyEvent},
    {"keyReleased", KEY_RELEASED, parseKeyEvent},
    {"keyTyped", KEY_TYPED, parseKeyEvent},
    {"actionPerformed", ACTION_PERFORMED, parseActionEvent},
    {"timerTicked", TIMER_TICKED, parseTimerEvent},
    {"windowClosed", WINDOW_CLOSED, parseWindowEvent},
    {"windowResized", WINDOW_RESIZED, parseWindowEvent},
};

} // namespace

EventLine readEventLine(const std::string& text) {
    TokenScanner scanner(text);
    scanner.ignoreWhitespace();
    scanner.scanNumbers();
    scanner.scanStrings();
    std::string name = scanner.nextToken();
    for (const EventName& entry : EVENT_NAMES) {
        // The scanner is passed by reference and stands just after the name, so the parser goes on
        // from the opening bracket.
        if (name == entry.name) return {entry.parse(scanner, entry.type), EventNotice::NONE};
    }
    // These two names carry no event for the program. The caller gets the empty event and must
    // look at the notice to see what happened.
    if (name == "lastWindowClosed") return {GEvent(), EventNotice::LAST_WINDOW_CLOSED};
    if (name == "consoleWindowClosed") return {GEvent(), EventNotice::CONSOLE_WINDOW_CLOSED};
    // An unknown name is not an error: it gives the empty event and no notice, so callers should
    // check isValid() before using the event.
    return {GEvent(), EventNotice::NONE};
}

// ---- Waiting for events ----

GEvent waitForEvent(int eventMask) {
    return pp->waitForEvent(eventMask);
}

GEvent getNextEvent(int eventMask) {
    return pp->getNextEvent(eventMask);
}

void waitForClick() {
    // CLICK_CLASS belongs in the mask only. The click itself is read as a MOUSE_CLASS event of
    // type MOUSE_CLICKED.
    waitForEvent(CLICK_CLASS);
}
