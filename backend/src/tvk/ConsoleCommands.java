package tvk;

import static tvk.Dispatcher.Reply.ANSWERS;
import static tvk.Dispatcher.Reply.NONE;

/** The console window's commands, served by the program's own standard streams. */
final class ConsoleCommands {
    /** The error line that follows the console-closed event when console input ends. */
    static final String INPUT_ENDED = "Console input ended";

    private ConsoleCommands() {
    }

    static void register(Backend b) {
        Dispatcher d = b.dispatcher;
        d.on("QVRConsole.print(", "quoted boolean", NONE, a -> b.console.print(a.text(0), a.bool(1)));
        d.on("QVRConsole.println(", "", NONE, a -> b.console.println());
        d.onBlocking("QVRConsole.getLine(", "", ANSWERS, a -> {
            b.console.flush();
            String line = b.console.readLine(b.input);
            if (line != null) {
                b.out.result(line);
            } else if (!b.input.ended()) {
                b.out.event(Events.notice("consoleWindowClosed").text);
                b.out.error(INPUT_ENDED);
            }
        });
        d.on("QVRConsole.clear(", "", NONE, a -> { });
        d.on("QVRConsole.setFont(", "raw", NONE, a -> { });
        d.on("QVRConsole.setLocation(", "integer integer", NONE, a -> { });
        d.on("QVRConsole.setSize(", "number number", NONE, a -> { });
    }
}
