package tvk.paint;

import java.util.HashMap;
import java.util.Map;

/**
 * Colour texts as the program sends them: one of 13 names (case, blanks and
 * underscores ignored), "#RRGGBB" (opaque) or "#AARRGGBB"; "" is the default.
 */
public final class Colors {
    private static final Map<String, Integer> NAMES = new HashMap<>();

    static {
        NAMES.put("black", 0xFF000000);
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
