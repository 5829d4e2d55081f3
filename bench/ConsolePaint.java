import java.awt.Rectangle;
import java.awt.Robot;
import java.awt.image.BufferedImage;
import java.io.BufferedReader;
import java.io.File;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * How long a console window takes to show its text after a burst of lines:
 * a back end on the display is sent that many print and println commands
 * at once, then a pause (as a program that prints and then waits), and the
 * screen is read over and over until the window shows what it finally
 * shows. The time is from the moment the last line has gone into the
 * back end's command pipe to the first reading that shows the final
 * picture. Needs a display with a window manager, xdotool and xwininfo.
 *
 * Usage: java ConsolePaint.java TVK_JAR LINES RUNS
 * Prints one time in milliseconds per run.
 */
public final class ConsolePaint {
    private static final String PROGRAM = "consolepaint";
    /** Pixels at the bottom of the window's content that hold at least its input line. */
    private static final int INPUT_LINE_ROOM = 40;
    /** How long the screen is read after the burst: far beyond any paint worth the name. */
    private static final long WATCH_NANOS = 3_000_000_000L;

    public static void main(String[] args) throws Exception {
        String jar = args[0];
        int lines = Integer.parseInt(args[1]);
        int runs = Integer.parseInt(args[2]);
        byte[] burst = burst(lines);
        Robot robot = new Robot();
        for (int run = 0; run < runs; run++) {
            System.out.println(timeOneRun(jar, burst, robot));
        }
    }

    private static byte[] burst(int lines) {
        StringBuilder b = new StringBuilder();
        for (int i = 1; i <= lines; i++) {
            b.append("QVRConsole.print(\"line ").append(i).append("\",false)\nQVRConsole.println()\n");
        }
        b.append("GTimer.pause(").append(WATCH_NANOS / 1_000_000 + 2000).append(")\n");
        return b.toString().getBytes(StandardCharsets.ISO_8859_1);
    }

    private static long timeOneRun(String jar, byte[] burst, Robot robot) throws Exception {
        Process backend = new ProcessBuilder(backendCommand(jar)).redirectError(ProcessBuilder.Redirect.DISCARD)
                .start();
        try {
            OutputStream commands = backend.getOutputStream();
            BufferedReader replies = new BufferedReader(new InputStreamReader(backend.getInputStream(),
                    StandardCharsets.ISO_8859_1));
            commands.write("QVRConsole.print(\"ready\",false)\nQVRConsole.println()\nGTimer.pause(1)\n"
                    .getBytes(StandardCharsets.ISO_8859_1));
            commands.flush();
            replies.readLine();
            Rectangle area = areaOf(windowTitled(PROGRAM + " - console"));
            // The text, without the input line below it, whose caret blinks.
            area.height -= INPUT_LINE_ROOM;
            // The window has shown its first line: its text is painted from now on.
            waitUntilSettled(robot, area);
            commands.write(burst);
            commands.flush();
            long sent = System.nanoTime();
            List<long[]> readings = new ArrayList<>();
            while (System.nanoTime() - sent < WATCH_NANOS) {
                long hash = picture(robot, area);
                readings.add(new long[] {System.nanoTime(), hash});
                Thread.sleep(2);    // leaves the processor to the back end now and then
            }
            long last = readings.get(readings.size() - 1)[1];
            for (long[] reading : readings) {
                if (reading[1] == last) {
                    return (reading[0] - sent) / 1_000_000;
                }
            }
            return -1;
        } finally {
            backend.destroy();
            backend.waitFor();
        }
    }

    /**
     * The back end as a program's launcher starts it on a display: the quick
     * start options, the class-data archive beside the jar, and the window
     * toolkit's package opened.
     */
    private static List<String> backendCommand(String jar) {
        List<String> words = new ArrayList<>(List.of("java", "-XX:TieredStopAtLevel=1", "-XX:CICompilerCount=1",
                "-XX:+UseSerialGC", "--add-opens=java.desktop/sun.awt.X11=ALL-UNNAMED"));
        File archive = new File(new File(jar).getAbsoluteFile().getParentFile(), "tvk.jsa");
        if (archive.isFile()) {
            words.addAll(List.of("-XX:SharedArchiveFile=" + archive, "-Xshare:auto", "-Xlog:cds*=off"));
        }
        words.addAll(List.of("-jar", jar, PROGRAM));
        return words;
    }

    private static long picture(Robot robot, Rectangle area) {
        BufferedImage image = robot.createScreenCapture(area);
        int[] pixels = image.getRGB(0, 0, area.width, area.height, null, 0, area.width);
        return Arrays.hashCode(pixels);
    }

    /** Until two readings a tenth of a second apart agree. */
    private static void waitUntilSettled(Robot robot, Rectangle area) throws InterruptedException {
        long before = picture(robot, area);
        for (int i = 0; i < 100; i++) {
            Thread.sleep(100);
            long now = picture(robot, area);
            if (now == before) {
                return;
            }
            before = now;
        }
    }

    private static String windowTitled(String title) throws IOException, InterruptedException {
        for (int attempt = 0; attempt < 300; attempt++) {
            String found = run("xdotool", "search", "--onlyvisible", "--name", "^" + title + "$").trim();
            if (!found.isEmpty()) {
                return found.split("\n")[0];
            }
            Thread.sleep(100);
        }
        throw new IllegalStateException("no window titled " + title);
    }

    private static Rectangle areaOf(String window) throws IOException, InterruptedException {
        Rectangle area = new Rectangle();
        for (String line : run("xwininfo", "-id", window).split("\n")) {
            String[] parts = line.trim().split(":\\s*");
            if (parts.length != 2) {
                continue;
            }
            switch (parts[0]) {
                case "Absolute upper-left X" -> area.x = Integer.parseInt(parts[1].trim());
                case "Absolute upper-left Y" -> area.y = Integer.parseInt(parts[1].trim());
                case "Width" -> area.width = Integer.parseInt(parts[1].trim());
                case "Height" -> area.height = Integer.parseInt(parts[1].trim());
                default -> {
                }
            }
        }
        return area;
    }

    private static String run(String... command) throws IOException, InterruptedException {
        Process p = new ProcessBuilder(command).redirectError(ProcessBuilder.Redirect.DISCARD).start();
        String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        p.waitFor();
        return out;
    }
}
