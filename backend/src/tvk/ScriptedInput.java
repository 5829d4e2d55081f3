package tvk;

import java.util.List;
import java.util.function.Consumer;

/**
 * The user of a back end without a display: plays the input steps of the
 * script (see UserScript), one at a time, as the events a user would cause.
 */
final class ScriptedInput {
    private static final List<String> MOUSE_KINDS = List.of("pressed", "released", "clicked", "moved", "dragged");
    /** How the steps with numbers are written, for the line that skips one. */
    private static final String CLICK = "click X Y";
    private static final String MOUSE = "mouse pressed|released|clicked|moved|dragged X Y";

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

    /**
     * Queues the events of the next step. A step whose words cannot be played
     * (a number that is not finite, a word that is no number, a missing one)
     * is skipped with one line naming its line in the script, as if it were
     * not there: the step after it is played instead. A step that finds no
     * window or control to act on is logged and counts as played.
     */
    void playNextStep() {
        UserScript.Step step;
        while ((step = script.nextStep()) != null) {
            synchronized (model) {
                try {
                    play(step.word(), step.rest().isEmpty() ? new String[0] : step.rest().split("\\s+"), step.rest());
                    return;
                } catch (Unplayable e) {
                    script.skip(step, e.getMessage());
                } catch (RuntimeException e) {
                    Log.write("script step not played: " + step.text() + " (" + e + ")");
                    return;
                }
            }
        }
    }

    private void play(String word, String[] words, String rest) throws Unplayable {
        switch (word) {
            case "window" -> windowNumber = wholeNumber(words, 0, "window N");
            case "closeconsole" -> events.add(GEvent.notice("consoleWindowClosed"));
            case "action" -> action(rest);
            case "click" -> {
                double x = finiteNumber(words, 0, CLICK);
                double y = finiteNumber(words, 1, CLICK);
                inWindow(word, w -> {
                    for (String kind : new String[] {"mousePressed", "mouseReleased", "mouseClicked"}) {
                        events.add(GEvent.mouse(kind, w.id, 0, x, y));
                    }
                });
            }
            case "mouse" -> {
                if (words.length == 0 || !MOUSE_KINDS.contains(words[0])) {
                    throw writtenAs(MOUSE);
                }
                String kind = "mouse" + Character.toUpperCase(words[0].charAt(0)) + words[0].substring(1);
                double x = finiteNumber(words, 1, MOUSE);
                double y = finiteNumber(words, 2, MOUSE);
                inWindow(word, w -> events.add(GEvent.mouse(kind, w.id, 0, x, y)));
            }
            case "key" -> {
                int code = wholeNumber(words, 0, "key CODE");
                inWindow(word, w -> {
                    for (String name : new String[] {"keyPressed", "keyTyped", "keyReleased"}) {
                        events.add(GEvent.key(name, w.id, 0, code, code));
                    }
                });
            }
            case "closewindow" -> inWindow(word, w -> model.closeByUser(w, events));
            default -> throw new Unplayable(word + " is not a script step");
        }
    }

    /** Gives the input to the window chosen by the last "window" step, or the newest open one. */
    private void inWindow(String word, Consumer<GWindow> input) {
        GWindow w = windowNumber > 0 ? model.windowNumber(windowNumber) : model.newestWindow();
        if (w == null) {
            Log.write("script step " + word + " has no window");
        } else {
            input.accept(w);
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

    /**
     * The i-th word as a finite number. Infinities and NaN would reach the
     * program as coordinates it cannot read, so they are refused here.
     */
    private static double finiteNumber(String[] words, int i, String form) throws Unplayable {
        if (i >= words.length) {
            throw writtenAs(form);
        }
        double value;
        try {
            value = Numbers.parse(words[i]);
        } catch (Args.Malformed e) {
            throw new Unplayable(words[i] + " is not a number");
        }
        if (!Double.isFinite(value)) {
            throw new Unplayable(words[i] + " is not a finite number");
        }
        return value;
    }

    private static int wholeNumber(String[] words, int i, String form) throws Unplayable {
        if (i >= words.length) {
            throw writtenAs(form);
        }
        try {
            return Integer.parseInt(words[i]);
        } catch (NumberFormatException e) {
            throw new Unplayable(words[i] + " is not a whole number");
        }
    }

    private static Unplayable writtenAs(String form) {
        return new Unplayable("the step is written " + form);
    }

    /** A step whose words do not make a step that can be played; the message says why. */
    private static final class Unplayable extends Exception {
        private static final long serialVersionUID = 1L;

        Unplayable(String why) {
            super(why);
        }
    }
}
