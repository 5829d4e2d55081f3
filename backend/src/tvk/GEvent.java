package tvk;

/**
 * An event line waiting to be sent, without its "event:" prefix, with what
 * event masks need to know of it.
 *
 * @param eventClass the event's class bit; 0 for the notices that end the program, which every mask takes
 * @param timerId the timer of a tick, else null
 */
record GEvent(String text, int eventClass, boolean click, String timerId) {
    static final int ACTION = 16;
    static final int KEY = 32;
    static final int TIMER = 64;
    static final int WINDOW = 128;
    static final int MOUSE = 256;
    /** Selects "mouseClicked" events alone. */
    static final int CLICK = 512;

    boolean matches(int mask) {
        return eventClass == 0 || (mask & eventClass) != 0 || (click && (mask & CLICK) != 0);
    }

    private static double now() {
        return System.currentTimeMillis();
    }

    /** The modifiers are the keys and buttons held down, as Java's extended modifier bits. */
    static GEvent mouse(String name, String windowId, int modifiers, double x, double y) {
        return new GEvent(name + "(" + quote(windowId) + ", " + Numbers.format(now()) + ", " + modifiers + ", "
                + Numbers.format(x) + ", " + Numbers.format(y) + ")", MOUSE, name.equals("mouseClicked"), null);
    }

    static GEvent key(String name, String windowId, int modifiers, int keyChar, int keyCode) {
        return new GEvent(name + "(" + quote(windowId) + ", " + Numbers.format(now()) + ", " + modifiers + ", "
                + keyChar + ", " + keyCode + ")", KEY, false, null);
    }

    static GEvent action(String sourceId, String command) {
        return new GEvent("actionPerformed(" + quote(sourceId) + ", " + quote(command) + ", "
                + Numbers.format(now()) + ")", ACTION, false, null);
    }

    static GEvent tick(String timerId) {
        return new GEvent("timerTicked(" + quote(timerId) + ", " + Numbers.format(now()) + ")", TIMER, false, timerId);
    }

    static GEvent window(String name, String windowId) {
        return new GEvent(name + "(" + quote(windowId) + ", " + Numbers.format(now()) + ")", WINDOW, false, null);
    }

    /** "lastWindowClosed" or "consoleWindowClosed": no arguments, taken by every mask. */
    static GEvent notice(String name) {
        return new GEvent(name, 0, false, null);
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
