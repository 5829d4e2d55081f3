package tvk;

import java.util.HashMap;
import java.util.Map;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.ScheduledFuture;
import java.util.concurrent.TimeUnit;

/** Back-end timers: once started, each ticks every delay (milliseconds) until stopped. */
final class Timers {
    private final Events events;
    private final Map<String, Double> delays = new HashMap<>();
    private final Map<String, ScheduledFuture<?>> running = new HashMap<>();
    /** The current run of each started timer; a tick of an earlier run is dropped. */
    private final Map<String, Object> runs = new HashMap<>();
    private ScheduledExecutorService clock;

    Timers(Events events) {
        this.events = events;
    }

    synchronized void create(String id, double delay) {
        stop(id);
        delays.put(id, delay);
    }

    synchronized void start(String id) {
        Double delay = delays.get(id);
        if (delay == null) {
            Log.write("no timer " + id);
            return;
        }
        stop(id);
        // A delay below a millisecond (or not a number) ticks every millisecond.
        long period = delay >= 1 ? (long) Math.min(delay, 1e12) : 1;
        Object run = new Object();
        runs.put(id, run);
        running.put(id, clock().scheduleAtFixedRate(() -> tick(id, run), period, period, TimeUnit.MILLISECONDS));
    }

    /** Queues a tick unless the timer was stopped (or restarted) meanwhile: no tick follows a stop. */
    private synchronized void tick(String id, Object run) {
        if (runs.get(id) == run) {
            events.add(Events.tick(id));
        }
    }

    synchronized void stop(String id) {
        runs.remove(id);
        ScheduledFuture<?> f = running.remove(id);
        if (f != null) {
            f.cancel(false);
        }
    }

    synchronized void delete(String id) {
        stop(id);
        delays.remove(id);
    }

    synchronized boolean anyRunning() {
        return !running.isEmpty();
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
