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
 */
public final class CommandInput implements Runnable {
    /** A batch that ends with this marker is the last one. */
    public static final String END = new String("<end of input>");

    private static final int BLOCK = 1 << 16;
    private static final int BATCH = 512;
    /** Batches queued before the reader waits for the main thread to take some. */
    private static final int QUEUED_BATCHES = 256;
    /** Bytes queued, at most, while the main thread takes nothing; far more than any pipe holds. */
    private static final long HOLD_LIMIT = 64L << 20;
    /** How long the main thread may take nothing before it counts as waiting inside a command. */
    private static final long STALL_MILLIS = 100;

    private final InputStream in;
    /** Guarded by this: the batches read and not yet taken, with their sizes in bytes. */
    private final ArrayDeque<List<String>> batches = new ArrayDeque<>();
    private final ArrayDeque<Long> batchBytes = new ArrayDeque<>();
    private long queuedBytes;
    private long taken;
    /** The count taken when the main thread was last seen taking none for STALL_MILLIS; -1 before. */
    private long stalledAt = -1;
    private volatile boolean ended;

    public CommandInput(InputStream in) {
        this.in = in;
    }

    public void start() {
        Thread t = new Thread(this, "tvk-commands");
        t.setDaemon(true);
        t.start();
    }

    /** True once the pipe has ended; waiting commands give up then. */
    public boolean ended() {
        return ended;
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

    public synchronized List<String> take() throws InterruptedException {
        while (batches.isEmpty()) {
            wait();
        }
        return poll();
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
        byte[] block = new byte[BLOCK];
        byte[] partial = new byte[256];
        int partialLength = 0;
        boolean dropping = false;
        List<String> batch = new ArrayList<>(BATCH);
        long bytes = 0;
        try {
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
                    if (dropping) {
                        dropping = false;
                    } else if ((long) partialLength + (i - start) > Limits.MAX_COMMAND_LINE_BYTES) {
                        logDropped();
                    } else if (partialLength == 0) {
                        batch.add(new String(block, start, i - start, StandardCharsets.ISO_8859_1));
                        bytes += i - start + 1;
                    } else {
                        partial = append(partial, partialLength, block, start, i - start);
                        partialLength += i - start;
                        batch.add(new String(partial, 0, partialLength, StandardCharsets.ISO_8859_1));
                        bytes += partialLength + 1;
                    }
                    partialLength = 0;
                    start = i + 1;
                    if (batch.size() >= BATCH) {
                        put(batch, bytes);
                        batch = new ArrayList<>(BATCH);
                        bytes = 0;
                    }
                }
                if (start < n && !dropping) {
                    if ((long) partialLength + (n - start) > Limits.MAX_COMMAND_LINE_BYTES) {
                        // Not grown any further: the rest of the line is skipped as it comes.
                        logDropped();
                        dropping = true;
                        partialLength = 0;
                    } else {
                        partial = append(partial, partialLength, block, start, n - start);
                        partialLength += n - start;
                    }
                }
                if (!batch.isEmpty()) {
                    put(batch, bytes);
                    batch = new ArrayList<>(BATCH);
                    bytes = 0;
                }
            }
            if (partialLength > 0) {
                Log.write("dropped an unfinished last line: "
                        + new String(partial, 0, Math.min(partialLength, 200), StandardCharsets.ISO_8859_1));
            }
            ended = true;
            batch.add(END);
            put(batch, bytes);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /** A line longer than the library ever sends is dropped whole; it could only be cut short otherwise. */
    private static void logDropped() {
        Log.write("dropped a command line longer than " + Limits.MAX_COMMAND_LINE_BYTES + " bytes");
    }

    private static byte[] append(byte[] to, int length, byte[] from, int offset, int count) {
        if (length + count > to.length) {
            byte[] bigger = new byte[Math.max(to.length * 2, length + count)];
            System.arraycopy(to, 0, bigger, 0, length);
            to = bigger;
        }
        System.arraycopy(from, offset, to, length, count);
        return to;
    }
}
