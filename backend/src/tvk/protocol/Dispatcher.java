package tvk.protocol;

import java.util.HashMap;
import java.util.List;
import java.util.Map;
import tvk.system.Failures;
import tvk.system.Log;

/**
 * Finds each line's command by its text (up to and including its "("),
 * parses the arguments by the command's schema and runs it. A command the
 * program waits for always gets exactly one final line; any other command
 * never gets a line, even when it is malformed or names an unknown id (the
 * back end's log tells about those).
 *
 * A family's table is made only when a line first needs it: each command is
 * a class of its own, and a program should not wait at start for the
 * families it never uses.
 *
 * @param <C> what the commands act on
 */
public final class Dispatcher<C> {
    /** How a command runs beside the back end's other threads. */
    public interface Runner {
        /** A command that may wait (for time, input or events): outside every lock, after what the user should see. */
        void runWaiting(Step<?> step) throws InterruptedException;

        /** Any other command: under the lock that painting and input take; it may change what windows show. */
        void runChange(Step<?> step) throws InterruptedException;

        /**
         * Before a command whose one reply the program waits for (not an event
         * request): the program reads every line until that reply, so the
         * notices that end it go out from now on, at once.
         */
        void replyAwaited();

        /**
         * The command could not be carried out: the back end ran out of memory,
         * got no thread or met a fault of its own. The program cannot tell (most
         * commands have no reply), so the user is told and the output counts as lost.
         */
        void failed(String line, Throwable failure);
    }

    /** A command with its arguments, ready to run. */
    public static final class Step<C> {
        private final Command<C> command;
        private final C context;
        private final Args args;

        private Step(Command<C> command, C context, Args args) {
            this.command = command;
            this.context = context;
            this.args = args;
        }

        public void run() throws InterruptedException {
            command.run(context, args);
        }
    }

    /** The tables of commands, by family, in the order they are looked in; each made when first asked for. */
    public interface Families<C> {
        /** The table of the family at the index; null past the last one. */
        List<Command<C>> family(int index);
    }

    private final Map<String, Command<C>> commands = new HashMap<>();
    private final Families<C> families;
    /** The index of the first family whose commands are not in the map yet. */
    private int unloaded;
    private final C context;
    private final ReplyOutput out;
    private final Runner runner;

    /** The families in the order they are looked in, the most used first. */
    public Dispatcher(C context, ReplyOutput out, Runner runner, Families<C> families) {
        this.context = context;
        this.out = out;
        this.runner = runner;
        this.families = families;
    }

    /** The command of the text, loading the families not yet loaded until one has it; null when none has. */
    private Command<C> find(String text) {
        Command<C> c = commands.get(text);
        List<Command<C>> family;
        while (c == null && (family = families.family(unloaded)) != null) {
            unloaded++;
            for (Command<C> declared : family) {
                if (commands.put(declared.text(), declared) != null) {
                    throw new IllegalStateException("command declared twice: " + declared.text());
                }
            }
            c = commands.get(text);
        }
        return c;
    }

    /**
     * Runs the line's command. Whatever the back end could not do for it
     * (parse it, run it, write its reply) for want of memory or a thread, or
     * by a fault of its own, is handed to the runner, and a command the
     * program waits for is answered with an error if it had no final line yet.
     */
    public void handle(String line) throws InterruptedException {
        long answered = out.finalLines();
        Command<C> c = null;
        try {
            int paren = line.indexOf('(');
            c = paren < 0 ? null : find(line.substring(0, paren + 1));
            if (c == null) {
                Log.write("unknown command: " + Failures.shown(line));
                return;
            }
            Args args;
            try {
                args = Args.parse(line, paren + 1, c.schema());
            } catch (Args.Malformed e) {
                Log.write("malformed command (" + e.getMessage() + "): " + Failures.shown(line));
                if (c.answers()) {
                    out.error("Malformed command: " + Failures.shown(line));
                }
                return;
            }
            run(c, args);
        } catch (RuntimeException | OutOfMemoryError | StackOverflowError e) {
            try {
                notCarriedOut(c, line, Failures.shown(line), answered, e);
            } catch (OutOfMemoryError again) {
                // Not even the line's name could be made.
                notCarriedOut(c, UNNAMED, UNNAMED, answered, again);
            }
        }
    }

    /** Names a line in the fewest words, should memory not run to naming it; made before anything can fail. */
    private static final String UNNAMED = "a command the back end had no memory for";

    /**
     * A line the reader had no memory to hold, known by how it begins and its
     * length: its command is not carried out, as one whose arguments could not be held.
     */
    public void unheld(String head, long bytes, Throwable failure) {
        int paren = head.indexOf('(');
        Command<C> c = paren < 0 ? null : find(head.substring(0, paren + 1));
        String named = Failures.unheldLine(head, bytes);
        notCarriedOut(c, named, named, out.finalLines(), failure);
    }

    private void run(Command<C> c, Args args) throws InterruptedException {
        Step<C> step = new Step<>(c, context, args);
        if (c.reply() == Command.Reply.ANSWERS) {
            runner.replyAwaited();
        } else if (c.reply() == Command.Reply.EVENTS) {
            out.eventsAwaited();
        }
        if (c.waits()) {
            runner.runWaiting(step);
        } else {
            runner.runChange(step);
        }
    }

    /**
     * The command (null when none is known) of the line, named so in the
     * reply, was cut short by the failure. The heap may still be full of what
     * the program keeps: the user is told first, then the waiting program is
     * answered, and the log, which needs memory for its line, comes last and
     * may go without.
     */
    private void notCarriedOut(Command<C> c, String line, String named, long answered, Throwable failure) {
        runner.failed(line, failure);
        if (c != null && c.answers() && out.finalLines() == answered) {
            answerFailed(named);
        }
        try {
            Log.write("command failed (" + failure + "): " + named);
        } catch (OutOfMemoryError e) {
            // The line is the user's already; the log goes without.
        }
    }

    /** A waiting program is answered, in the fewest words should memory not run to naming its line. */
    private void answerFailed(String named) {
        try {
            out.error("Failed: " + named);
        } catch (OutOfMemoryError e) {
            out.error(FAILED_UNNAMED);
        }
    }

    private static final String FAILED_UNNAMED = "Failed: " + UNNAMED;
}
