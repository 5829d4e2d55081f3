package tvk.commands;

import static tvk.protocol.Command.Reply.ANSWERS;
import static tvk.protocol.Command.Reply.NONE;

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
            new Command<>("QVRConsole.print(", "quoted boolean", NONE, (b, a) -> b.console().print(a.text(0), a.bool(1))),
            new Command<>("QVRConsole.println(", "", NONE, (b, a) -> b.console().println()),
            Command.waiting("QVRConsole.getLine(", "", ANSWERS, ConsoleCommands::getLine),
            new Command<>("QVRConsole.clear(", "", NONE, (b, a) -> b.console().clear()),
            new Command<>("QVRConsole.setFont(", "raw", NONE, (b, a) -> b.console().setFont(a.text(0))),
            new Command<>("QVRConsole.setLocation(", "integer integer", NONE,
                    (b, a) -> b.console().setLocation(a.integer(0), a.integer(1))),
            new Command<>("QVRConsole.setSize(", "number number", NONE,
                    (b, a) -> b.console().setSize(a.number(0), a.number(1))));

    /**
     * A console line; at the end of console input, the console-closed event
     * (unless it went out before) and then an error line. While it waits, the
     * notices that end the program (the user closed the last window or the
     * console window) go out at once: the program reads event lines while it
     * waits for the line, and would otherwise never hear of them.
     */
    private static void getLine(Context b, Args a) throws InterruptedException {
        b.console().flush();
        String line = b.console().readLine(b.input(), () -> sendNotices(b));
        if (line == null) {
            b.out().event(EventLine.notice(EventLine.Notice.CONSOLE_WINDOW_CLOSED).text());
            b.out().error(INPUT_ENDED);
        } else if (line == Console.CLOSED_ANNOUNCED) {
            sendNotices(b);
            b.out().error(INPUT_ENDED);
        } else if (line != Console.ABANDONED) {
            b.out().result(line);
        }
    }

    private static void sendNotices(Context b) {
        List<EventLine> notices = b.events().takeMatching(0);
        for (EventLine notice : notices) {
            b.out().event(notice.text());
        }
        if (!notices.isEmpty()) {
            b.out().flush();
        }
    }
}
