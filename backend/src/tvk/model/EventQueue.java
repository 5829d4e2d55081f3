package tvk.model;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.Iterator;
import java.util.List;
import java.util.Set;
import tvk.protocol.EventLine;
import tvk.protocol.NoticeOutput;
import tvk.protocol.ReplyOutput;
import tvk.system.Log;

/**
 * The events waiting to be sent, from every source (timers, scripted input),
 * oldest first. They go out only in answer to an event request, before its
 * acknowledgement, so nothing is ever written while the program is not
 * reading. At most one tick per timer waits at a time.
 *
 * The notices that end the program (the last window or the console closed)
 * do not wait for an event request when the program waits for another reply
 * (a pause, a console line, a query): they go out at once, ahead of that
 * reply, since a program may never ask for events at all. While the program
 * reads no line at all (a loop that never calls the library), it is told of
 * each outside the line protocol (NoticeOutput), and the notice waits here
 * as well.
 */
public final class EventQueue {
    /** Events beyond this many are dropped, oldest first, so an unread queue cannot grow without end. */
    static final int MAX_QUEUED = 100_000;

    private final ArrayDeque<EventLine> queue = new ArrayDeque<>();
    private final Set<String> pendingTicks = new HashSet<>();
    /** Where notices go out ahead of a reply; null until the back end names it. */
    private ReplyOutput noticesOut;
    /** Where the program hears of a notice while it reads no line; null until the back end names it. */
    private NoticeOutput noticesTold;

    /** Notices go out through the reply pipe, ahead of any reply that is not an event request's. */
    public synchronized void sendNoticesTo(ReplyOutput out) {
        noticesOut = out;
    }

    /** And while the program reads no line, they are told here too. */
    public synchronized void tellNoticesTo(NoticeOutput told) {
        noticesTold = told;
    }

    /**
     * The program has begun to wait for a reply: the notices queued while it
     * was not reading go out now, ahead of that reply.
     */
    public synchronized void sendNoticesBeforeReply() {
        for (Iterator<EventLine> it = queue.iterator(); it.hasNext();) {
            EventLine e = it.next();
            if (e.isNotice() && sentBeforeReply(e)) {
                it.remove();
            }
        }
    }

    private boolean sentBeforeReply(EventLine notice) {
        return noticesOut != null && noticesOut.eventBeforeReply(notice.text());
    }

    /**
     * The program may begin to wait just after this looks: it then hears the
     * notice twice, told and as the line ahead of its reply, and ends once.
     */
    private void tellWhileNotReading(EventLine notice) {
        if (noticesTold != null && noticesOut != null && !noticesOut.programReads()) {
            noticesTold.tell(notice.notice());
        }
    }

    /** May be called from any thread; wakes a waiting event request. */
    public synchronized void add(EventLine e) {
        if (e.isNotice()) {
            if (sentBeforeReply(e)) {
                return;
            }
            tellWhileNotReading(e);
        }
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
