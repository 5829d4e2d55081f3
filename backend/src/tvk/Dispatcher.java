package tvk;

import java.util.HashMap;
import java.util.Iterator;
import java.util.List;
import java.util.Map;
import java.util.function.Supplier;

/**
 * Finds each line's command by its text (up to and including its "("),
 * parses the arguments by the command's schema and runs it. A command the
 * program waits for always gets exactly one final line; any other command
 * never gets a line, even when it is malformed or names an unknown id (the
 * back end's log tells about those).
 *
 * A family's table is made only when a line first needs it: each handler is
 * a class of its own, and a program should not wait at start for the
 * families it never uses.
 */
final class Dispatcher {
    private final Map<String, Command> commands = new HashMap<>();
    private final Iterator<Supplier<List<Command>>> unloaded;
    private final Backend b;

    /** The families in the order they are looked in, the most used first. */
    Dispatcher(Backend b, List<Supplier<List<Command>>> families) {
        this.b = b;
        unloaded = families.iterator();
    }

    /** The command of the text, loading the families not yet loaded until one has it; null when none has. */
    private Command find(String text) {
        Command c = commands.get(text);
        while (c == null && unloaded.hasNext()) {
            for (Command declared : unloaded.next().get()) {
                if (commands.put(declared.text(), declared) != null) {
                    throw new IllegalStateException("command declared twice: " + declared.text());
                }
            }
            c = commands.get(text);
        }
        return c;
    }

    void handle(String line) throws InterruptedException {
        int paren = line.indexOf('(');
        Command c = paren < 0 ? null : find(line.substring(0, paren + 1));
        if (c == null) {
            Log.write("unknown command: " + line);
            return;
        }
        Args args;
        try {
            args = Args.parse(line, paren + 1, c.schema());
        } catch (Args.Malformed e) {
            Log.write("malformed command (" + e.getMessage() + "): " + line);
            if (c.reply() == Command.Reply.ANSWERS) {
                b.out.error("Malformed command: " + line);
            }
            return;
        }
        long answered = b.out.finalLines();
        try {
            if (c.waits()) {
                // The user answers what the program has shown: its console text must be seen first.
                b.console.flush();
                c.handler().run(b, args);
            } else {
                synchronized (b.model) {
                    c.handler().run(b, args);
                }
                b.screen.changed();
            }
        } catch (RuntimeException | OutOfMemoryError | StackOverflowError e) {
            Log.write("command failed (" + e + "): " + line);
            if (c.reply() == Command.Reply.ANSWERS && b.out.finalLines() == answered) {
                b.out.error("Failed: " + line);
            }
        }
    }
}
