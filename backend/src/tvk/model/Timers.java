package tvk.model;

import java.util.HashMap;
import java.util.Map;
import java.util.concurrent.ScheduledThreadPoolExecutor;
import java.util.concurrent.ThreadFactory;
import tvk.system.Log;

/**
 * The timers by id: once started, each queues a tick every delay
 * (milliseconds) until stopped. They all run on one clock thread, started
 * with the first timer; a timer whose clock thread the system refuses is not
 * started (its OutOfMemoryError goes to the command), so a wait for its
 * ticks is not taken for one that they can end.
 */
public final class Timers {
    /** The clock's thread: a daemon, so that a running timer never keeps the back end alive. */
    private static final ThreadFactory DAEMON_CLOCK = new ThreadFactory() {
        @Override
        public Thread newThread(Runnable r) {
            Thread t = new Thread(r, "tvk-timers");
            t.setDaemon(true);
            return t;
        }
    };

    private final EventQueue events;
    private final ThreadFactory clockThreads;
    private final Map<String, GTimer> timers = new HashMap<>();
    private ScheduledThreadPoolExecutor clock;

    public Timers(EventQueue events) {
        this(events, DAEMON_CLOCK);
    }

    /** With the clock's thread made by the factory given. */
    Timers(EventQueue events, ThreadFactory clockThreads) {
        this.events = events;
        this.clockThreads = clockThreads;
    }

    public synchronized void create(String id, double delay) {
        stop(id);
        timers.put(id, new GTimer(id, delay));
    }

    public synchronized void start(String id) {
        GTimer t = timers.get(id);
        if (t == null) {
            Log.write("no timer " + id);
            return;
        }
        t.start(runningClock(), events);
    }

    /** True while some timer is started: its ticks may still come. */
    public synchronized boolean running() {
        for (GTimer t : timers.values()) {
            if (t.running()) {
                return true;
            }
        }
        return false;
    }

    public synchronized void stop(String id) {
        GTimer t = timers.get(id);
        if (t != null) {
            t.stop();
        }
    }

    public synchronized void delete(String id) {
        stop(id);
        timers.remove(id);
    }

    /**
     * The clock with its thread running. The thread is started here, before
     * anything is scheduled: a thread the system refuses then leaves no tick
     * queued behind, and the next start tries again.
     */
    private ScheduledThreadPoolExecutor runningClock() {
        if (clock == null) {
            clock = new ScheduledThreadPoolExecutor(1, clockThreads);
        }
        clock.prestartCoreThread();
        return clock;
    }
}
