package tvk;

import java.util.function.BiConsumer;
import java.util.function.BiFunction;

/**
 * One command of the protocol, declared in one place: its text up to and
 * including the "(", the schema of its arguments (a blank-separated list of
 * argument kinds, "id number boolean"), whether the program waits for its
 * answer, and what it does. Each family of commands is a table of these.
 *
 * @param waits true for a command that may wait (for time, input or events):
 *     it runs outside the model lock, so timers and scripted input go on meanwhile
 */
record Command(String text, Args.Kind[] schema, Reply reply, boolean waits, Handler handler) {
    /** A command the program waits for gets exactly one final line (result or error); any other gets none. */
    enum Reply { NONE, ANSWERS }

    interface Handler {
        void run(Backend b, Args a) throws InterruptedException;
    }

    Command(String text, String schema, Reply reply, Handler handler) {
        this(text, Args.schema(schema), reply, false, handler);
    }

    static Command waiting(String text, String schema, Reply reply, Handler handler) {
        return new Command(text, Args.schema(schema), reply, true, handler);
    }

    /** A handler that changes the object of the kind that the first argument names; any other id is ignored. */
    static <T extends GObject> Handler change(Class<T> kind, BiConsumer<T, Args> change) {
        return (b, a) -> {
            T object = b.model.object(a.id(0), kind);
            if (object != null) {
                change.accept(object, a);
            }
        };
    }

    /**
     * A handler that answers about the object of the kind that the first argument
     * names; any other id is answered "No such " + noun + ": " + id as an error line.
     */
    static <T extends GObject> Handler query(Class<T> kind, String noun, BiFunction<T, Args, String> answer) {
        return (b, a) -> {
            T object = b.model.object(a.id(0), kind);
            if (object == null) {
                b.out.error("No such " + noun + ": " + a.id(0));
            } else {
                b.out.result(answer.apply(object, a));
            }
        };
    }
}
