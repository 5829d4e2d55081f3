package tvk;

import static tvk.Dispatcher.Reply.ANSWERS;
import static tvk.Dispatcher.Reply.NONE;

/** The console window's commands, served by the program's own standard streams. */
final class ConsoleCommands extends Dispatcher.Family {
    /** The error line that follows the console-closed event when console input ends. */
    static final String INPUT_ENDED = "Console input ended";

    private static final int PRINT = 0;
    private static final int PRINTLN = 1;
    private static final int GET_LINE = 2;
    private static final int IGNORED = 3;

    ConsoleCommands(Backend b) {
        super(b);
        on("QVRConsole.print(", "quoted boolean", NONE, PRINT);
        on("QVRConsole.println(", "", NONE, PRINTLN);
        onBlocking("QVRConsole.getLine(", "", ANSWERS, GET_LINE);
        // A console without a window has no font, place or size to change, and nothing to clear.
        on("QVRConsole.clear(", "", NONE, IGNORED);
        on("QVRConsole.setFont(", "raw", NONE, IGNORED);
        on("QVRConsole.setLocation(", "integer integer", NONE, IGNORED);
        on("QVRConsole.setSize(", "number number", NONE, IGNORED);
    }

    @Override
    void run(int command, Args a) throws InterruptedException {
        switch (command) {
            case PRINT:
                b.console.print(a.text(0), a.bool(1));
                break;
            case PRINTLN:
                b.console.println();
                break;
            case GET_LINE:
                getLine();
                break;
            default:
                break;
        }
    }

    /** A console line; at the end of console input, the console-closed event and then an error line. */
    private void getLine() throws InterruptedException {
        b.console.flush();
        String line = b.console.readLine(b.input);
        if (line == null) {
            b.out.event(Events.notice("consoleWindowClosed").text);
            b.out.error(INPUT_ENDED);
        } else if (line != Console.ABANDONED) {
            b.out.result(line);
        }
    }
}
