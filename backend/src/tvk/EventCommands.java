package tvk;

import static tvk.Command.Reply.ANSWERS;

import java.util.List;

/**
 * The event requests. Each sends the queued events that its mask selects and
 * then the acknowledgement; the waiting one first waits until there is one.
 * Scripted user input enters the queue only when a request finds nothing.
 */
final class EventCommands {
    private EventCommands() {
    }

    static final List<Command> COMMANDS = List.of(
            Command.waiting("GEvent.getNextEvent(", "integer", ANSWERS, EventCommands::getNextEvent),
            Command.waiting("GEvent.waitForEvent(", "integer", ANSWERS, EventCommands::waitForEvent));

    private static void getNextEvent(Backend b, Args a) {
        int mask = a.integer(0);
        List<GEvent> found = b.events.takeMatching(mask);
        if (found.isEmpty() && b.scriptedInput.hasSteps()) {
            b.scriptedInput.playNextStep();
            found = b.events.takeMatching(mask);
        }
        send(b, found);
    }

    private static void waitForEvent(Backend b, Args a) throws InterruptedException {
        int mask = a.integer(0);
        List<GEvent> found = b.events.takeMatching(mask);
        while (found.isEmpty()) {
            if (b.scriptedInput.hasSteps()) {
                b.scriptedInput.playNextStep();
            } else if (b.input.ended()) {
                // The program has gone; only timers could still answer, and nobody would read it.
                return;
            } else {
                // Without a display only timers can still bring something.
                b.events.await(50);
            }
            found = b.events.takeMatching(mask);
        }
        send(b, found);
    }

    private static void send(Backend b, List<GEvent> found) {
        for (GEvent e : found) {
            b.out.event(e.text());
        }
        b.out.ack();
    }
}
