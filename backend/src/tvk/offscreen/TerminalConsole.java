package tvk.offscreen;

import java.io.BufferedOutputStream;
import java.io.ByteArrayOutputStream;
import java.io.FileDescriptor;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import tvk.protocol.CommandInput;
import tvk.system.Descriptors;
import tvk.system.Log;
import tvk.view.Console;

/**
 * The console without a display: text goes to the program's own standard
 * output (error-flagged text to standard error, which the back end shares with
 * the program), and lines are read from the program's own standard input. The
 * launcher passes those two by inherited descriptors. Without them, console
 * text goes to the back end's standard error and console input is at its end.
 */
public final class TerminalConsole implements Console {
    /** Marks the end of console input in the line queue. */
    private static final String END = new String("<end of console input>");

    private final OutputStream out;
    private final OutputStream err;
    private final InputStream in;
    /**
     * The longest line handed over whole, in bytes: a longer one (input that
     * never ends a line, such as /dev/zero) is handed over in pieces of this
     * size, so the back end's memory stays bounded whatever the input.
     */
    static final int MAX_LINE_BYTES = 1 << 20;
    /** Lines read ahead of the program; the reader waits when the program reads no more. */
    private static final int LINES_READ_AHEAD = 64;

    private final LinkedBlockingQueue<String> lines = new LinkedBlockingQueue<>(LINES_READ_AHEAD);
    private boolean lastWasError;
    private boolean readerStarted;
    /** The system's text for the first console text that could not be written; null while none was lost. */
    private String lostBecause;

    public TerminalConsole(int inFd, int outFd) {
        err = new BufferedOutputStream(new FileOutputStream(FileDescriptor.err), 1 << 14);
        OutputStream o = outFd >= 0 ? outputOn(outFd) : null;
        out = o != null ? new BufferedOutputStream(o, 1 << 16) : err;
        in = inFd >= 0 ? inputOn(inFd) : null;
    }

    /** A stream on an inherited descriptor, written at its current position (a redirected file is not truncated). */
    private static OutputStream outputOn(int fd) {
        FileDescriptor d = Descriptors.wrap(fd);
        if (d == null) {
            Log.write("cannot write descriptor " + fd + "; console text goes to standard error");
            return null;
        }
        return new FileOutputStream(d);
    }

    private static InputStream inputOn(int fd) {
        FileDescriptor d = Descriptors.wrap(fd);
        if (d != null) {
            return new FileInputStream(d);
        }
        try {
            // Reading may reopen the descriptor's file: the program has not read its input.
            return new FileInputStream("/dev/fd/" + fd);
        } catch (IOException e) {
            Log.write("cannot read descriptor " + fd + ": " + e.getMessage());
            return null;
        }
    }

    @Override
    public synchronized void print(String text, boolean isError) {
        switchTo(isError);
        write(isError ? err : out, text.getBytes(StandardCharsets.ISO_8859_1));
    }

    /** Ends the line on the stream that the last text went to. */
    @Override
    public synchronized void println() {
        write(lastWasError ? err : out, new byte[] {'\n'});
    }

    /** Keeps the order of output and error text: the other stream is flushed before a switch. */
    private void switchTo(boolean isError) {
        if (isError != lastWasError) {
            flushStream(lastWasError ? err : out);
            lastWasError = isError;
        }
    }

    @Override
    public synchronized void flush() {
        flushStream(out);
        flushStream(err);
    }

    private void write(OutputStream s, byte[] bytes) {
        try {
            s.write(bytes);
        } catch (IOException e) {
            lost(e);
        }
    }

    private void flushStream(OutputStream s) {
        try {
            s.flush();
        } catch (IOException e) {
            lost(e);
        }
    }

    private void lost(IOException e) {
        Log.write("console text lost: " + e.getMessage());
        if (lostBecause == null) {
            lostBecause = e.getMessage() != null ? e.getMessage() : e.toString();
        }
    }

    @Override
    public synchronized String lostBecause() {
        return lostBecause;
    }

    /** Waits in short steps, so that when the command pipe ends meanwhile it gives up. */
    @Override
    public String readLine(CommandInput commands) throws InterruptedException {
        synchronized (this) {
            if (in == null) {
                return null;
            }
            if (!readerStarted) {
                readerStarted = true;
                Thread t = new Thread("tvk-console") {
                    @Override
                    public void run() {
                        readLines();
                    }
                };
                t.setDaemon(true);
                t.start();
            }
        }
        while (true) {
            String line = lines.poll(50, TimeUnit.MILLISECONDS);
            if (line == END) {
                lines.add(END);
                return null;
            }
            if (line != null) {
                return line;
            }
            if (commands.ended()) {
                return ABANDONED;
            }
        }
    }

    private void readLines() {
        try {
            readInto(new ByteArrayOutputStream());
            lines.put(END);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /** Hands over every line of the input; a failed read ends it as its end does. */
    private void readInto(ByteArrayOutputStream line) throws InterruptedException {
        byte[] block = new byte[4096];
        try {
            int n;
            while ((n = in.read(block)) > 0) {
                for (int i = 0; i < n; i++) {
                    if (block[i] == '\n') {
                        handOver(line);
                    } else {
                        line.write(block[i]);
                        if (line.size() == MAX_LINE_BYTES) {
                            handOver(line);
                        }
                    }
                }
            }
        } catch (IOException e) {
            Log.write("console input failed: " + e.getMessage());
        }
        if (line.size() > 0) {
            handOver(line);
        }
    }

    private void handOver(ByteArrayOutputStream line) throws InterruptedException {
        lines.put(new String(line.toByteArray(), StandardCharsets.ISO_8859_1));
        line.reset();
    }
}
