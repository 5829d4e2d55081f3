import java.io.BufferedInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Random;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import java.util.stream.Stream;
import tvk.protocol.CommandCatalogue;

/**
 * Feeds tvk.jar random and mutated command lines through its standard input,
 * as a program would, and holds it to its promise on the reply pipe: a
 * command the program waits for gets exactly one final line (a result or an
 * error), any other line gets none, and no line stops the back end.
 *
 * The lines start from the sample line of each command in the catalogue of
 * wire commands, which also says which commands answer, and are mutated by a
 * seeded random generator, so a run is repeatable. After each line comes a probe, a query about a
 * window that does not exist, whose error line marks where the answers to
 * the line before it end. Event lines may come at any time and are skipped.
 *
 * Not sent: the commands that wait for time, input or events or that end the
 * back end (marked "waits" and "ends" in the catalogue), and file commands
 * whose name could leave the run's own temporary folder.
 *
 * Usage: java BackendCommandFuzz java-launcher tvk.jar catalogue-file line-count random-seed
 */
public final class BackendCommandFuzz {
    private static final long ANSWER_SECONDS = 30;
    private static final String STANDARD_ERROR = "backend-stderr.txt";
    private static final int RECENT_LINES = 20;
    private static final String END_OF_REPLIES = new String("<end of replies>");
    private static final String[] FILE_COMMANDS = {
        "GBufferedImage.load(", "GBufferedImage.save(", "GImage.create(", "Sound.create("};
    private static final String INTERESTING = "\"\\,() {}-.+e0123456789x#";
    private static final String[] EXTREME_VALUES = {
        "1e309", "-1e309", "NaN", "Infinity", "-0", "1e-320", "2147483647", "2147483648", "-2147483649",
        "99999999999999999999", "100000", "4000", "", "0x", "\"", "\"\"", "true", "{", "\\", "\\x", "\\777"};

    private final Map<String, CommandCatalogue.Entry> catalogue = new HashMap<>();
    private final List<String> seeds = new ArrayList<>();
    private final Random random;
    private final LinkedBlockingQueue<String> replies = new LinkedBlockingQueue<>();
    /** The last lines sent, oldest first, shown with a failure: an earlier line may have set it up. */
    private final ArrayDeque<String> recent = new ArrayDeque<>();
    private Process backend;
    private OutputStream commands;
    private long probes;
    private long sent;
    private long answering;
    private long skipped;
    private long slowestMillis;
    private String slowestLine = "";

