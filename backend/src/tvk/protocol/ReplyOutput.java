package tvk.protocol;

import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.util.Base64;
import tvk.system.Log;

/**
 * The reply pipe: result, event and error lines, ISO-8859-1, each ended by
 * "\n". Every final line (result or error) is flushed at once, since the
 * program is blocked until it arrives.
 */
public final class ReplyOutput {
    static final String ACK = "___qvr___ack___";

    private final OutputStream out;
    private long finalLines;
    /** From replyAwaited until the next final line: the program reads every line meanwhile. */
    private boolean replyAwaited;
    /** From an event request until its acknowledgement: the program reads every line meanwhile too. */
    private boolean eventsAwaited;

    public ReplyOutput(OutputStream out) {
        this.out = out;
    }

    /** The count of final lines sent so far; lets the dispatcher see that a query was answered. */
    synchronized long finalLines() {
        return finalLines;
    }

    public synchronized void result(String text) {
        finalLine("result:" + text);
    }

    public synchronized void error(String text) {
        finalLine("error:" + text);
    }

    public synchronized void ack() {
        result(ACK);
    }

    /** A text as one reply line can carry any text: its bytes (ISO-8859-1, as on the wire) in standard Base64. */
    public static String base64(String text) {
        return Base64.getEncoder().encodeToString(text.getBytes(StandardCharsets.ISO_8859_1));
    }

    public synchronized void event(String text) {
        write("event:" + text);
    }

    /** The program now waits for a reply: it reads every line until that reply comes. */
    public synchronized void replyAwaited() {
        replyAwaited = true;
    }

    /**
     * The program now waits for the answer to an event request: it reads every
     * line until the acknowledgement, and the notices that end it wait in the
     * queue for that answer, in order with the events.
     */
    public synchronized void eventsAwaited() {
        eventsAwaited = true;
    }

    /** Whether the program reads lines now: it waits for a reply or for the answer to an event request. */
    public synchronized boolean programReads() {
        return replyAwaited || eventsAwaited;
    }

    /**
     * While the program waits for a reply, sends the event line at once,
     * ahead of that reply, and returns true; otherwise writes nothing (the
     * program would not read it until it waits again) and returns false.
     */
    public synchronized boolean eventBeforeReply(String text) {
        if (!replyAwaited) {
            return false;
        }
        write("event:" + text);
        flush();
        return true;
    }

    /** Sends what is written so far: for event lines that must not wait for a final line. */
    public synchronized void flush() {
        try {
            out.flush();
        } catch (IOException e) {
            Log.write("reply pipe closed: " + e.getMessage());
        }
    }

    /**
     * Counted once written: a reply whose bytes there was no memory to make
     * has not gone out, and the dispatcher answers with an error in its place.
     */
    private void finalLine(String line) {
        write(line);
        finalLines++;
        replyAwaited = false;
        eventsAwaited = false;
        flush();
    }

    /**
     * A reply is one line whatever its text holds: a line break that a message
     * takes in from a command's argument (a file name, say) becomes a blank, so
     * it can neither cut the line short nor forge a line of its own.
     */
    private void write(String line) {
        // Made whole before anything is written: a line is sent whole or not at all.
        byte[] bytes = line.replace('\n', ' ').getBytes(StandardCharsets.ISO_8859_1);
        try {
            out.write(bytes);
            out.write('\n');
        } catch (IOException e) {
            Log.write("reply pipe closed: " + e.getMessage());
        }
    }
}
