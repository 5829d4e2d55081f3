package tvk;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayDeque;
import java.util.Deque;
import java.util.List;

/**
 * Dialog answers and user input for a back end without a display, one per
 * line, taken in order:
 *
 *   answer TEXT       the next dialog's answer, sent as its result text
 *   window N          later input goes to the N-th window created (default: the newest open one)
 *   click X Y         mousePressed, mouseReleased and mouseClicked at (X, Y)
 *   mouse KIND X Y    one mouse event: pressed, released, clicked, moved or dragged
 *   key CODE          keyPressed, keyTyped and keyReleased of the character CODE
 *   action TEXT       a click on the control whose label or action command is TEXT: its actionPerformed
 *                     (and a check box is ticked or cleared)
 *   closewindow       the user closes the window
 *   closeconsole      the user closes the console
 *
 * Blank lines and lines that begin with "#" are skipped. Answers are used by
 * dialogs, the other lines by event requests, each in its own order.
 */
final class UserScript {
    private final Deque<String> answers = new ArrayDeque<>();
    private final Deque<String[]> steps = new ArrayDeque<>();

    static UserScript load(String path) {
        UserScript script = new UserScript();
        if (path == null) {
            return script;
        }
        try {
            List<String> lines = Files.readAllLines(Paths.get(path), StandardCharsets.ISO_8859_1);
            for (String line : lines) {
                script.addLine(line);
            }
        } catch (IOException e) {
            System.err.println("tvk.jar: cannot read the script " + path + ": " + e.getMessage());
        }
        return script;
    }

    void addLine(String line) {
        if (line.endsWith("\r")) {
            line = line.substring(0, line.length() - 1);
        }
        String trimmed = line.trim();
        if (trimmed.isEmpty() || trimmed.startsWith("#")) {
            return;
        }
        if (trimmed.equals("answer") || line.startsWith("answer ")) {
            answers.add(line.length() > 7 ? line.substring(7) : "");
            return;
        }
        int blank = trimmed.indexOf(' ');
        String word = blank < 0 ? trimmed : trimmed.substring(0, blank);
        String rest = blank < 0 ? "" : trimmed.substring(blank + 1).trim();
        steps.add(new String[] {word, rest});
    }

    /** The next dialog answer, or null when the script has none left. */
    synchronized String nextAnswer() {
        return answers.poll();
    }

    /** The next input step as {word, rest of the line}, or null. */
    synchronized String[] nextStep() {
        return steps.poll();
    }

    synchronized boolean hasSteps() {
        return !steps.isEmpty();
    }
}
