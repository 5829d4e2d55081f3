package tvk;

import static tvk.Dispatcher.Reply.ANSWERS;

import java.util.List;

/**
 * The event requests. Each sends the queued events that its mask selects and
 * then the acknowledgement; the waiting one first waits until there is one.
 * Scripted user input enters the queue only when a request finds nothing.
 */
final class EventCommands extends Dispatcher.Family {
    private static final List<String> MOUSE_KINDS = List.of("pressed", "released", "clicked", "moved", "dragged");

    private static final int NEXT = 0;
    private static final int WAIT = 1;

    /** The window that scripted input goes to: its number, or 0 for the newest open window. */
    private int windowNumber;

    EventCommands(Backend b) {
        super(b);
        onBlocking("GEvent.getNextEvent(", "integer", ANSWERS, NEXT);
        onBlocking("GEvent.waitForEvent(", "integer", ANSWERS, WAIT);
    }

    @Override
    void run(int command, Args a) throws InterruptedException {
        int mask = a.integer(0);
        List<Events.Event> found = b.events.takeMatching(mask);
        if (command == NEXT) {
            if (found.isEmpty() && b.script.hasSteps()) {
                injectStep();
                found = b.events.takeMatching(mask);
            }
        } else {
            while (found.isEmpty()) {
                if (b.script.hasSteps()) {
                    injectStep();
                } else if (b.input.ended()) {
                    // The program has gone; only timers could still answer, and nobody would read it.
                    return;
                } else {
                    // Without a display only timers can still bring something.
                    b.events.await(50);
                }
                found = b.events.takeMatching(mask);
            }
        }
        send(b, found);
    }

    private static void send(Backend b, List<Events.Event> found) {
        for (Events.Event e : found) {
            b.out.event(e.text);
        }
        b.out.ack();
    }

    /** Turns the script's next input step into events. */
    private void injectStep() {
        String[] step = b.script.nextStep();
        if (step == null) {
            return;
        }
        synchronized (b.model) {
            try {
                inject(step[0], step[1].isEmpty() ? new String[0] : step[1].split("\\s+"), step[1]);
            } catch (RuntimeException e) {
                Log.write("script step not understood: " + step[0] + " " + step[1] + " (" + e + ")");
            }
        }
    }

    private void inject(String word, String[] words, String rest) {
        Model m = b.model;
        Window w = windowNumber > 0 ? m.windowNumber(windowNumber) : m.newestWindow();
        switch (word) {
            case "window":
                windowNumber = Integer.parseInt(words[0]);
                return;
            case "closeconsole":
                b.events.add(Events.notice("consoleWindowClosed"));
                return;
            case "action":
                injectAction(b, rest);
                return;
            default:
                break;
        }
        if (w == null) {
            Log.write("script step " + word + " has no window");
            return;
        }
        switch (word) {
            case "click":
                for (String kind : new String[] {"mousePressed", "mouseReleased", "mouseClicked"}) {
                    b.events.add(Events.mouse(kind, w.id, number(words[0]), number(words[1])));
                }
                break;
            case "mouse":
                if (!MOUSE_KINDS.contains(words[0])) {
                    throw new IllegalArgumentException("no mouse event " + words[0]);
                }
                String kind = "mouse" + Character.toUpperCase(words[0].charAt(0)) + words[0].substring(1);
                b.events.add(Events.mouse(kind, w.id, number(words[1]), number(words[2])));
                break;
            case "key":
                int code = Integer.parseInt(words[0]);
                for (String name : new String[] {"keyPressed", "keyTyped", "keyReleased"}) {
                    b.events.add(Events.key(name, w.id, code, code));
                }
                break;
            case "closewindow":
                b.events.add(Events.window("windowClosed", w.id));
                m.closeWindow(w);
                if (m.windows.isEmpty()) {
                    b.events.add(Events.notice("lastWindowClosed"));
                }
                break;
            default:
                Log.write("unknown script step: " + word);
        }
    }

    /** The control created first among those whose label or action command is the text. */
    private static void injectAction(Backend b, String text) {
        for (GObj o : b.model.objects.values()) {
            if (o instanceof Interactors.Interactor) {
                Interactors.Interactor i = (Interactors.Interactor) o;
                if (text.equals(i.label) || text.equals(i.actionCommand)) {
                    b.events.add(Events.action(i.id, i.command()));
                    return;
                }
            }
        }
        Log.write("script action names no control: " + text);
    }

    private static double number(String word) {
        try {
            return Numbers.parse(word);
        } catch (Args.Malformed e) {
            throw new IllegalArgumentException(e.getMessage());
        }
    }
}
