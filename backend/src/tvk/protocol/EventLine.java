package tvk.protocol;

/**
 * An event line waiting to be sent, without its "event:" prefix: the text the
 * program reads, and what event requests select it by.
 *
 * @param type the event's type; null for the notices that end the program, which every mask takes
 * @param timerId the timer of a tick, else null
 */
public record EventLine(String text, EventType type, String timerId) {
    /**
     * What ends the program rather than tells it of input: no event type names
     * these, and every mask takes them. Each has a line and, for a program that
     * reads no line, a byte of its own (NoticeOutput).
     */
    public enum Notice {
        LAST_WINDOW_CLOSED("lastWindowClosed", 'L'),
        CONSOLE_WINDOW_CLOSED("consoleWindowClosed", 'C');

        private final String wireName;
        private final int code;

        Notice(String wireName, char code) {
            this.wireName = wireName;
            this.code = code;
        }

        String wireName() {
            return wireName;
        }

        /** The byte that tells the program of the notice outside the line protocol. */
        int code() {
            return code;
        }

        /** The notice whose line is the text; null for any other text. */
        static Notice of(String text) {
            for (Notice n : values()) {
                if (n.wireName.equals(text)) {
                    return n;
                }
            }
            return null;
        }
    }

    public boolean selectedBy(int mask) {
        return type == null || type.selectedBy(mask);
    }

    /** Whether the line is a notice that ends the program rather than an event of input. */
    public boolean isNotice() {
        return type == null;
    }

    /** The notice the line is; null for an event of input. */
    public Notice notice() {
        return isNotice() ? Notice.of(text) : null;
    }

    private static double now() {
        return System.currentTimeMillis();
    }

    /** The modifiers are the keys and buttons held down, as Java's extended modifier bits. */
    public static EventLine mouse(EventType type, String windowId, int modifiers, double x, double y) {
        return new EventLine(of(type, EventClass.MOUSE_CLASS) + "(" + quote(windowId) + ", " + Numbers.format(now())
                + ", " + modifiers + ", " + Numbers.format(x) + ", " + Numbers.format(y) + ")", type, null);
    }

    public static EventLine key(EventType type, String windowId, int modifiers, int keyChar, int keyCode) {
        return new EventLine(of(type, EventClass.KEY_CLASS) + "(" + quote(windowId) + ", " + Numbers.format(now())
                + ", " + modifiers + ", " + keyChar + ", " + keyCode + ")", type, null);
    }

    public static EventLine window(EventType type, String windowId) {
        return new EventLine(of(type, EventClass.WINDOW_CLASS) + "(" + quote(windowId) + ", "
                + Numbers.format(now()) + ")", type, null);
    }

    public static EventLine action(String sourceId, String command) {
        return new EventLine(EventType.ACTION_PERFORMED.wireName() + "(" + quote(sourceId) + ", " + quote(command)
                + ", " + Numbers.format(now()) + ")", EventType.ACTION_PERFORMED, null);
    }

    public static EventLine tick(String timerId) {
        return new EventLine(EventType.TIMER_TICKED.wireName() + "(" + quote(timerId) + ", " + Numbers.format(now())
                + ")", EventType.TIMER_TICKED, timerId);
    }

    /** A notice has no arguments. */
    public static EventLine notice(Notice notice) {
        return new EventLine(notice.wireName(), null, null);
    }

    /** The type's name, when it is of the class whose arguments the line is given. */
    private static String of(EventType type, EventClass eventClass) {
        if (type.eventClass() != eventClass) {
            throw new IllegalArgumentException(type + " is not of " + eventClass);
        }
        return type.wireName();
    }

    /** A text between double quotes; only the double quote, backslash, line feed and carriage return are escaped. */
    static String quote(String text) {
        StringBuilder b = new StringBuilder(text.length() + 2).append('"');
        for (int i = 0; i < text.length(); i++) {
            char ch = text.charAt(i);
            switch (ch) {
                case '"' -> b.append("\\\"");
                case '\\' -> b.append("\\\\");
                case '\n' -> b.append("\\n");
                case '\r' -> b.append("\\r");
                default -> b.append(ch);
            }
        }
        return b.append('"').toString();
    }
}
