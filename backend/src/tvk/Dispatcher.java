package tvk;

import java.util.HashMap;
import java.util.Map;

/**
 * Maps each command text (up to and including its "(") to a handler with the
 * schema of its arguments and whether the program waits for its answer.
 * A command the program waits for always gets exactly one final line; any
 * other command never gets a line, even when it is malformed or names an
 * unknown id (the back end's log tells about those).
 */
final class Dispatcher {
    enum Reply { NONE, ANSWERS }

    /**
     * A family of commands. Each command is a small number that the family's
     * run method switches on: the back end starts faster without a class per handler.
     */
    abstract static class Family {
        final Backend b;

        Family(Backend b) {
            this.b = b;
        }

        abstract void run(int command, Args a) throws InterruptedException;

        /** Declares a command; the schema is a blank-separated list of argument kinds ("id number boolean"). */
        final void on(String text, String schema, Reply reply, int command) {
            b.dispatcher.declare(text, schema, reply, false, this, command);
        }

        /** Declares a command that may wait (for time, input or events) and so runs outside the model lock. */
        final void onBlocking(String text, String schema, Reply reply, int command) {
            b.dispatcher.declare(text, schema, reply, true, this, command);
        }
    }

    private static final class Command {
        final Args.Kind[] schema;
        final Reply reply;
        /** Blocking handlers wait without holding the model lock. */
        final boolean blocking;
        final Family family;
        final int code;

        Command(Args.Kind[] schema, Reply reply, boolean blocking, Family family, int code) {
            this.schema = schema;
            this.reply = reply;
            this.blocking = blocking;
            this.family = family;
            this.code = code;
        }
    }

    private final Map<String, Command> commands = new HashMap<>();
    private final Object lock;
    private final ReplyOutput out;

    Dispatcher(Object lock, ReplyOutput out) {
        this.lock = lock;
        this.out = out;
    }

    void declare(String text, String schema, Reply reply, boolean blocking, Family family, int code) {
        commands.put(text, new Command(parseSchema(schema), reply, blocking, family, code));
    }

    private static Args.Kind[] parseSchema(String schema) {
        if (schema.isEmpty()) {
            return new Args.Kind[0];
        }
        String[] words = schema.split(" ");
        Args.Kind[] kinds = new Args.Kind[words.length];
        for (int i = 0; i < words.length; i++) {
            kinds[i] = Args.Kind.valueOf(words[i].toUpperCase());
        }
        return kinds;
    }

    void handle(String line) throws InterruptedException {
        int paren = line.indexOf('(');
        Command c = paren < 0 ? null : commands.get(line.substring(0, paren + 1));
        if (c == null) {
            Log.write("unknown command: " + line);
            return;
        }
        Args args;
        try {
            args = Args.parse(line, paren + 1, c.schema);
        } catch (Args.Malformed e) {
            Log.write("malformed command (" + e.getMessage() + "): " + line);
            if (c.reply == Reply.ANSWERS) {
                out.error("Malformed command: " + line);
            }
            return;
        }
        long answered = out.finalLines();
        try {
            if (c.blocking) {
                c.family.run(c.code, args);
            } else {
                synchronized (lock) {
                    c.family.run(c.code, args);
                }
            }
        } catch (RuntimeException | OutOfMemoryError | StackOverflowError e) {
            Log.write("command failed (" + e + "): " + line);
            if (c.reply == Reply.ANSWERS && out.finalLines() == answered) {
                out.error("Failed: " + line);
            }
        }
    }
}
