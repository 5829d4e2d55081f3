package tvk;

import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * Finds each line's command by its text (up to and including its "("),
 * parses the arguments by the command's schema and runs it. A command the
 * program waits for always gets exactly one final line; any other command
 * never gets a line, even when it is malformed or names an unknown id (the
 * back end's log tells about those).
 */
final class Dispatcher {
    private final Map<String, Command> commands = new HashMap<>();
    private final Backend b;

    Dispatcher(Backend b, List<List<Command>> families) {
        this.b = b;
        for (List<Command> family : families) {
            for (Command c : family) {
                if (commands.put(c.text(), c) != null) {
                    throw new IllegalStateException("command declared twice: " + c.text());
                }
            }
        }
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
                c.handler().run(b, args);
            } else {
                synchronized (b.model) {
                    c.handler().run(b, args);
                }
            }
        } catch (RuntimeException | OutOfMemoryError | StackOverflowError e) {
            Log.write("command failed (" + e + "): " + line);
            if (c.reply() == Command.Reply.ANSWERS && b.out.finalLines() == answered) {
                b.out.error("Failed: " + line);
            }
        }
    }
}
