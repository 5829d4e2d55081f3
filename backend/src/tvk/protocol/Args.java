package tvk.protocol;

import java.util.ArrayList;
import java.util.List;

/**
 * The arguments of one command line, parsed by the command's declared schema.
 * Texts between double quotes are of three kinds: ids and raw texts are taken
 * as they stand, quoted texts are unescaped the way the program escapes them.
 * A raw text that is the last argument runs to the line's closing "\")" and
 * may itself hold double quotes.
 */
public final class Args {
    enum Kind { ID, NUMBER, INTEGER, BOOLEAN, QUOTED, RAW, OPTIONS, WINDOW }

    public static final class Malformed extends Exception {
        private static final long serialVersionUID = 1L;

        Malformed(String message) {
            super(message);
        }
    }

    private final Object[] values;

    private Args(Object[] values) {
        this.values = values;
    }

    public String id(int i) {
        return (String) values[i];
    }

    public String text(int i) {
        return (String) values[i];
    }

    public double number(int i) {
        return (Double) values[i];
    }

    public int integer(int i) {
        return (Integer) values[i];
    }

    public boolean bool(int i) {
        return (Boolean) values[i];
    }

    @SuppressWarnings("unchecked")
    public List<String> options(int i) {
        return (List<String>) values[i];
    }

    /** The kinds of a blank-separated schema such as "id number boolean"; "" has none. */
    static Kind[] schema(String schema) {
        if (schema.isEmpty()) {
            return new Kind[0];
        }
        String[] words = schema.split(" ");
        Kind[] kinds = new Kind[words.length];
        for (int i = 0; i < words.length; i++) {
            kinds[i] = Kind.valueOf(words[i].toUpperCase());
        }
        return kinds;
    }

    /** Parses the arguments that start at {@code start} (just after the "(") up to the final ")". */
    static Args parse(String line, int start, Kind[] schema) throws Malformed {
        Cursor c = new Cursor(line, start);
        Object[] values = new Object[schema.length];
        for (int i = 0; i < schema.length; i++) {
            c.skipBlanks();
            if (i > 0) {
                c.expect(',');
                c.skipBlanks();
            }
            boolean last = i == schema.length - 1;
            values[i] = c.read(schema[i], last);
        }
        c.skipBlanks();
        c.expect(')');
        if (c.pos != line.length()) {
            throw new Malformed("text after the closing parenthesis");
        }
        return new Args(values);
    }

    private static final class Cursor {
        final String s;
        int pos;

        Cursor(String s, int pos) {
            this.s = s;
            this.pos = pos;
        }

        void skipBlanks() {
            while (pos < s.length() && s.charAt(pos) == ' ') {
                pos++;
            }
        }

        void expect(char ch) throws Malformed {
            if (pos >= s.length() || s.charAt(pos) != ch) {
                throw new Malformed("expected '" + ch + "' at column " + (pos + 1));
            }
            pos++;
        }

        Object read(Kind kind, boolean last) throws Malformed {
            return switch (kind) {
                case ID, WINDOW -> plainText();
                case RAW -> last ? lastRawText() : plainText();
                case QUOTED -> quotedText();
                case NUMBER -> Numbers.parse(token());
                case INTEGER -> integer(token());
                case BOOLEAN -> bool(token());
                case OPTIONS -> options();
            };
        }

        /** A double quote, any bytes but a double quote, a double quote. */
        private String plainText() throws Malformed {
            expect('"');
            int end = s.indexOf('"', pos);
            if (end < 0) {
                throw new Malformed("unterminated text");
            }
            String text = s.substring(pos, end);
            pos = end + 1;
            return text;
        }

        private String lastRawText() throws Malformed {
            expect('"');
            if (!s.endsWith("\")") || s.length() - 2 < pos) {
                throw new Malformed("raw text does not end the line with \")");
            }
            String text = s.substring(pos, s.length() - 2);
            pos = s.length() - 1;
            return text;
        }

        /** The written form of the program's quoted texts: backslash escapes, octal and hex codes. */
        private String quotedText() throws Malformed {
            expect('"');
            StringBuilder b = new StringBuilder();
            while (true) {
                if (pos >= s.length()) {
                    throw new Malformed("unterminated quoted text");
                }
                char ch = s.charAt(pos++);
                if (ch == '"') {
                    return b.toString();
                }
                if (ch != '\\') {
                    b.append(ch);
                    continue;
                }
                if (pos >= s.length()) {
                    throw new Malformed("unterminated quoted text");
                }
                char e = s.charAt(pos++);
                if (e >= '0' && e <= '9') {
                    pos--;
                    b.append((char) (numericEscape(8, 3) & 0xFF));
                } else if (e == 'x') {
                    b.append((char) (numericEscape(16, 2) & 0xFF));
                } else {
                    b.append(simpleEscape(e));
                }
            }
        }

        private int numericEscape(int base, int maxDigits) {
            int value = 0;
            for (int n = 0; n < maxDigits && pos < s.length(); n++) {
                int digit = Character.digit(s.charAt(pos), base == 8 ? 10 : 16);
                if (digit < 0) {
                    break;
                }
                value = base * value + digit;
                pos++;
            }
            return value;
        }

        private static char simpleEscape(char e) {
            return switch (e) {
                case 'a' -> 7;
                case 'b' -> 8;
                case 'f' -> 12;
                case 'n' -> 10;
                case 'r' -> 13;
                case 't' -> 9;
                case 'v' -> 11;
                default -> e;
            };
        }

        private String token() throws Malformed {
            int start = pos;
            while (pos < s.length()) {
                char ch = s.charAt(pos);
                if (ch == ',' || ch == ')' || ch == ' ') {
                    break;
                }
                pos++;
            }
            if (pos == start) {
                throw new Malformed("missing value at column " + (start + 1));
            }
            return s.substring(start, pos);
        }

        private static Integer integer(String t) throws Malformed {
            try {
                return Integer.valueOf(t);
            } catch (NumberFormatException e) {
                throw new Malformed("not an integer: " + t);
            }
        }

        private static Boolean bool(String t) throws Malformed {
            if (t.equals("true")) {
                return Boolean.TRUE;
            }
            if (t.equals("false")) {
                return Boolean.FALSE;
            }
            throw new Malformed("not a boolean: " + t);
        }

        /** "{" quoted texts separated by commas "}". */
        private List<String> options() throws Malformed {
            expect('{');
            List<String> list = new ArrayList<>();
            skipBlanks();
            if (pos < s.length() && s.charAt(pos) == '}') {
                pos++;
                return list;
            }
            while (true) {
                skipBlanks();
                list.add(quotedText());
                skipBlanks();
                if (pos < s.length() && s.charAt(pos) == '}') {
                    pos++;
                    return list;
                }
                expect(',');
            }
        }
    }
}
