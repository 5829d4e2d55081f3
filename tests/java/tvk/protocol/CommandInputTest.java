package tvk.protocol;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTimeoutPreemptively;

import java.io.ByteArrayInputStream;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.time.Duration;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

/** The command pipe read on a thread of its own: its lines are handed over in order, and then its end. */
class CommandInputTest {
    /** The lines handed over up to the end, the end's marker last. */
    private static List<String> linesUpToTheEnd(CommandInput input) {
        return assertTimeoutPreemptively(Duration.ofSeconds(10), () -> {
            List<String> lines = new ArrayList<>();
            while (lines.isEmpty() || lines.get(lines.size() - 1) != CommandInput.END) {
                lines.addAll(input.take());
            }
            return lines;
        });
    }

    /** A reader stopped by a fault of its own ends the input, so the back end ends instead of waiting for ever. */
    @Test
    void aReaderStoppedByAFaultEndsTheInput() {
        IllegalStateException fault = new IllegalStateException("broken");
        InputStream faulty = new ByteArrayInputStream("First.command()\n".getBytes(StandardCharsets.ISO_8859_1)) {
            @Override
            public synchronized int read(byte[] b, int off, int len) {
                if (available() == 0) {
                    throw fault;
                }
                return super.read(b, off, len);
            }
        };
        CommandInput input = new CommandInput(faulty);
        input.start();
        List<String> lines = linesUpToTheEnd(input);
        assertEquals(List.of("First.command()", CommandInput.END), lines);
        assertSame(fault, input.stoppedBy());
    }
}
