package tvk.protocol;

import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.List;
import tvk.system.Log;

/**
 * Reads the command pipe on its own thread, in large blocks, and hands the
 * lines over in batches, so the dispatcher never waits on a read while lines
 * are available and the end of input is noticed even while a command waits.
 * Bytes are ISO-8859-1; a line ends only at byte 10, which is not kept.
 *
 * The queue holds a bounded number of batches, so a program that writes
 * faster than the back end draws is held back by the pipe. But while the
 * main thread takes nothing (it waits inside a command for an event or a
 * console line), reading goes on past that bound, up to HOLD_LIMIT bytes:
 * a program that dies then, with commands still queued behind the wait,
 * leaves at most a pipe's worth of bytes unread, so the end of input is
 * still seen and the waiting command gives up.
 *
 * A line the back end has no memory to hold is skipped to its end, as the
 * program goes on writing, and handed over as UNHELD in its place, so that
 * it is said and answered in order with the others. Should reading fail in
 * any other way, the input ends there: the program then hears the back
 * end end, instead of waiting for ever on a pipe nobody reads.
 */
public final class CommandInput implements Runnable {
    /** A batch that ends with this marker is the last one. */
    public static final String END = new String("<end of input>");
    /** Stands in a batch for a line the reader had no memory to hold; nextUnheld() tells what it was. */
    public static final String UNHELD = new String("<line not held>");

    /**
     * A line the reader had no memory to hold: how it begins, its length in
     * bytes (line feed not counted) and what stopped it.
     */
    public record Unheld(String head, long bytes, OutOfMemoryError failure) {
        /** The line as it goes on by more bytes, skipped. */
        Unheld longer(long more) {
            return new Unheld(head, bytes + more, failure);
        }
    }

    private static final int BLOCK = 1 << 16;
    private static final int BATCH = 512;
    /** Batches queued before the reader waits for the main thread to take some. */
    private static final int QUEUED_BATCHES = 256;
    /** Bytes queued, at most, while the main thread takes nothing; far more than any pipe holds. */
    private static final long HOLD_LIMIT = 64L << 20;
    /** How long the main thread may take nothing before it counts as waiting inside a command. */
    private static final long STALL_MILLIS = 100;
    /** The bytes of its beginning an unheld line is known by: enough to name its command and show it. */
    private static final int HEAD_BYTES = 128;
    /** What take() gives once the reader has stopped and everything read is taken; made before anything can fail. */
    private static final List<String> STOPPED = List.of(END);

    private final InputStream in;
    /** Guarded by this: the batches read and not yet taken, with their sizes in bytes. */
    private final ArrayDeque<List<String>> batches = new ArrayDeque<>();
    private final ArrayDeque<Long> batchBytes = new ArrayDeque<>();
    /** Guarded by this: the lines not held, in the order of their UNHELD markers. */
    private final ArrayDeque<Unheld> unheld = new ArrayDeque<>();
    private long queuedBytes;
    private long taken;
    /** The count taken when the main thread was last seen taking none for STALL_MILLIS; -1 before. */
    private long stalledAt = -1;
    private volatile boolean ended;
    /** What stopped the reader when reading failed; the input has ended then. */
    private volatile Throwable stoppedBy;

    // The reader thread's own: the batch being filled and the line that runs on past a block.
    private List<String> batch = new ArrayList<>(BATCH);
    private long bytes;
    /** The beginning of the line that runs on past the block read; null when none did yet. */
    private byte[] partial;
    private int partialLength;
    /** True while the rest of a line longer than the library ever sends is skipped. */
    private boolean skippingTooLong;
    /** While the rest of a line that could not be held is skipped: that line; else null. */
    private Unheld skippingUnheld;

    public CommandInput(InputStream in) {
        this.in = in;
    }

    public void start() {
        Thread t = new Thread(this, "tvk-commands");
        t.setDaemon(true);
        t.start();
    }

    /** True once the pipe has ended, or reading it failed; waiting commands give up then. */
    public boolean ended() {
        return ended;
    }

    /** What stopped the reading of the pipe, or null: the input ended as the pipe did. */
    public Throwable stoppedBy() {
        return stoppedBy;
    }

    /** The next batch without waiting, or null. */
    public synchronized List<String> poll() {
        if (batches.isEmpty()) {
            return null;
        }
        queuedBytes -= batchBytes.removeFirst();
        taken++;
        notifyAll();
        return batches.removeFirst();
    }

    /** The next batch; once the reader has stopped and all it read is taken, the end. */
    public synchronized List<String> take() throws InterruptedException {
        while (batches.isEmpty()) {
            if (stoppedBy != null) {
                return STOPPED;
            }
            wait();
        }
        return poll();
    }

    /** What the next UNHELD marker taken stands for. */
    public synchronized Unheld nextUnheld() {
        return unheld.removeFirst();
    }

    /**
     * Queues a batch. With the queue full, waits for the main thread to take
     * one; but when it takes none for a while (it waits inside a command),
     * goes on reading as long as the bytes queued stay under HOLD_LIMIT.
     */
    private synchronized void put(List<String> batch, long bytes) throws InterruptedException {
        batches.addLast(batch);
        batchBytes.addLast(bytes);
        queuedBytes += bytes;
        notifyAll();
        while (batches.size() > QUEUED_BATCHES && !ended) {
            if (taken == stalledAt && queuedBytes < HOLD_LIMIT) {
                return;
            }
            long seen = taken;
            wait(STALL_MILLIS);
            if (taken == seen) {
                stalledAt = taken;
            }
        }
    }

