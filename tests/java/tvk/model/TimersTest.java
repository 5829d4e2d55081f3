package tvk.model;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import java.util.concurrent.ThreadFactory;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.jupiter.api.Test;
import tvk.protocol.EventLine;

/**
 * A timer whose clock thread the system refuses: the refusal reaches the
 * command that started it, and the timer is not running, so a wait for its
 * ticks is one that nothing can end. A later start, once a thread is to be
 * had, ticks as any timer does.
 */
class TimersTest {
    /** The timer class's bit, as a program's mask names it. */
    private static final int TIMER_MASK = 0x040;

    /** Refuses the first threads asked for, as the JVM does when the system gives it none; then makes daemons. */
    private static final class RefusingThreads implements ThreadFactory {
        private final AtomicInteger refusalsLeft;

        RefusingThreads(int refusals) {
            refusalsLeft = new AtomicInteger(refusals);
        }

        @Override
        public Thread newThread(Runnable r) {
            if (refusalsLeft.getAndDecrement() > 0) {
                throw new OutOfMemoryError("unable to create native thread: possibly out of memory or process/resource"
                        + " limits reached");
            }
            Thread t = new Thread(r, "test-timers");
            t.setDaemon(true);
            return t;
        }
    }

    private final EventQueue events = new EventQueue();

    private List<EventLine> ticksWithin(long millis) throws InterruptedException {
        long end = System.currentTimeMillis() + millis;
        List<EventLine> ticks = events.takeMatching(TIMER_MASK);
        while (ticks.isEmpty() && System.currentTimeMillis() < end) {
            events.await(50);
            ticks = events.takeMatching(TIMER_MASK);
        }
        return ticks;
    }

    @Test
    void aTimerWhoseThreadIsRefusedIsNotRunningAndTicksOnceStartedAgain() throws InterruptedException {
        Timers timers = new Timers(events, new RefusingThreads(1));
        timers.create("0x1", 5);
        OutOfMemoryError refused = assertThrows(OutOfMemoryError.class, () -> timers.start("0x1"));
        assertTrue(refused.getMessage().contains("native thread"));
        assertFalse(timers.running(), "a timer that cannot tick counts as running");
        assertTrue(ticksWithin(100).isEmpty());

        timers.start("0x1");
        assertTrue(timers.running());
        List<EventLine> ticks = ticksWithin(10_000);
        assertFalse(ticks.isEmpty(), "no tick after the second start");
        assertEquals("0x1", ticks.get(0).timerId());
        timers.stop("0x1");
        assertFalse(timers.running());
    }
}
