package tvk.commands;

import static tvk.protocol.Command.Reply.ANSWERS;
import static tvk.protocol.Command.Reply.NONE;

import java.util.List;
import tvk.protocol.Command;

/** Timers and pauses. Delays are milliseconds. */
final class TimerCommands {
    private TimerCommands() {
    }

    static final List<Command<Context>> COMMANDS = List.of(
            Command.waiting("GTimer.pause(", "number", ANSWERS, (b, a) -> {
                pause(b, a.number(0));
                b.out().result("ok");
            }),
            new Command<>("GTimer.create(", "id number", NONE, (b, a) -> b.timers().create(a.id(0), a.number(1))),
            new Command<>("GTimer.deleteTimer(", "id", NONE, (b, a) -> b.timers().delete(a.id(0))),
            new Command<>("GTimer.startTimer(", "id", NONE, (b, a) -> b.timers().start(a.id(0))),
            new Command<>("GTimer.stopTimer(", "id", NONE, (b, a) -> b.timers().stop(a.id(0))));

    /** Sleeps for the delay, in short steps so that the end of the command pipe cuts it short. */
    private static void pause(Context b, double delay) throws InterruptedException {
        if (!(delay > 0)) {
            return;
        }
        long end = System.nanoTime() + (long) Math.min(delay * 1e6, 1e18);
        long left;
        while ((left = end - System.nanoTime()) > 0 && !b.input().ended()) {
            Thread.sleep(Math.min(50, Math.max(1, left / 1_000_000)));
        }
    }
}