    @Override
    public void run() {
        try {
            readAll();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        } catch (RuntimeException | OutOfMemoryError | StackOverflowError e) {
            stop(e);
        }
    }

    private void readAll() throws InterruptedException {
        byte[] block = new byte[BLOCK];
        while (true) {
            int n;
            try {
                n = in.read(block);
            } catch (IOException e) {
                n = -1;
            }
            if (n < 0) {
                break;
            }
            int start = 0;
            for (int i = 0; i < n; i++) {
                if (block[i] != '\n') {
                    continue;
                }
                lineEnds(block, start, i - start);
                start = i + 1;
                if (batch.size() >= BATCH) {
                    handOver();
                }
            }
            if (start < n) {
                lineGoesOn(block, start, n - start);
            }
            if (!batch.isEmpty()) {
                handOver();
            }
        }
        if (skippingUnheld != null) {
            Log.write("dropped an unfinished last line, not held: " + skippingUnheld.head());
        } else if (partialLength > 0) {
            Log.write("dropped an unfinished last line: "
                    + new String(partial, 0, Math.min(partialLength, 200), StandardCharsets.ISO_8859_1));
        }
        ended = true;
        batch.add(END);
        handOver();
    }

    /** The count bytes at start in the block end the line (its line feed follows them). */
    private void lineEnds(byte[] block, int start, int count) {
        if (skippingUnheld != null) {
            queueUnheld(skippingUnheld.longer(count));
            skippingUnheld = null;
        } else if (skippingTooLong) {
            skippingTooLong = false;
        } else if ((long) partialLength + count > Limits.MAX_COMMAND_LINE_BYTES) {
            logDropped();
        } else {
            try {
                batch.add(partialLength == 0 ? new String(block, start, count, StandardCharsets.ISO_8859_1)
                        : wholeLine(block, start, count));
                bytes += partialLength + count + 1;
            } catch (OutOfMemoryError e) {
                queueUnheld(unheld(block, start, count, e));
            }
        }
        endPartial();
    }

    /** The count bytes at start, the last of the block, begin a line or go on with one. */
    private void lineGoesOn(byte[] block, int start, int count) {
        if (skippingUnheld != null) {
            skippingUnheld = skippingUnheld.longer(count);
        } else if (skippingTooLong) {
            return;
        } else if ((long) partialLength + count > Limits.MAX_COMMAND_LINE_BYTES) {
            // Not grown any further: the rest of the line is skipped as it comes.
            logDropped();
            skippingTooLong = true;
            endPartial();
        } else {
            try {
                partial = append(partial, partialLength, block, start, count);
                partialLength += count;
            } catch (OutOfMemoryError e) {
                skippingUnheld = unheld(block, start, count, e);
            }
        }
    }

    /** The line of the bytes begun so far and the count bytes at start in the block. */
    private String wholeLine(byte[] block, int start, int count) {
        partial = append(partial, partialLength, block, start, count);
        return new String(partial, 0, partialLength + count, StandardCharsets.ISO_8859_1);
    }

    /**
     * The line of the bytes begun so far and the count bytes at start in the
     * block, which could not be held: known by its head from now on.
     */
    private Unheld unheld(byte[] block, int start, int count, OutOfMemoryError failure) {
        byte[] head = new byte[(int) Math.min(HEAD_BYTES, (long) partialLength + count)];
        int fromPartial = Math.min(partialLength, head.length);
        if (fromPartial > 0) {
            System.arraycopy(partial, 0, head, 0, fromPartial);
        }
        System.arraycopy(block, start, head, fromPartial, head.length - fromPartial);
        long length = (long) partialLength + count;
        endPartial();
        return new Unheld(new String(head, StandardCharsets.ISO_8859_1), length, failure);
    }

    private void queueUnheld(Unheld line) {
        synchronized (this) {
            unheld.addLast(line);
        }
        batch.add(UNHELD);
    }

    /**
     * No line runs on past the block any more. A buffer grown for a long line
     * is let go: kept, it would hold as much memory for the rest of the run.
     */
    private void endPartial() {
        partialLength = 0;
        if (partial != null && partial.length > BLOCK) {
            partial = null;
        }
    }

    private void handOver() throws InterruptedException {
        put(batch, bytes);
        batch = new ArrayList<>(BATCH);
        bytes = 0;
    }

    /** Reading failed: no line is read from now on, and the main thread, once it has taken all read, ends. */
    private void stop(Throwable failure) {
        // Marked before it is logged: logging needs memory too, which may be short.
        synchronized (this) {
            stoppedBy = failure;
            ended = true;
            notifyAll();
        }
        Log.write("reading the command pipe failed: " + failure);
    }

    /** A line longer than the library ever sends is dropped whole; it could only be cut short otherwise. */
    private static void logDropped() {
        Log.write("dropped a command line longer than " + Limits.MAX_COMMAND_LINE_BYTES + " bytes");
    }

    private static byte[] append(byte[] to, int length, byte[] from, int offset, int count) {
        if (to == null || length + count > to.length) {
            byte[] bigger = new byte[Math.max(to == null ? 256 : to.length * 2, length + count)];
            if (length > 0) {
                System.arraycopy(to, 0, bigger, 0, length);
            }
            to = bigger;
        }
        System.arraycopy(from, offset, to, length, count);
        return to;
    }
}
