package tvk.view;

import tvk.protocol.CommandInput;

/**
 * The console that the program's standard streams reach: its own terminal
 * (TerminalConsole) or, on a desktop, a window of its own (ConsoleWindow).
 */
public interface Console {
    /** What readLine gives when the command pipe ends while it waits: nobody is left to answer. */
    String ABANDONED = new String("<abandoned>");
    /**
     * What readLine gives when the console was closed and the console-closed
     * event has already gone to the event queue, which sends it ahead of any
     * reply: only the error line is left to send.
     */
    String CLOSED_ANNOUNCED = new String("<closed, announced>");

    /** Shows the text; error text is set apart from the program's own. */
    void print(String text, boolean isError);

    void println();

    /** Lets the text written so far be seen. */
    void flush();

    /**
     * The next console line without its newline; null when console input has
     * ended (the caller announces the console closed); ABANDONED or
     * CLOSED_ANNOUNCED. Waits in short steps, so that the end of the commands
     * cuts it short.
     */
    String readLine(CommandInput commands) throws InterruptedException;

    /**
     * Why console text could not be written (a closed or full standard output),
     * as the system says it; null when every text was written. A console window
     * shows all it is given.
     */
    default String lostBecause() {
        return null;
    }

    /** A terminal has nothing to clear, and no font, place or size to change. */
    default void clear() {
    }

    default void setFont(String font) {
    }

    default void setLocation(int x, int y) {
    }

    default void setSize(double width, double height) {
    }
}
