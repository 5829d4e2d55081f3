package tvk;

import java.util.List;

/**
 * The user of a back end without a display: plays the input steps of the
 * script (see UserScript), one at a time, as the events a user would cause.
 */
final class ScriptedInput {
    private static final List<String> MOUSE_KINDS = List.of("pressed", "released", "clicked", "moved", "dragged");

    private final UserScript script;
    private final Model model;
    private final EventQueue events;
    /** The window that input goes to: its number, or 0 for the newest open window. */
    private int windowNumber;

    ScriptedInput(UserScript script, Model model, EventQueue events) {
        this.script = script;
        this.model = model;
        this.events = events;
    }

    boolean hasSteps() {
        return script.hasSteps();
    }

    /** Queues the events of the next step; a step that cannot be played is logged and skipped. */
    void playNextStep() {
        String[] step = script.nextStep();
        if (step == null) {
            return;
        }
        synchronized (model) {
            try {
                play(step[0], step[1].isEmpty() ? new String[0] : step[1].split("\\s+"), step[1]);
            } catch (RuntimeException e) {
                Log.write("script step not understood: " + step[0] + " " + step[1] + " (" + e + ")");
            }
        }
    }

    private void play(String word, String[] words, String rest) {
        switch (word) {
            case "window" -> windowNumber = Integer.parseInt(words[0]);
            case "closeconsole" -> events.add(GEvent.notice("consoleWindowClosed"));
            case "action" -> action(rest);
            default -> {
                GWindow w = windowNumber > 0 ? model.windowNumber(windowNumber) : model.newestWindow();
                if (w == null) {
                    Log.write("script step " + word + " has no window");
                } else {
                    playInWindow(word, words, w);
                }
            }
        }
    }

    private void playInWindow(String word, String[] words, GWindow w) {
        switch (word) {
            case "click" -> {
                for (String kind : new String[] {"mousePressed", "mouseReleased", "mouseClicked"}) {
                    events.add(GEvent.mouse(kind, w.id, 0, number(words[0]), number(words[1])));
                }
            }
            case "mouse" -> {
                if (!MOUSE_KINDS.contains(words[0])) {
                    throw new IllegalArgumentException("no mouse event " + words[0]);
                }
                String kind = "mouse" + Character.toUpperCase(words[0].charAt(0)) + words[0].substring(1);
                events.add(GEvent.mouse(kind, w.id, 0, number(words[1]), number(words[2])));
            }
            case "key" -> {
                int code = Integer.parseInt(words[0]);
                for (String name : new String[] {"keyPressed", "keyTyped", "keyReleased"}) {
                    events.add(GEvent.key(name, w.id, 0, code, code));
                }
            }
            case "closewindow" -> model.closeByUser(w, events);
            default -> Log.write("unknown script step: " + word);
        }
    }

    /**
     * A click on the control created first among those whose label or action
     * command is the text: a check box is ticked or cleared, as by a real click.
     */
    private void action(String text) {
        for (GObject o : model.objects.values()) {
            if (o instanceof GInteractor i && (text.equals(i.label) || text.equals(i.actionCommand))) {
                events.add(i.click());
                return;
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
