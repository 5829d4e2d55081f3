package tvk.commands;

import tvk.model.GObject;
import tvk.protocol.Args;
import tvk.protocol.Command;

/** The commands on an object that their first argument names: one kind changes it, one answers about it. */
final class OnObject {
    private OnObject() {
    }

    /** A command that changes the object of the kind that the first argument names; any other id is ignored. */
    abstract static class Change<T extends GObject> extends Command<Context> {
        private final Class<T> kind;

        Change(String text, String schema, Class<T> kind) {
            super(text, schema, Reply.NONE);
            this.kind = kind;
        }

        abstract void change(T object, Args a);

        @Override
        public final void run(Context b, Args a) {
            T object = b.model().object(a.id(0), kind);
            if (object != null) {
                change(object, a);
            }
        }
    }

    /**
     * A command that answers about the object of the kind that the first argument
     * names; any other id is answered "No such " + noun + ": " + id as an error line.
     */
    abstract static class Query<T extends GObject> extends Command<Context> {
        private final Class<T> kind;
        private final String noun;

        Query(String text, String schema, Class<T> kind, String noun) {
            super(text, schema, Reply.ANSWERS);
            this.kind = kind;
            this.noun = noun;
        }

        abstract String answer(T object, Args a);

        @Override
        public final void run(Context b, Args a) {
            T object = b.model().object(a.id(0), kind);
            if (object == null) {
                b.out().error("No such " + noun + ": " + a.id(0));
            } else {
                b.out().result(answer(object, a));
            }
        }
    }
}
