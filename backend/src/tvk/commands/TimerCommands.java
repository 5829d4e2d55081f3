package tvk.commands;

import static tvk.protocol.Command.Reply.ANSWERS;
import static tvk.protocol.Command.Reply.NONE;
import static tvk.protocol.Command.Runs.WAITING;

import java.util.List;
import tvk.protocol.Args;
import tvk.protocol.Command;

/** Timers and pauses. Delays are milliseconds. */
final class TimerCommands {
    private TimerCommands() {
    }

    static final List<Command<Context>> COMMANDS = List.of(
            new Command<Context>("GTimer.pause(", "number", ANSWERS, WAITING) {
                @Override
                public void run(Context b, Args a) throws InterruptedException {
                    pause(b, a.number(0));
                    b.out().result("ok");
                }
            },
            new Command<Context>("GTimer.create(", "id number", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.timers().create(a.id(0), a.number(1));
                }
            },
            new Command<Context>("GTimer.deleteTimer(", "id", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.timers().delete(a.id(0));
                }
            },
            new Command<Context>("GTimer.startTimer(", "id", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.timers().start(a.id(0));
                }
            },
            new Command<Context>("GTimer.stopTimer(", "id", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.timers().stop(a.id(0));
                }
            });

    /**
     * Sleeps for the delay, in short steps so that the end of the command pipe
     * cuts it short. The scripted user acts while the program pauses, one
     * input step each pause, as a user acts while an animation runs: a
     * program that only pauses is closed by the script's "closewindow" too.
     */
    private static void pause(Context b, double delay) throws InterruptedException {
        if (b.scriptedInput().hasSteps()) {
            b.scriptedInput().playNextStep();
        }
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
