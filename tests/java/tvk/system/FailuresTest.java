package tvk.system;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/**
 * Commands the back end could not carry out: the user is told once per
 * cause (out of memory, no thread, each fault of its own), in a line that
 * names the first command it cost and what to do, and every failure counts
 * as output lost.
 */
class FailuresTest {
    private static final String NO_THREAD =
            "unable to create native thread: possibly out of memory or process/resource limits reached";

    private final List<String> told = new ArrayList<>();
    private final Failures failures = new Failures(told::add);

    @Test
    void eachCauseIsToldOnceWithTheFirstCommandItCost() {
        assertFalse(failures.any());
        failures.failed("GBufferedImage.create(\"0x1\", 0, 0, 2048, 2048, 0)", new OutOfMemoryError("Java heap space"));
        failures.failed("GBufferedImage.create(\"0x2\", 0, 0, 2048, 2048, 0)", new OutOfMemoryError("Java heap space"));
        failures.failed("GTimer.startTimer(\"0x3\")", new OutOfMemoryError(NO_THREAD));
        failures.failed("Sound.play(\"0x4\")", new OutOfMemoryError(NO_THREAD));
        failures.failed("GObject.setSize(\"0x5\", 1, 2)", new IllegalStateException("broken"));
        failures.failed("GObject.setSize(\"0x5\", 1, 2)", new IllegalStateException("broken"));
        assertTrue(failures.any());
        assertEquals(3, told.size(), String.join("\n", told));

        long megabytes = Runtime.getRuntime().maxMemory() >> 20;
        assertEquals("tvk.jar: out of memory (the back end may use about " + megabytes + " MB): "
                + "GBufferedImage.create(\"0x1\", 0, 0, 2048, 2048, 0) was not carried out, nor will be later commands"
                + " that need more; give the back end more memory, for example by starting the program with"
                + " _JAVA_OPTIONS=-Xmx" + Failures.moreMegabytes(megabytes) + "m", told.get(0));
        assertEquals("tvk.jar: the system gives the back end no more threads (" + NO_THREAD + "): "
                + "GTimer.startTimer(\"0x3\") was not carried out, nor will be later commands that need a thread"
                + " (a timer started, a sound played); end other programs, or raise the limit on processes"
                + " (ulimit -u)", told.get(1));
        assertEquals("tvk.jar: GObject.setSize(\"0x5\", 1, 2) was not carried out: the back end failed"
                + " (java.lang.IllegalStateException: broken); the windows and pictures may miss what it should"
                + " have done", told.get(2));
    }

    /** A line there was no memory to tell leaves its cause untold: the next failure of the cause is told. */
    @Test
    void aCauseNotToldForWantOfMemoryIsToldAtItsNextFailure() {
        List<String> tries = new ArrayList<>();
        Failures shortOfMemory = new Failures(line -> {
            tries.add(line);
            if (tries.size() == 1) {
                throw new OutOfMemoryError("Java heap space");
            }
        });
        shortOfMemory.failed("GTextArea.setText(\"0x1\", \"a\")", new OutOfMemoryError("Java heap space"));
        shortOfMemory.failed("GTextArea.setText(\"0x2\", \"b\")", new OutOfMemoryError("Java heap space"));
        shortOfMemory.failed("GTextArea.setText(\"0x3\", \"c\")", new OutOfMemoryError("Java heap space"));
        assertTrue(shortOfMemory.any());
        assertEquals(2, tries.size(), String.join("\n", tries));
        assertTrue(tries.get(1).contains("): GTextArea.setText(\"0x2\", \"b\") was not carried out"), tries.get(1));
    }

    /** The heap the JVM counts for an -Xmx (a little less than it), and the -Xmx suggested then: never the same one. */
    @ParameterizedTest
    @CsvSource({"30, 256", "247, 512", "256, 512", "989, 2048", "5825, 16384"})
    void theHeapSuggestedIsAtLeastTwiceTheOneThereIs(long megabytes, long suggested) {
        assertEquals(suggested, Failures.moreMegabytes(megabytes));
    }

    @Test
    void aLongCommandLineIsShownCut() {
        String text = "x".repeat(1 << 20);
        failures.failed("GTextArea.setText(\"0x1\", \"" + text + "\")", new OutOfMemoryError("Java heap space"));
        String shown = "GTextArea.setText(\"0x1\", \"" + "x".repeat(Failures.SHOWN_CHARS - 26) + "...";
        assertTrue(told.get(0).contains("MB): " + shown + " was not carried out"), told.get(0));
    }
}
