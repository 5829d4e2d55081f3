/*
 * gevents.h: events from the back end (mouse, keys, interactor actions,
 * timer ticks, window changes) and the functions that wait for them.
 *
 * An event is a plain value. The library queues every event line it reads;
 * waitForEvent and getNextEvent take the oldest one, whatever its class (the
 * mask only tells the back end what to report). Narrow a GEvent to its kind
 * with the subclass's conversion constructor:
 *
 *     GEvent e = waitForEvent(MOUSE_CLASS | ACTION_CLASS);
 *     if (e.getEventClass() == MOUSE_CLASS) { GMouseEvent me(e); cout << me.getX(); }
 *
 * The window, source and timer that an event names are borrowed: the event
 * neither owns nor counts them.
 */
#ifndef _gevents_h
#define _gevents_h

#include <string>

class GObject;
class GTimer;
class GTimerData;
class GWindow;
struct GWindowData;

// Event classes are bits, so a mask may combine them. CLICK_CLASS is
// carried by no event; it only asks the back end for mouse clicks.
enum EventClass {
    NULL_CLASS = 0x000,
    ACTION_CLASS = 0x010,
    KEY_CLASS = 0x020,
    TIMER_CLASS = 0x040,
    WINDOW_CLASS = 0x080,
    MOUSE_CLASS = 0x100,
    CLICK_CLASS = 0x200
};

// Each type is its class bit plus a small number.
enum EventType {
    ACTION_PERFORMED = ACTION_CLASS + 1,
    KEY_PRESSED = KEY_CLASS + 1,
    KEY_RELEASED = KEY_CLASS + 2,
    KEY_TYPED = KEY_CLASS + 3,
    TIMER_TICKED = TIMER_CLASS + 1,
    WINDOW_CLOSED = WINDOW_CLASS + 1,
    WINDOW_RESIZED = WINDOW_CLASS + 2,
    MOUSE_CLICKED = MOUSE_CLASS + 1,
    MOUSE_PRESSED = MOUSE_CLASS + 2,
    MOUSE_RELEASED = MOUSE_CLASS + 3,
    MOUSE_MOVED = MOUSE_CLASS + 4,
    MOUSE_DRAGGED = MOUSE_CLASS + 5
};

class GEvent {
public:
    // The empty event: class 0, type 0, not valid.
    GEvent();
    GEvent(const GEvent& e) = default;
    GEvent& operator=(const GEvent& e) = default;
    ~GEvent() = default;        // events are values: never deleted through a base pointer

    int getEventClass() const;
    EventType getEventType() const;
    double getEventTime() const;
    int getModifiers() const;
    bool isValid() const;

    void setEventTime(double time);
    void setModifiers(int modifiers);

    // The text of the subclass named by the event class.
    virtual std::string toString() const;

protected:
    int eventClass;
    EventType eventType;        // 0 in the empty event, which is no enumerator
    int modifiers;
    double eventTime;
    bool valid;
    GWindowData* windowData;
    GObject* source;
    std::string actionCommand;
    double x;
    double y;
    int keyChar;
    int keyCode;
    GTimerData* timerData;

    friend class GWindowEvent;
    friend class GActionEvent;
    friend class GMouseEvent;
    friend class GKeyEvent;
    friend class GTimerEvent;
};

class GWindowEvent : public GEvent {
public:
    GWindowEvent();
    GWindowEvent(GEvent e);
    GWindowEvent(EventType type, const GWindow& gw);

    GWindow getGWindow() const;
    std::string toString() const override;
};

class GActionEvent : public GEvent {
public:
    GActionEvent();
    GActionEvent(GEvent e);
    GActionEvent(EventType type, GObject* source, std::string actionCommand);

    // The interactor that fired, or null when it no longer exists or was
    // never known to the library.
    GObject* getSource() const;
    std::string getActionCommand() const;
    std::string toString() const override;
};

class GMouseEvent : public GEvent {
public:
    GMouseEvent();
    GMouseEvent(GEvent e);
    GMouseEvent(EventType type, const GWindow& gw, double x, double y);

    GWindow getGWindow() const;
    double getX() const;        // window coordinates, pixels
    double getY() const;
    std::string toString() const override;
};

class GKeyEvent : public GEvent {
public:
    GKeyEvent();
    GKeyEvent(GEvent e);
    GKeyEvent(EventType type, const GWindow& gw, int keyChar, int keyCode);

    GWindow getGWindow() const;
    char getKeyChar() const;    // the low 8 bits, as a signed character
    int getKeyCode() const;
    std::string toString() const override;
};

class GTimerEvent : public GEvent {
public:
    GTimerEvent();
    GTimerEvent(GEvent e);
    GTimerEvent(EventType type, const GTimer& timer);

    // A handle on the ticking timer; a handle naming no timer when the timer
    // has since been released by all its handles.
    GTimer getGTimer() const;
    std::string toString() const override;
};

// The oldest queued event; asks the back end until there is one.
GEvent waitForEvent(int eventMask);

// The oldest queued event after at most one request; the empty event when
// there is none.
GEvent getNextEvent(int eventMask);

// waitForEvent(CLICK_CLASS), dropping the event it returns.
void waitForClick();

#endif // _gevents_h
