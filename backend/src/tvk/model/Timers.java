package tvk.model;

import java.util.HashMap;
import java.util.Map;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.ThreadFactory;
import tvk.system.Log;

/** The timers by id: once started, each queues a tick every delay (milliseconds) until stopped. */
public final class Timers {
    private final EventQueue events;
    private final Map<String, GTimer> timers = new HashMap<>();
    private ScheduledExecutorService clock;

    public Timers(EventQueue events) {
        this.events = events;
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
        t.start(clock(), events);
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

    private ScheduledExecutorService clock() {
        if (clock == null) {
            clock = Executors.newSingleThreadScheduledExecutor(new ThreadFactory() {
                @Override
                public Thread newThread(Runnable r) {
                    Thread t = new Thread(r, "tvk-timers");
                    t.setDaemon(true);
                    return t;
                }
            });
        }
        return clock;
    }
}
