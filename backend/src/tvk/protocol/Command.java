package tvk.protocol;

/**
 * One command of the protocol, declared in one place: its text up to and
 * including the "(", the schema of its arguments (a blank-separated list of
 * argument kinds, "id number boolean"), whether the program waits for its
 * answer, whether it may wait itself, and what it does. Each family of
 * commands is a table of these.
 *
 * Each command is a small class of its own (an anonymous one in its table)
 * rather than a lambda, which would be linked through method handles at
 * start (see the package tvk).
 *
 * @param <C> what the commands act on: the parts of the back end they reach
 */
public abstract class Command<C> {
    /**
     * A command the program waits for gets exactly one final line (result or
     * error); any other gets none. The event requests answer with the queued
     * events first, the notices that end the program among them; for every
     * other answer such a notice goes out the moment it happens.
     */
    public enum Reply { NONE, ANSWERS, EVENTS }

    /** How a command runs beside the back end's other threads. */
    public enum Runs {
        /** Under the lock that painting and input take: it may change what windows show. */
        LOCKED,
        /** Outside every lock, for a command that may wait (for time, input or events): timers and scripted input go on meanwhile. */
        WAITING
    }

    private final String text;
    private final Args.Kind[] schema;
    private final Reply reply;
    private final Runs runs;

    protected Command(String text, String schema, Reply reply, Runs runs) {
        this.text = text;
        this.schema = Args.schema(schema);
        this.reply = reply;
        this.runs = runs;
    }

    protected Command(String text, String schema, Reply reply) {
        this(text, schema, reply, Runs.LOCKED);
    }

    /** What the command does with its parsed arguments. */
    public abstract void run(C context, Args a) throws InterruptedException;

    public final String text() {
        return text;
    }

    public final Args.Kind[] schema() {
        return schema;
    }

    public final Reply reply() {
        return reply;
    }

    /** Whether the program waits for a final line. */
    public final boolean answers() {
        return reply != Reply.NONE;
    }

    public final boolean waits() {
        return runs == Runs.WAITING;
    }
}
