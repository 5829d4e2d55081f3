package tvk.protocol;

/**
 * One command of the protocol, declared in one place: its text up to and
 * including the "(", the schema of its arguments (a blank-separated list of
 * argument kinds, "id number boolean"), whether the program waits for its
 * answer, and what it does. Each family of commands is a table of these.
 *
 * @param <C> what the handlers act on: the parts of the back end they reach
 * @param waits true for a command that may wait (for time, input or events):
 *     it runs outside the model lock, so timers and scripted input go on meanwhile
 */
public record Command<C>(String text, Args.Kind[] schema, Reply reply, boolean waits, Handler<C> handler) {
    /** A command the program waits for gets exactly one final line (result or error); any other gets none. */
    public enum Reply { NONE, ANSWERS }

    @FunctionalInterface
    public interface Handler<C> {
        void run(C context, Args a) throws InterruptedException;
    }

    public Command(String text, String schema, Reply reply, Handler<C> handler) {
        this(text, Args.schema(schema), reply, false, handler);
    }

    public static <C> Command<C> waiting(String text, String schema, Reply reply, Handler<C> handler) {
        return new Command<>(text, Args.schema(schema), reply, true, handler);
    }
}
