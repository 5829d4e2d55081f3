package tvk;

import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ArrayBlockingQueue;
import java.util.concurrent.BlockingQueue;

/**
 * Reads the command pipe on its own thread, in large blocks, and hands the
 * lines over in batches, so the dispatcher never waits on a read while lines
 * are available and the end of input is noticed even while a command waits.
 * Bytes are ISO-8859-1; a line ends only at byte 10, which is not kept.
 */
final class CommandInput implements Runnable {
    /** A batch that ends with this marker is the last one. */
    static final String END = new String("<end of input>");

    private static final int BLOCK = 1 << 16;
    private static final int BATCH = 512;
    /** A longer line is dropped whole rather than grown without end. */
    private static final int MAX_LINE = 256 << 20;

    private final InputStream in;
    private final BlockingQueue<List<String>> batches = new ArrayBlockingQueue<>(256);
    private volatile boolean ended;

    CommandInput(InputStream in) {
        this.in = in;
    }

    void start() {
        Thread t = new Thread(this, "tvk-commands");
        t.setDaemon(true);
        t.start();
    }

    /** True once the pipe has ended; waiting commands give up then. */
    boolean ended() {
        return ended;
    }

    /** The next batch without waiting, or null. */
    List<String> poll() {
        return batches.poll();
    }

    List<String> take() throws InterruptedException {
        return batches.take();
    }

    @Override
    public void run() {
        byte[] block = new byte[BLOCK];
        byte[] partial = new byte[256];
        int partialLength = 0;
        boolean dropping = false;
        List<String> batch = new ArrayList<>(BATCH);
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
                    } else if (partialLength == 0) {
                        batch.add(new String(block, start, i - start, StandardCharsets.ISO_8859_1));
                    } else {
                        partial = append(partial, partialLength, block, start, i - start);
                        partialLength += i - start;
                        batch.add(new String(partial, 0, partialLength, StandardCharsets.ISO_8859_1));
                    }
                    partialLength = 0;
                    start = i + 1;
                    if (batch.size() >= BATCH) {
                        batches.put(batch);
                        batch = new ArrayList<>(BATCH);
                    }
                }
                if (start < n && !dropping) {
                    if ((long) partialLength + (n - start) > MAX_LINE) {
                        Log.write("dropped a command line longer than " + MAX_LINE + " bytes");
                        dropping = true;
                        partialLength = 0;
                    } else {
                        partial = append(partial, partialLength, block, start, n - start);
                        partialLength += n - start;
                    }
                }
                if (!batch.isEmpty()) {
                    batches.put(batch);
                    batch = new ArrayList<>(BATCH);
                }
            }
            if (partialLength > 0) {
                Log.write("dropped an unfinished last line: "
                        + new String(partial, 0, Math.min(partialLength, 200), StandardCharsets.ISO_8859_1));
            }
            ended = true;
            batch.add(END);
            batches.put(batch);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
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
