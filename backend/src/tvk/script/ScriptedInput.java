package tvk.script;

import java.util.List;
import java.util.Map;
import tvk.model.EventQueue;
import tvk.model.GInteractor;
import tvk.model.GWindow;
import tvk.model.Model;
import tvk.protocol.Args;
import tvk.protocol.EventLine;
import tvk.protocol.EventType;
import tvk.protocol.Numbers;
import tvk.system.Log;

/**
 * The user of a back end without a display: plays the input steps of the
 * script (see UserScript), one at a time, as the events a user would cause.
 */
public final class ScriptedInput {
    /** The mouse event of each word of a "mouse" step. */
    private static final Map<String, EventType> MOUSE_KINDS = Map.of("pressed", EventType.MOUSE_PRESSED,
            "released", EventType.MOUSE_RELEASED, "clicked", EventType.MOUSE_CLICKED, "moved", EventType.MOUSE_MOVED,
            "dragged", EventType.MOUSE_DRAGGED);
    /** The events of a click, and of a key struck, in the order a user causes them. */
    private static final List<EventType> CLICK_EVENTS = List.of(EventType.MOUSE_PRESSED, EventType.MOUSE_RELEASED,
            EventType.MOUSE_CLICKED);
    private static final List<EventType> KEY_EVENTS = List.of(EventType.KEY_PRESSED, EventType.KEY_TYPED,
            EventType.KEY_RELEASED);
    /** How the steps with numbers are written, for the line that skips one. */
    private static final String CLICK = "click X Y";
    private static final String MOUSE = "mouse pressed|released|clicked|moved|dragged X Y";

    private final UserScript script;
    private final Model model;
    private final EventQueue events;
    /** The window that input goes to: its number, or 0 for the newest open window. */
    private int windowNumber;

    public ScriptedInput(UserScript script, Model model, EventQueue events) {
        this.script = script;
        this.model = model;
        this.events = events;
    }

    public boolean hasSteps() {
        return script.hasSteps();
    }

    /**
     * Queues the events of the next step. A step whose words cannot be played
     * (a number that is not finite, a word that is no number, a missing one)
     * is skipped with one line naming its line in the script, as if it were
     * not there: the step after it is played instead. A step that finds no
     * window or control to act on is logged and counts as played.
     */
    public void playNextStep() {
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
            case "closeconsole" -> events.add(EventLine.notice(EventLine.Notice.CONSOLE_WINDOW_CLOSED));
            case "action" -> action(rest);
            case "click" -> {
                double x = finiteNumber(words, 0, CLICK);
                double y = finiteNumber(words, 1, CLICK);
                GWindow w = inputWindow(word);
                if (w != null) {
                    for (EventType type : CLICK_EVENTS) {
                        events.add(EventLine.mouse(type, w.id(), 0, x, y));
                    }
                }
            }
            case "mouse" -> {
                EventType type = words.length == 0 ? null : MOUSE_KINDS.get(words[0]);
                if (type == null) {
                    throw writtenAs(MOUSE);
                }
                double x = finiteNumber(words, 1, MOUSE);
                double y = finiteNumber(words, 2, MOUSE);
                GWindow w = inputWindow(word);
                if (w != null) {
                    events.add(EventLine.mouse(type, w.id(), 0, x, y));
                }
            }
            case "key" -> {
                int code = wholeNumber(words, 0, "key CODE");
                GWindow w = inputWindow(word);
                if (w != null) {
                    for (EventType type : KEY_EVENTS) {
                        events.add(EventLine.key(type, w.id(), 0, code, code));
                    }
                }
            }
            case "closewindow" -> {
                GWindow w = inputWindow(word);
                if (w != null) {
                    model.closeByUser(w, events);
                }
            }
            default -> throw new Unplayable(word + " is not a script step");
        }
    }

    /** The window chosen by the last "window" step, or the newest open one, that takes the input; null (logged) when none. */
    private GWindow inputWindow(String word) {
        GWindow w = windowNumber > 0 ? model.windowNumber(windowNumber) : model.newestWindow();
        if (w == null) {
            Log.write("script step " + word + " has no window");
        }
        return w;
    }

    /**
     * A click on the control created first among those whose label or action
     * command is the text: a check box is ticked or cleared, as by a real click.
     */
    private void action(String text) {
        GInteractor control = model.controlNamed(text);
        if (control == null) {
            Log.write("script action names no control: " + text);
        } else {
            events.add(control.click());
        }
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
