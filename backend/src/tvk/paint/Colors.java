package tvk.paint;

import java.util.HashMap;
import java.util.HashSet;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.Set;
import java.util.function.Consumer;

/**
 * Colour texts as the program sends them: one of 13 names (case, blanks and
 * underscores ignored), "#RRGGBB" (opaque) or "#AARRGGBB"; "" is the default.
 *
 * The library takes any text as a colour and leaves the judging to the back
 * end, so a text that names no colour is drawn in black, and the user is
 * told why once per name, when something is first drawn with it.
 */
public final class Colors {
    /** The colour of a text that names none. */
    public static final int BLACK = 0xFF000000;

    /** In the library's order, which the line about an unknown colour lists. */
    private static final Map<String, Integer> NAMES = new LinkedHashMap<>();

    static {
        NAMES.put("black", BLACK);
        NAMES.put("darkgray", 0xFF595959);
        NAMES.put("gray", 0xFF999999);
        NAMES.put("lightgray", 0xFFBFBFBF);
        NAMES.put("white", 0xFFFFFFFF);
        NAMES.put("red", 0xFFFF0000);
        NAMES.put("yellow", 0xFFFFFF00);
        NAMES.put("green", 0xFF00FF00);
        NAMES.put("cyan", 0xFF00FFFF);
        NAMES.put("blue", 0xFF0000FF);
        NAMES.put("magenta", 0xFFFF00FF);
        NAMES.put("orange", 0xFFFFC800);
        NAMES.put("pink", 0xFFFFAFAF);
    }

    private Colors() {
    }

    /** The packed colour of a text, null for "" (the default), or an IllegalArgumentException. */
    public static Integer parse(String text) {
        if (text.isEmpty()) {
            return null;
        }
        return argb(text);
    }

    /** The colour texts met so far, since a program tends to use the same few again and again. */
    private static final Map<String, Integer> KNOWN = new HashMap<>();

    /** The packed 0xAARRGGBB value of a non-empty colour text. */
    private static int argb(String text) {
        Integer known = KNOWN.get(text);
        if (known != null) {
            return known;
        }
        int value = convert(text);
        if (KNOWN.size() < 1024) {
            KNOWN.put(text, value);
        }
        return value;
    }

    private static int convert(String text) {
        if (text.startsWith("#")) {
            String digits = text.substring(1).trim();
            if (digits.isEmpty() || digits.length() > 8) {
                throw new IllegalArgumentException("Illegal color - " + text);
            }
            long value;
            try {
                value = Long.parseLong(digits, 16);
            } catch (NumberFormatException e) {
                throw new IllegalArgumentException("Illegal color - " + text);
            }
            // Eight digits carry their own alpha; fewer are opaque.
            int alpha = digits.length() == 8 ? 0 : 0xFF;
            return (alpha << 24) | (int) value;
        }
        Integer named = NAMES.get(canonical(text));
        if (named == null) {
            throw new IllegalArgumentException("Undefined color - " + text);
        }
        return named;
    }

    /** Where the line about a text that names no colour goes; standard error until the back end says otherwise. */
    private static volatile Consumer<String> teller = new Consumer<String>() {
        @Override
        public void accept(String line) {
            System.err.println(line);
        }
    };

    /** The names (or "#" texts) already said, each once. */
    private static final Set<String> TOLD = new HashSet<>();

    /** Sends the line about a text that names no colour there from now on. */
    public static void tellUnknownTo(Consumer<String> where) {
        teller = where;
    }

    /**
     * Something is drawn in black for a text that names no colour: the first
     * time for this name (matched as names are, case, blanks and underscores
     * ignored; a "#" text as it is) the user is told.
     */
    public static void drawnInBlack(String text) {
        String name = text.startsWith("#") ? text : canonical(text);
        synchronized (TOLD) {
            if (!TOLD.add(name)) {
                return;
            }
        }
        teller.accept(unknownLine(text));
    }

    private static String unknownLine(String text) {
        StringBuilder b = new StringBuilder("tvk.jar: unknown colour \"").append(text)
                .append("\"; drawn in black; known: ");
        for (String known : NAMES.keySet()) {
            b.append(known).append(", ");
        }
        return b.append("#rrggbb, #aarrggbb").toString();
    }

    private static String canonical(String name) {
        StringBuilder b = new StringBuilder();
        for (int i = 0; i < name.length(); i++) {
            char ch = name.charAt(i);
            if (ch == '_' || ch == ' ' || (ch >= 9 && ch <= 13)) {
                continue;
            }
            b.append(ch >= 'A' && ch <= 'Z' ? (char) (ch + 32) : ch);
        }
        return b.toString();
    }
}