    private BackendCommandFuzz(Path catalogueFile, long seed) throws IOException {
        random = new Random(seed);
        for (CommandCatalogue.Entry entry : CommandCatalogue.read(catalogueFile)) {
            catalogue.put(entry.command(), entry);
            seeds.add(entry.sample());
        }
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 5) {
            System.err.println("usage: BackendCommandFuzz java-launcher tvk.jar catalogue-file line-count random-seed");
            System.exit(2);
        }
        Path folder = Files.createTempDirectory("tvk-command-fuzz");
        BackendCommandFuzz fuzz = new BackendCommandFuzz(Path.of(args[2]), Long.parseLong(args[4]));
        String failure;
        String errorEnd = "";
        try {
            failure = fuzz.run(args[0], Path.of(args[1]).toAbsolutePath().toString(), folder, Long.parseLong(args[3]));
        } finally {
            fuzz.stop();
            Path errors = folder.resolve(STANDARD_ERROR);
            if (Files.exists(errors)) {
                String text = Files.readString(errors, StandardCharsets.ISO_8859_1);
                errorEnd = text.substring(Math.max(0, text.length() - 2000));
            }
            removeAll(folder);
        }
        System.out.println("backend command fuzz: " + fuzz.sent + " lines sent (" + fuzz.answering
                + " answering), " + fuzz.skipped + " skipped, random seed " + args[4]
                + "; slowest answer " + fuzz.slowestMillis + " ms, to " + shown(fuzz.slowestLine));
        if (failure != null) {
            System.out.println("FAILED: " + failure);
            System.out.println("The last lines sent:");
            for (String line : fuzz.recent) {
                System.out.println("  " + shown(line));
            }
            System.out.println("The back end's standard error ended with:\n" + errorEnd);
            System.out.println("0 passed, 1 failed");
            System.exit(1);
        }
        System.out.println("1 passed, 0 failed");
    }

    /** The first fault found, or null. */
    private String run(String java, String jar, Path folder, long count) throws Exception {
        start(java, jar, folder);
        for (String line : seeds) {
            String fault = check(line);
            if (fault != null) {
                return fault;
            }
        }
        for (long i = 0; i < count; i++) {
            String fault = check(mutate(seeds.get(random.nextInt(seeds.size()))));
            if (fault != null) {
                return fault;
            }
        }
        commands.close();
        if (!backend.waitFor(ANSWER_SECONDS, TimeUnit.SECONDS)) {
            return "the back end did not end when its input ended";
        }
        if (backend.exitValue() != 0) {
            return "the back end ended with status " + backend.exitValue() + " when its input ended";
        }
        String late = finalLinesLeft();
        return late == null ? null : "a final line came after the last command: " + shown(late);
    }

    private void start(String java, String jar, Path folder) throws IOException {
        // A small heap makes a fuzzed huge window or image fail at once instead of filling the machine.
        ProcessBuilder builder = new ProcessBuilder(java, "-Xmx64m", "-jar", jar, "commandfuzz");
        builder.directory(folder.toFile());
        builder.environment().keySet().removeIf(name -> name.startsWith("TVK_"));
        // The back end's standard error holds the console text; kept to show the end of it on a failure.
        builder.redirectError(folder.resolve(STANDARD_ERROR).toFile());
        backend = builder.start();
        commands = backend.getOutputStream();
        Thread reader = new Thread(() -> readReplies(backend.getInputStream()), "replies");
        reader.setDaemon(true);
        reader.start();
    }

    private void stop() {
        if (backend != null) {
            backend.destroyForcibly();
        }
    }

    /** Lines end at byte 10 alone, as on the wire: a carriage return is part of its line. */
    private void readReplies(InputStream in) {
        try (InputStream bytes = new BufferedInputStream(in)) {
            StringBuilder line = new StringBuilder();
            for (int b = bytes.read(); b >= 0; b = bytes.read()) {
                if (b == '\n') {
                    replies.add(line.toString());
                    line.setLength(0);
                } else {
                    line.append((char) b);   // ISO-8859-1: one byte, one char
                }
            }
        } catch (IOException e) {
            // the pipe broke: the same as its end
        }
        replies.add(END_OF_REPLIES);
    }

    /** Sends the line and a probe, and compares the final lines between them with what the line promises. */
    private String check(String line) throws Exception {
        if (!sendable(line)) {
            skipped++;
            return null;
        }
        CommandCatalogue.Entry command = catalogue.get(commandText(line));
        int expected = command != null && command.answers() ? 1 : 0;
        String probeId = "0xf022" + Long.toHexString(probes++);
        String probeAnswer = "error:No such window: " + probeId;
        try {
            commands.write((line + "\n" + "GWindow.getCanvasWidth(\"" + probeId + "\")\n")
                    .getBytes(StandardCharsets.ISO_8859_1));
            commands.flush();
        } catch (IOException e) {
            return "the back end stopped reading before " + shown(line);
        }
        sent++;
        answering += expected;
        recent.addLast(line);
        if (recent.size() > RECENT_LINES) {
            recent.removeFirst();
        }
        long began = System.nanoTime();
        int finals = 0;
        while (true) {
            String reply = replies.poll(ANSWER_SECONDS, TimeUnit.SECONDS);
            if (reply == null) {
                return "no answer within " + ANSWER_SECONDS + " s after " + shown(line);
            }
            if (reply == END_OF_REPLIES) {
                return "the back end ended after " + shown(line);
            }
            if (reply.equals(probeAnswer)) {
                break;
            }
            if (reply.startsWith("result:") || reply.startsWith("error:")) {
                finals++;
            } else if (!reply.startsWith("event:")) {
                return "a line of no known kind, " + shown(reply) + ", after " + shown(line);
            }
        }
        long millis = (System.nanoTime() - began) / 1_000_000;
        if (millis > slowestMillis) {
            slowestMillis = millis;
            slowestLine = line;
        }
        if (finals != expected) {
            return shown(line) + " got " + finals + " final lines instead of " + expected;
        }
        return null;
    }

    /** Any result or error line still in the pipe after the back end ended, or null. */
    private String finalLinesLeft() throws InterruptedException {
        while (true) {
            String reply = replies.poll(ANSWER_SECONDS, TimeUnit.SECONDS);
            if (reply == null || reply == END_OF_REPLIES) {
                return null;
            }
            if (reply.startsWith("result:") || reply.startsWith("error:")) {
                return reply;
            }
        }
    }

    private boolean sendable(String line) {
        String command = commandText(line);
        if (catalogue.containsKey(command) && !catalogue.get(command).waits().equals("-")) {
            return false;
        }
        for (String fileCommand : FILE_COMMANDS) {
            if (command.equals(fileCommand)) {
                return !line.contains("/") && !line.contains("~") && !line.contains("..");
            }
        }
        return true;
    }

    /** The text the back end finds a command by: up to and including the first "(", or the whole line. */
    private static String commandText(String line) {
        int paren = line.indexOf('(');
        return paren < 0 ? line : line.substring(0, paren + 1);
    }

    // ---- Mutations ----

    private String mutate(String line) {
        String mutated = line;
        int rounds = 1 + random.nextInt(4);
        for (int i = 0; i < rounds; i++) {
            mutated = mutateOnce(mutated);
        }
        return mutated;
    }

    private String mutateOnce(String line) {
        int at = position(line);
        switch (random.nextInt(7)) {
            case 0:  // replace one character
                return line.isEmpty() ? line : line.substring(0, at) + randomChar() + line.substring(at + 1);
            case 1:  // insert one
                return line.substring(0, at) + randomChar() + line.substring(at);
            case 2:  // delete a run
                return line.substring(0, at) + line.substring(Math.min(line.length(), at + 1 + random.nextInt(4)));
            case 3:  // an extreme value in place of an argument
                return replaceArgument(line, EXTREME_VALUES[random.nextInt(EXTREME_VALUES.length)]);
            case 4: {  // the start of this line with the end of another
                String other = seeds.get(random.nextInt(seeds.size()));
                return line.substring(0, at) + other.substring(random.nextInt(other.length()));
            }
            case 5: {  // a part repeated
                int end = Math.min(line.length(), at + 1 + random.nextInt(12));
                return line.substring(0, end) + line.substring(at, end) + line.substring(end);
            }
            default:  // cut short
                return line.substring(0, at);
        }
    }

    /**
     * A place in the line, most often among the arguments: a line whose command
     * text is broken is only an unknown command, while its arguments reach the parser.
     */
    private int position(String line) {
        if (line.isEmpty()) {
            return 0;
        }
        int arguments = line.indexOf('(') + 1;
        if (arguments > 0 && arguments < line.length() && random.nextInt(4) != 0) {
            return arguments + random.nextInt(line.length() - arguments);
        }
        return random.nextInt(line.length());
    }

    private char randomChar() {
        if (random.nextBoolean()) {
            return INTERESTING.charAt(random.nextInt(INTERESTING.length()));
        }
        char c = (char) random.nextInt(256);
        return c == '\n' ? ' ' : c;   // a line break would make two lines
    }

    /** The line with one of its arguments (the text between two of "(", ",", ")") replaced. */
    private String replaceArgument(String line, String value) {
        List<Integer> cuts = new ArrayList<>();
        for (int i = 0; i < line.length(); i++) {
            char c = line.charAt(i);
            if (c == '(' || c == ',' || c == ')') {
                cuts.add(i);
            }
        }
        if (cuts.size() < 2) {
            return line + value;
        }
        int k = random.nextInt(cuts.size() - 1);
        String space = line.charAt(cuts.get(k)) == ',' ? " " : "";
        return line.substring(0, cuts.get(k) + 1) + space + value + line.substring(cuts.get(k + 1));
    }

    // ---- Helpers ----

    /** The line in double quotes, control and non-ASCII bytes as \xNN, so a failure names it exactly. */
    private static String shown(String line) {
        StringBuilder b = new StringBuilder("\"");
        for (char c : line.toCharArray()) {
            if (c < 32 || c > 126 || c == '"' || c == '\\') {
                b.append(String.format("\\x%02x", (int) c));
            } else {
                b.append(c);
            }
        }
        return b.append('"').toString();
    }

    private static void removeAll(Path folder) throws IOException {
        try (Stream<Path> paths = Files.walk(folder)) {
            for (Path p : paths.sorted(Comparator.reverseOrder()).toList()) {
                Files.deleteIfExists(p);
            }
        }
    }
}
