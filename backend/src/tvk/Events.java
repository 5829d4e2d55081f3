package tvk;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.Iterator;
import java.util.List;
import java.util.Set;

/**
 * User and timer events waiting to be sent. They go out only in answer to an
 * event request, before its acknowledgement, so nothing is ever written while
 * the program is not reading. At most one tick per timer waits at a time.
 */
final class Events {
    static final int ACTION = 16;
    static final int KEY = 32;
    static final int TIMER = 64;
    static final int WINDOW = 128;
    static final int MOUSE = 256;
    /** Selects "mouseClicked" events alone. */
    static final int CLICK = 512;
    /** Events beyond this many are dropped, oldest first, so an unread queue cannot grow without end. */
    static final int MAX_QUEUED = 100_000;

    static final class Event {
        final String text;
        /** The event's class bit; 0 for the notices that end the program, which every mask takes. */
        final int eventClass;
        final boolean click;
        final String timerId;

        Event(String text, int eventClass, boolean click, String timerId) {
            this.text = text;
            this.eventClass = eventClass;
            this.click = click;
            this.timerId = timerId;
        }

        boolean matches(int mask) {
            return eventClass == 0 || (mask & eventClass) != 0 || (click && (mask & CLICK) != 0);
        }
    }

    private final ArrayDeque<Event> queue = new ArrayDeque<>();
    private final Set<String> pendingTicks = new HashSet<>();

    synchronized void add(Event e) {
        if (e.timerId != null && !pendingTicks.add(e.timerId)) {
            return;
        }
        if (queue.size() >= MAX_QUEUED) {
            Event dropped = queue.removeFirst();
            forget(dropped);
            Log.write("event queue full, dropped " + dropped.text);
        }
        queue.addLast(e);
        notifyAll();
    }

    /** Removes and returns the queued events that the mask selects, oldest first. */
    synchronized List<Event> takeMatching(int mask) {
        List<Event> taken = new ArrayList<>();
        for (Iterator<Event> it = queue.iterator(); it.hasNext();) {
            Event e = it.next();
            if (e.matches(mask)) {
                it.remove();
                forget(e);
                taken.add(e);
            }
        }
        return taken;
    }

    /** Waits until an event is added or the time runs out. */
    synchronized void await(long millis) throws InterruptedException {
        wait(millis);
    }

    private void forget(Event e) {
        if (e.timerId != null) {
            pendingTicks.remove(e.timerId);
        }
    }

    static double now() {
        return System.currentTimeMillis();
    }

    static Event mouse(String name, String windowId, double x, double y) {
        return new Event(name + "(" + quote(windowId) + ", " + Numbers.format(now()) + ", 0, "
                + Numbers.format(x) + ", " + Numbers.format(y) + ")", MOUSE, name.equals("mouseClicked"), null);
    }

    static Event key(String name, String windowId, int keyChar, int keyCode) {
        return new Event(name + "(" + quote(windowId) + ", " + Numbers.format(now()) + ", 0, "
                + keyChar + ", " + keyCode + ")", KEY, false, null);
    }

    static Event action(String sourceId, String command) {
        return new Event("actionPerformed(" + quote(sourceId) + ", " + quote(command) + ", "
                + Numbers.format(now()) + ")", ACTION, false, null);
    }

    static Event tick(String timerId) {
        return new Event("timerTicked(" + quote(timerId) + ", " + Numbers.format(now()) + ")", TIMER, false, timerId);
    }

    static Event window(String name, String windowId) {
        return new Event(name + "(" + quote(windowId) + ", " + Numbers.format(now()) + ")", WINDOW, false, null);
    }

    /** "lastWindowClosed" or "consoleWindowClosed": no arguments, taken by every mask. */
    static Event notice(String name) {
        return new Event(name, 0, false, null);
    }

    /** A text between double quotes; only the double quote, backslash, line feed and carriage return are escaped. */
    static String quote(String text) {
        StringBuilder b = new StringBuilder(text.length() + 2).append('"');
        for (int i = 0; i < text.length(); i++) {
            char ch = text.charAt(i);
            switch (ch) {
                case '"': b.append("\\\""); break;
                case '\\': b.append("\\\\"); break;
                case '\n': b.append("\\n"); break;
                case '\r': b.append("\\r"); break;
                default: b.append(ch);
            }
        }
        return b.append('"').toString();
    }
}
