package tvk.protocol;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.io.ByteArrayOutputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

/**
 * A command the program waits for gets exactly one final line, also when
 * the back end could not carry it out: then an error line, and the failure
 * is handed on to be told to the user.
 */
class DispatcherTest {
    /** Replies of more than this many bytes cannot be written: the memory to make their bytes runs out. */
    private static final int MOST_BYTES_WRITTEN = 200;

    private final ByteArrayOutputStream written = new ByteArrayOutputStream() {
        @Override
        public synchronized void write(byte[] b, int off, int len) {
            if (len > MOST_BYTES_WRITTEN) {
                throw new OutOfMemoryError("Java heap space");
            }
            super.write(b, off, len);
        }
    };
    private final ReplyOutput out = new ReplyOutput(written);
    private final List<String> failed = new ArrayList<>();

    private final Dispatcher.Runner runner = new Dispatcher.Runner() {
        @Override
        public void runWaiting(Dispatcher.Step<?> step) throws InterruptedException {
            step.run();
        }

        @Override
        public void runChange(Dispatcher.Step<?> step) throws InterruptedException {
            step.run();
        }

        @Override
        public void replyAwaited() {
        }

        @Override
        public void failed(String line, Throwable failure) {
            failed.add(line + ": " + failure);
        }
    };

    /** Answers with the text it is given. */
    private final Command<Void> echo = new Command<Void>("Test.echo(", "quoted", Command.Reply.ANSWERS) {
        @Override
        public void run(Void context, Args a) {
            out.result(a.text(0));
        }
    };

    private final Dispatcher<Void> dispatcher = new Dispatcher<>(null, out, runner,
            new Dispatcher.Families<Void>() {
                @Override
                public List<Command<Void>> family(int index) {
                    return index == 0 ? List.of(echo) : null;
                }
            });

    private List<String> replies() {
        return List.of(written.toString(StandardCharsets.ISO_8859_1).split("\n"));
    }

    @Test
    void aReplyThatCannotBeWrittenIsAnsweredWithAnErrorLine() throws InterruptedException {
        String longLine = "Test.echo(\"" + "x".repeat(2 * MOST_BYTES_WRITTEN) + "\")";
        dispatcher.handle("Test.echo(\"short\")");
        dispatcher.handle(longLine);
        dispatcher.handle("Test.echo(\"after\")");
        // The line is named cut short, as the user is told of it.
        assertEquals(List.of("result:short", "error:Failed: " + longLine.substring(0, 120) + "...", "result:after"),
                replies());
        assertEquals(List.of(longLine + ": java.lang.OutOfMemoryError: Java heap space"), failed);
    }
}
