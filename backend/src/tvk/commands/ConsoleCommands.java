package tvk.commands;

import static tvk.protocol.Command.Reply.ANSWERS;
import static tvk.protocol.Command.Reply.NONE;
import static tvk.protocol.Command.Runs.WAITING;

import java.util.List;
import tvk.protocol.Args;
import tvk.protocol.Command;
import tvk.protocol.EventLine;
import tvk.view.Console;

/** The console's commands, served by the program's terminal or by the console window. */
final class ConsoleCommands {
    /** The error line that follows the console-closed event when console input ends. */
    static final String INPUT_ENDED = "Console input ended";

    private ConsoleCommands() {
    }

    static final List<Command<Context>> COMMANDS = List.of(
            new Command<Context>("QVRConsole.print(", "quoted boolean", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.console().print(a.text(0), a.bool(1));
                }
            },
            new Command<Context>("QVRConsole.println(", "", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.console().println();
                }
            },
            new Command<Context>("QVRConsole.getLine(", "", ANSWERS, WAITING) {
                @Override
                public void run(Context b, Args a) throws InterruptedException {
                    getLine(b);
                }
            },
            new Command<Context>("QVRConsole.clear(", "", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.console().clear();
                }
            },
            new Command<Context>("QVRConsole.setFont(", "raw", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.console().setFont(a.text(0));
                }
            },
            new Command<Context>("QVRConsole.setLocation(", "integer integer", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.console().setLocation(a.integer(0), a.integer(1));
                }
            },
            new Command<Context>("QVRConsole.setSize(", "number number", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.console().setSize(a.number(0), a.number(1));
                }
            });

    /**
     * A console line; at the end of console input, the console-closed event
     * (unless it went out before) and then an error line. While it waits, the
     * notices that end the program go out at once, as for every reply
     * (EventQueue).
     */
    private static void getLine(Context b) throws InterruptedException {
        b.console().flush();
        String line = b.console().readLine(b.input());
        if (line == null) {
            b.out().event(EventLine.notice(EventLine.Notice.CONSOLE_WINDOW_CLOSED).text());
            b.out().error(INPUT_ENDED);
        } else if (line == Console.CLOSED_ANNOUNCED) {
            b.out().error(INPUT_ENDED);
        } else if (line != Console.ABANDONED) {
            b.out().result(line);
        }
    }
}
