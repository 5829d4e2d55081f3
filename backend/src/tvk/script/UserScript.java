package tvk.script;

import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.AccessDeniedException;
import java.nio.file.FileSystemException;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.attribute.BasicFileAttributes;
import java.util.ArrayDeque;
import java.util.Deque;
import java.util.List;
import tvk.system.RegularFiles;
import tvk.system.Settings;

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
 * dialogs, the other lines by event requests and pauses, each in its own order.
 *
 * The script is read whole at start, and only from a regular file of at most
 * MAX_BYTES: a device such as /dev/zero never ends, and opening a named pipe
 * waits for a writer, so either would hold the back end before it reads a
 * single command. Anything else is said in one line on standard error and the
 * program runs without a script.
 */
public final class UserScript {
    /** Far more steps than a test plays; a larger file is taken for a mistake and not read. */
    static final int MAX_BYTES = 1 << 20;

    /** One input step: its first word, the rest of its line, and where it stands in the script. */
    record Step(String word, String rest, int line, String text) {
    }

    /** Why the script is not read, said once. */
    private static final class NotReadable extends Exception {
        private static final long serialVersionUID = 1L;

        NotReadable(String why) {
            super(why);
        }
    }

    /** The file the steps come from, as the setting names it; null without a script. */
    private final String path;
    private final Deque<String> answers = new ArrayDeque<>();
    private final Deque<Step> steps = new ArrayDeque<>();

    private UserScript(String path) {
        this.path = path;
    }

    public static UserScript load(String path) {
        if (path == null) {
            return new UserScript(null);
        }
        String text;
        try {
            text = new String(readRegularFile(path), StandardCharsets.ISO_8859_1);
        } catch (NotReadable e) {
            System.err.println(notReadMessage(path, e.getMessage()));
            return new UserScript(null);
        }
        UserScript script = new UserScript(path);
        // Lines end at "\n", "\r\n" or a lone "\r".
        List<String> lines = text.lines().toList();
        for (int i = 0; i < lines.size(); i++) {
            script.addLine(lines.get(i), i + 1);
        }
        return script;
    }

    /** The bytes of the file, which is checked to be a regular file of a script's size before it is opened. */
    private static byte[] readRegularFile(String name) throws NotReadable {
        try {
            Path file = Paths.get(name);
            BasicFileAttributes attributes = Files.readAttributes(file, BasicFileAttributes.class);
            String notRegular = RegularFiles.whyNot(file, attributes);
            if (notRegular != null) {
                throw new NotReadable(notRegular);
            }
            if (attributes.size() > MAX_BYTES) {
                throw tooLarge(attributes.size());
            }
            try (InputStream in = Files.newInputStream(file)) {
                // Bounded again, for a file that grows after it was looked at.
                byte[] bytes = in.readNBytes(MAX_BYTES + 1);
                if (bytes.length > MAX_BYTES) {
                    throw tooLarge(bytes.length);
                }
                return bytes;
            }
        } catch (NoSuchFileException e) {
            throw new NotReadable("there is no such file");
        } catch (AccessDeniedException e) {
            throw new NotReadable("permission denied");
        } catch (FileSystemException e) {
            throw new NotReadable(e.getReason() != null ? e.getReason() : e.toString());
        } catch (IOException | InvalidPathException e) {
            throw new NotReadable(e.getMessage() != null ? e.getMessage() : e.toString());
        }
    }

    private static NotReadable tooLarge(long size) {
        return new NotReadable("it holds " + size + " bytes, more than the " + MAX_BYTES + " a script may hold");
    }

    /** A line of the script; its number counts every line, blank or not, as an editor shows them. */
    private void addLine(String line, int number) {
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
        steps.add(new Step(word, rest, number, trimmed));
    }

    /** The next dialog answer, or null when the script has none left. */
    public synchronized String nextAnswer() {
        return answers.poll();
    }

    /** The next input step, or null. */
    synchronized Step nextStep() {
        return steps.poll();
    }

    synchronized boolean hasSteps() {
        return !steps.isEmpty();
    }

    /** Says on standard error that a step cannot be played, naming its line, so the user can mend it. */
    void skip(Step step, String why) {
        System.err.println("tvk.jar: script " + path + ", line " + step.line() + ": " + why + "; the step \""
                + step.text() + "\" is skipped");
    }

    private static String notReadMessage(String path, String why) {
        return "tvk.jar: " + Settings.SCRIPT + "=" + path + " is not read (" + why
                + "); the program runs without a script";
    }
}
