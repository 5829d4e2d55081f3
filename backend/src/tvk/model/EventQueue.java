package tvk.model;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.Iterator;
import java.util.List;
import java.util.Set;
import tvk.protocol.EventLine;
import tvk.system.Log;

/**
 * The events waiting to be sent, from every source (timers, scripted input),
 * oldest first. They go out only in answer to an event request, before its
 * acknowledgement, so nothing is ever written while the program is not
 * reading. At most one tick per timer waits at a time.
 */
public final class EventQueue {
    /** Events beyond this many are dropped, oldest first, so an unread queue cannot grow without end. */
    static final int MAX_QUEUED = 100_000;

    private final ArrayDeque<EventLine> queue = new ArrayDeque<>();
    private final Set<String> pendingTicks = new HashSet<>();

    /** May be called from any thread; wakes a waiting event request. */
    public synchronized void add(EventLine e) {
        if (e.timerId() != null && !pendingTicks.add(e.timerId())) {
            return;
        }
        if (queue.size() >= MAX_QUEUED) {
            EventLine dropped = queue.removeFirst();
            forget(dropped);
            Log.write("event queue full, dropped " + dropped.text());
        }
        queue.addLast(e);
        notifyAll();
    }

    /** Removes and returns the queued events that the mask selects, oldest first. */
    public synchronized List<EventLine> takeMatching(int mask) {
        List<EventLine> taken = new ArrayList<>();
        for (Iterator<EventLine> it = queue.iterator(); it.hasNext();) {
            EventLine e = it.next();
            if (e.selectedBy(mask)) {
                it.remove();
                forget(e);
                taken.add(e);
            }
        }
        return taken;
    }

    /** Whether an event that the mask selects is waiting. */
    public synchronized boolean holdsMatching(int mask) {
        for (EventLine e : queue) {
            if (e.selectedBy(mask)) {
                return true;
            }
        }
        return false;
    }

    /** Waits until an event is added or the time runs out. */
    public synchronized void await(long millis) throws InterruptedException {
        wait(millis);
    }

    private void forget(EventLine e) {
        if (e.timerId() != null) {
            pendingTicks.remove(e.timerId());
        }
    }
}
