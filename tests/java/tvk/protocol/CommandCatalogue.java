package tvk.protocol;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * The catalogue of wire commands (tests/data/command_catalogue.txt) as the
 * back end's unit tests and its command fuzzer read it: one entry per
 * command, with the reply kind the program reads after it, whether it waits
 * or ends the back end, its shape and a sample line.
 */
public final class CommandCatalogue {
    private CommandCatalogue() {
    }

    /**
     * One command: reply is none, status, real, integer, text, true-test,
     * dimension, rectangle or events; waits is "waits", "ends" or "-"; shape
     * is "GWindow.create(id, number, number, id)"; sample is one line of it.
     */
    public record Entry(String reply, String waits, String shape, String sample) {
        /** The text the back end finds the command by: up to and including the "(". */
        public String command() {
            return shape.substring(0, shape.indexOf('(') + 1);
        }

        /** The forms of the arguments in order, as the schemas name them; none for "()". */
        public List<String> forms() {
            String between = shape.substring(shape.indexOf('(') + 1, shape.length() - 1).trim();
            return between.isEmpty() ? List.of() : Arrays.stream(between.split(",")).map(String::trim).toList();
        }

        /** Whether the program reads a final line (a result or an error) after it. */
        public boolean answers() {
            return !reply.equals("none");
        }
    }

    /** The entries in the file's order; a line that is no entry fails, naming its number. */
    public static List<Entry> read(Path file) throws IOException {
        List<Entry> entries = new ArrayList<>();
        List<String> lines = Files.readAllLines(file, StandardCharsets.ISO_8859_1);
        for (int i = 0; i < lines.size(); i++) {
            String line = lines.get(i);
            if (line.isEmpty() || line.startsWith("#")) {
                continue;
            }
            String[] words = line.split(" +", 3);
            int shapeEnd = words.length == 3 ? words[2].indexOf(')') : -1;
            if (shapeEnd < 0 || words[2].indexOf('(') < 0) {
                throw new IllegalArgumentException(file + ":" + (i + 1) + ": no reply, waits and shape: " + line);
            }
            entries.add(new Entry(words[0], words[1], words[2].substring(0, shapeEnd + 1),
                    words[2].substring(shapeEnd + 1).trim()));
        }
        return entries;
    }
}
