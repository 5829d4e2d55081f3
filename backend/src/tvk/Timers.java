package tvk;

import java.util.HashMap;
import java.util.Map;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;

/** The timers by id: once started, each queues a tick every delay (milliseconds) until stopped. */
final class Timers {
    private final EventQueue events;
    private final Map<String, GTimer> timers = new HashMap<>();
    private ScheduledExecutorService clock;

    Timers(EventQueue events) {
        this.events = events;
    }

    synchronized void create(String id, double delay) {
        stop(id);
        timers.put(id, new GTimer(id, delay));
    }

    synchronized void start(String id) {
        GTimer t = timers.get(id);
        if (t == null) {
            Log.write("no timer " + id);
            return;
        }
        stop(t);
        // A delay below a millisecond (or not a number) ticks every millisecond.
        long period = t.delay >= 1 ? (long) Math.min(t.delay, 1e12) : 1;
        Object run = new Object();
        t.run = run;
        t.schedule = clock().scheduleAtFixedRate(() -> tick(t, run), period, period, TimeUnit.MILLISECONDS);
    }

    /** Queues a tick unless the timer was stopped (or restarted) meanwhile: no tick follows a stop. */
    private synchronized void tick(GTimer t, Object run) {
        if (t.run == run) {
            events.add(EventLine.tick(t.id));
        }
    }

    /** True while some timer is started: its ticks may still come. */
    synchronized boolean running() {
        for (GTimer t : timers.values()) {
            if (t.run != null) {
                return true;
            }
        }
        return false;
    }

    synchronized void stop(String id) {
        GTimer t = timers.get(id);
        if (t != null) {
            stop(t);
        }
    }

    private static void stop(GTimer t) {
        t.run = null;
        if (t.schedule != null) {
            t.schedule.cancel(false);
            t.schedule = null;
        }
    }

    synchronized void delete(String id) {
        stop(id);
        timers.remove(id);
    }

    private ScheduledExecutorService clock() {
        if (clock == null) {
            clock = Executors.newSingleThreadScheduledExecutor(r -> {
                Thread t = new Thread(r, "tvk-timers");
                t.setDaemon(true);
                return t;
            });
        }
        return clock;
    }
}
