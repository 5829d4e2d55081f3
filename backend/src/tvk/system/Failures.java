package tvk.system;

import java.util.HashSet;
import java.util.Set;
import java.util.function.Consumer;

/**
 * What the back end could not do for the program although nothing was wrong
 * with what it asked: a command cut short by the back end running out of
 * memory, by the system giving it no new thread, or by a fault of its own.
 * The program cannot be told in the reply (most commands have none), so the
 * user is told, once per cause, in a line that says what to do about it, and
 * the delivery then says that output was lost: the windows and pictures miss
 * what the command should have made, and the program ends with a failure.
 * A refusal that the command answers itself (a file that cannot be read, an
 * image too large) is no such failure.
 */
public final class Failures {
    /** Command lines in the user's line are cut to this many characters; a line may hold megabytes of text. */
    static final int SHOWN_CHARS = 120;
    /** What a line that could not be held shows of its beginning: its length and the brackets fit beside it. */
    static final int SHOWN_HEAD_CHARS = 80;

    private final Consumer<String> teller;
    /**
     * Guarded by this: the causes already said. Out of memory and no thread
     * have flags of their own, which telling them never has to grow.
     */
    private boolean memoryTold;
    private boolean threadTold;
    private final Set<String> faultsTold = new HashSet<>();
    /**
     * Guarded by this: memory kept for telling that memory ran out, let go
     * just before, so that the line can be made even when what the program
     * keeps fills the heap.
     */
    private byte[] reserve = new byte[RESERVE_BYTES];
    static final int RESERVE_BYTES = 1 << 20;
    /** Guarded by this. */
    private boolean any;

    /** The lines go to the teller (standard error, and a console window on a desktop). */
    public Failures(Consumer<String> teller) {
        this.teller = teller;
    }

    /** The command line could not be carried out because of the failure. */
    public void failed(String commandLine, Throwable failure) {
        String cause = causeOf(failure);
        synchronized (this) {
            // Marked first: telling needs memory too, which may be short.
            any = true;
            if (!markTold(cause, true)) {
                return;
            }
            if (cause == MEMORY) {
                reserve = null;
            }
        }
        try {
            teller.accept(line(cause, shown(commandLine), failure));
        } catch (OutOfMemoryError e) {
            // Not told after all: the next failure of the cause tries again.
            synchronized (this) {
                markTold(cause, false);
            }
        }
    }

    /** Sets whether the cause is told; true when that changed it. Guarded by this. */
    private boolean markTold(String cause, boolean told) {
        boolean was;
        if (cause == MEMORY) {
            was = memoryTold;
            memoryTold = told;
        } else if (cause == THREAD) {
            was = threadTold;
            threadTold = told;
        } else {
            return told ? faultsTold.add(cause) : faultsTold.remove(cause);
        }
        return was != told;
    }

    /** True once some command could not be carried out: the program's output is not complete. */
    public synchronized boolean any() {
        return any;
    }

    private static final String MEMORY = "memory";
    private static final String THREAD = "thread";

    /** Out of memory and no thread are one cause each, whatever the command; any other failure is its own cause. */
    private static String causeOf(Throwable failure) {
        if (isNoThread(failure)) {
            return THREAD;
        }
        if (failure instanceof OutOfMemoryError) {
            return MEMORY;
        }
        return failure.getClass().getName();
    }

    /** The JVM's words when the system refuses it a thread ("unable to create native thread: ..."). */
    private static boolean isNoThread(Throwable failure) {
        return failure instanceof OutOfMemoryError && failure.getMessage() != null
                && failure.getMessage().contains("native thread");
    }

    static String line(String cause, String command, Throwable failure) {
        if (cause.equals(MEMORY)) {
            long megabytes = Runtime.getRuntime().maxMemory() >> 20;
            return "tvk.jar: out of memory (the back end may use about " + megabytes + " MB): " + command
                    + " was not carried out, nor will be later commands that need more; give the back end more"
                    + " memory, for example by starting the program with _JAVA_OPTIONS=-Xmx"
                    + moreMegabytes(megabytes) + "m";
        }
        if (cause.equals(THREAD)) {
            return "tvk.jar: the system gives the back end no more threads (" + failure.getMessage() + "): "
                    + command + " was not carried out, nor will be later commands that need a thread (a timer"
                    + " started, a sound played); end other programs, or raise the limit on processes (ulimit -u)";
        }
        return "tvk.jar: " + command + " was not carried out: the back end failed (" + failure
                + "); the windows and pictures may miss what it should have done";
    }

    /**
     * A heap to suggest: at least twice the one there is, as a power of two,
     * and no less than 256 MB. The JVM counts a little less than the -Xmx it
     * was given (256m gives about 247 MB), so the same setting is never suggested again.
     */
    static long moreMegabytes(long megabytes) {
        return Math.max(256, Long.highestOneBit(Math.max(1, 2 * megabytes - 1)) << 1);
    }

    /** The command line as the user can read it in one line; a reply or the log names it so too. */
    public static String shown(String commandLine) {
        return commandLine.length() <= SHOWN_CHARS ? commandLine : commandLine.substring(0, SHOWN_CHARS) + "...";
    }

    /**
     * A command line the back end had no memory to hold, named by its length
     * and how it begins (which names its command): short enough that
     * shown() leaves it whole.
     */
    public static String unheldLine(String head, long bytes) {
        String begins = head.length() <= SHOWN_HEAD_CHARS ? head : head.substring(0, SHOWN_HEAD_CHARS) + "...";
        return "a command line of " + bytes + " bytes (" + begins + ")";
    }

    /** What could not be carried out when the reading of command lines itself fails: none from then on is. */
    public static final String READING = "reading the program's commands";

    /**
     * A failure that running out of memory caused (the JDK's image readers
     * wrap whatever stops them in an IOException of their own) is thrown as
     * that OutOfMemoryError: the command was not carried out, and the file it
     * read is not to be called unreadable.
     */
    public static void throwIfOutOfMemory(Throwable failure) {
        for (Throwable t = failure; t != null; t = t.getCause() == t ? null : t.getCause()) {
            if (t instanceof OutOfMemoryError memory) {
                throw memory;
            }
        }
    }
}
