package tvk.commands;

import java.util.function.BiConsumer;
import java.util.function.BiFunction;
import tvk.model.GObject;
import tvk.protocol.Args;
import tvk.protocol.Command;

/** The handlers of the commands that name an object first: one that changes it, one that answers about it. */
final class Handlers {
    private Handlers() {
    }

    /** A handler that changes the object of the kind that the first argument names; any other id is ignored. */
    static <T extends GObject> Command.Handler<Context> change(Class<T> kind, BiConsumer<T, Args> change) {
        return (b, a) -> {
            T object = b.model().object(a.id(0), kind);
            if (object != null) {
                change.accept(object, a);
            }
        };
    }

    /**
     * A handler that answers about the object of the kind that the first argument
     * names; any other id is answered "No such " + noun + ": " + id as an error line.
     */
    static <T extends GObject> Command.Handler<Context> query(Class<T> kind, String noun,
            BiFunction<T, Args, String> answer) {
        return (b, a) -> {
            T object = b.model().object(a.id(0), kind);
            if (object == null) {
                b.out().error("No such " + noun + ": " + a.id(0));
            } else {
                b.out().result(answer.apply(object, a));
            }
        };
    }
}
