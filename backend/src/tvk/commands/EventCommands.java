package tvk.commands;

import static tvk.protocol.Command.Reply.EVENTS;
import static tvk.protocol.Command.Runs.WAITING;

import java.util.List;
import tvk.model.GWindow;
import tvk.protocol.Args;
import tvk.protocol.Command;
import tvk.protocol.EventClass;
import tvk.protocol.EventLine;

/**
 * The event requests. Each sends the queued events that its mask selects and
 * then the acknowledgement; the waiting one first waits until there is one.
 * Scripted user input enters the queue only when a request finds nothing.
 */
final class EventCommands {
    private EventCommands() {
    }

    static final List<Command<Context>> COMMANDS = List.of(
            new Command<Context>("GEvent.getNextEvent(", "integer", EVENTS, WAITING) {
                @Override
                public void run(Context b, Args a) {
                    getNextEvent(b, a);
                }
            },
            new Command<Context>("GEvent.waitForEvent(", "integer", EVENTS, WAITING) {
                @Override
                public void run(Context b, Args a) throws InterruptedException {
                    waitForEvent(b, a);
                }
            });

    private static void getNextEvent(Context b, Args a) {
        int mask = a.integer(0);
        b.screen().waitsForEvents();
        List<EventLine> found = b.events().takeMatching(mask);
        if (found.isEmpty() && b.scriptedInput().hasSteps()) {
            b.scriptedInput().playNextStep();
            found = b.events().takeMatching(mask);
        }
        send(b, found);
    }

    private static void waitForEvent(Context b, Args a) throws InterruptedException {
        int mask = a.integer(0);
        b.screen().waitsForEvents();
        List<EventLine> found = b.events().takeMatching(mask);
        while (found.isEmpty()) {
            if (b.scriptedInput().hasSteps()) {
                b.scriptedInput().playNextStep();
            } else if (b.input().ended()) {
                // The program has gone; only timers could still answer, and nobody would read it.
                return;
            } else if (nothingCanCome(b, mask)) {
                found = b.events().takeMatching(mask);
                break;
            } else {
                b.events().await(50);
            }
            found = b.events().takeMatching(mask);
        }
        send(b, found);
    }

    /**
     * True, after saying so on standard error and closing every window as a user
     * would (so the program hears the last window closed and ends), when no event
     * the mask takes can ever come: no user input, no script step left and no
     * timer ticking for a mask that takes ticks. The program cannot start a
     * timer while it waits.
     *
     * The user's closing of a window queues its events under the model lock,
     * and the wait may have woken on the first of them: the queue is looked at
     * again under that lock, so the last window closed by the user is heard
     * as the end it is, not taken for a wait that nothing can answer.
     */
    private static boolean nothingCanCome(Context b, int mask) {
        String why;
        synchronized (b.model()) {
            if (b.events().holdsMatching(mask)) {
                return false;
            }
            why = b.screen().whyNoUserInput(b.model());
            if (why == null || b.scriptedInput().hasSteps() || (EventClass.TIMER_CLASS.in(mask) && b.timers().running())) {
                return false;
            }
            b.console().flush();
            System.err.println("tvk.jar: the program waits for an event, but none can come (" + why
                    + ", no script step left, no timer ticking for this wait); its windows are closed as a user would");
            List<GWindow> open = b.model().openWindows();
            for (GWindow w : open) {
                b.model().closeByUser(w, b.events());
            }
            if (open.isEmpty()) {
                b.events().add(EventLine.notice(EventLine.Notice.LAST_WINDOW_CLOSED));
            }
        }
        return true;
    }

    private static void send(Context b, List<EventLine> found) {
        for (EventLine e : found) {
            b.out().event(e.text());
        }
        b.out().ack();
    }
}
