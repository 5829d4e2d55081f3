package tvk;

import java.util.concurrent.ScheduledFuture;

/** A timer's peer: its delay in milliseconds and, while it runs, its schedule. */
final class GTimer {
    final String id;
    final double delay;
    /** Marks the current run; a tick of an earlier run (or of none) is dropped. Null while stopped. */
    Object run;
    ScheduledFuture<?> schedule;

    GTimer(String id, double delay) {
        this.id = id;
        this.delay = delay;
    }
}
