package tvk.model;

import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.ScheduledFuture;
import java.util.concurrent.TimeUnit;
import tvk.protocol.EventLine;

/** A timer's peer: its delay in milliseconds and, while it runs, its schedule. */
final class GTimer {
    private final String id;
    private final double delay;
    /** Guarded by this: marks the current run; a tick of an earlier run (or of none) is dropped. Null while stopped. */
    private Object run;
    private ScheduledFuture<?> schedule;

    GTimer(String id, double delay) {
        this.id = id;
        this.delay = delay;
    }

    /** Queues a tick every delay on the clock, from one delay on; a running timer starts again. */
    synchronized void start(ScheduledExecutorService clock, EventQueue events) {
        stop();
        // A delay below a millisecond (or not a number) ticks every millisecond.
        long period = delay >= 1 ? (long) Math.min(delay, 1e12) : 1;
        Object thisRun = new Object();
        Runnable tick = new Runnable() {
            @Override
            public void run() {
                tick(thisRun, events);
            }
        };
        schedule = clock.scheduleAtFixedRate(tick, period, period, TimeUnit.MILLISECONDS);
        // Running only once scheduled: a schedule that failed leaves the timer stopped.
        run = thisRun;
    }

    /** Queues a tick unless the timer was stopped (or restarted) meanwhile: no tick follows a stop. */
    private synchronized void tick(Object ofRun, EventQueue events) {
        if (run == ofRun) {
            events.add(EventLine.tick(id));
        }
    }

    /** True while started: its ticks may still come. */
    synchronized boolean running() {
        return run != null;
    }

    synchronized void stop() {
        run = null;
        if (schedule != null) {
            schedule.cancel(false);
            schedule = null;
        }
    }
}
