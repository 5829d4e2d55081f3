package tvk;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.Iterator;
import java.util.List;
import java.util.Set;

/**
 * The events waiting to be sent, from every source (timers, scripted input),
 * oldest first. They go out only in answer to an event request, before its
 * acknowledgement, so nothing is ever written while the program is not
 * reading. At most one tick per timer waits at a time.
 */
final class EventQueue {
    /** Events beyond this many are dropped, oldest first, so an unread queue cannot grow without end. */
    static final int MAX_QUEUED = 100_000;

    private final ArrayDeque<GEvent> queue = new ArrayDeque<>();
    private final Set<String> pendingTicks = new HashSet<>();

    /** May be called from any thread; wakes a waiting event request. */
    synchronized void add(GEvent e) {
        if (e.timerId() != null && !pendingTicks.add(e.timerId())) {
            return;
        }
        if (queue.size() >= MAX_QUEUED) {
            GEvent dropped = queue.removeFirst();
            forget(dropped);
            Log.write("event queue full, dropped " + dropped.text());
        }
        queue.addLast(e);
        notifyAll();
    }

    /** Removes and returns the queued events that the mask selects, oldest first. */
    synchronized List<GEvent> takeMatching(int mask) {
        List<GEvent> taken = new ArrayList<>();
        for (Iterator<GEvent> it = queue.iterator(); it.hasNext();) {
            GEvent e = it.next();
            if (e.matches(mask)) {
                it.remove();
                forget(e);
                taken.add(e);
            }
        }
        return taken;
    }

    /** Whether an event that the mask selects is waiting. */
    synchronized boolean holdsMatching(int mask) {
        for (GEvent e : queue) {
            if (e.matches(mask)) {
                return true;
            }
        }
        return false;
    }

    /** Waits until an event is added or the time runs out. */
    synchronized void await(long millis) throws InterruptedException {
        wait(millis);
    }

    private void forget(GEvent e) {
        if (e.timerId() != null) {
            pendingTicks.remove(e.timerId());
        }
    }
}
