package tvk.model;

import java.awt.event.KeyEvent;
import tvk.paint.Fonts;
import tvk.protocol.WireText;

/**
 * The text of a text field or a text area with the caret where the user
 * edits it: printable characters go in at the caret, BackSpace takes away
 * the character before it and Delete the one after it, Left and Right move
 * it by a character, Home and End to the ends of its line (and Up and Down
 * between lines, where there are lines). The caret never stands inside a
 * character that Java keeps as two chars.
 *
 * The text is kept as it shows (WireText); the program's bytes that it was
 * set to are kept too, and go back as they came until the user changes the
 * text, so that bytes that are not UTF-8 survive a round trip.
 */
final class EditableText {
    private static final char DELETE = '\u007f';

    private String text = "";
    private int caret;
    /** The program's bytes last set, one char per byte, and the text they show as. */
    private String sent = "";
    private String sentShown = "";

    /** The text as it shows. */
    String shown() {
        return text;
    }

    /** The text as the program gets it: the bytes it set while the text is unchanged, else its UTF-8 bytes. */
    String wire() {
        return text.equals(sentShown) ? sent : WireText.encode(text);
    }

    int caret() {
        return caret;
    }

    /** Text set by the program, as its bytes: the caret goes to its end, as a user would go on typing there. */
    void set(String wire) {
        // Decoded first: a text there is no memory for leaves the one before whole.
        String shown = WireText.decode(wire);
        sent = wire;
        sentShown = shown;
        text = shown;
        caret = text.length();
    }

    /** Puts the caret at an index of the text (clamped), at a character's start. */
    void moveTo(int index) {
        caret = Math.max(0, Math.min(text.length(), index));
        if (caret > 0 && caret < text.length() && Character.isLowSurrogate(text.charAt(caret))
                && Character.isHighSurrogate(text.charAt(caret - 1))) {
            caret--;
        }
    }

    /** A typed character: BackSpace and Delete edit, ENTER is a new line, other controls change nothing. */
    void typed(char ch) {
        if (ch == '\b') {
            if (caret > 0) {
                int from = text.offsetByCodePoints(caret, -1);
                text = text.substring(0, from) + text.substring(caret);
                caret = from;
            }
        } else if (ch == DELETE) {
            if (caret < text.length()) {
                text = text.substring(0, caret) + text.substring(text.offsetByCodePoints(caret, 1));
            }
        } else if (ch == '\n' || ch == '\r') {
            insert("\n");
        } else if (!Character.isISOControl(ch) && Character.isDefined(ch)) {
            insert(String.valueOf(ch));
        }
    }

    private void insert(String s) {
        text = text.substring(0, caret) + s + text.substring(caret);
        caret += s.length();
    }

    /** A key that moves the caret; Up and Down only when the text is lines. Other keys change nothing. */
    void keyPressed(int keyCode, boolean lines) {
        switch (keyCode) {
            case KeyEvent.VK_LEFT -> caret = caret == 0 ? 0 : text.offsetByCodePoints(caret, -1);
            case KeyEvent.VK_RIGHT -> caret = caret == text.length() ? caret : text.offsetByCodePoints(caret, 1);
            case KeyEvent.VK_HOME -> caret = lineStart(caret);
            case KeyEvent.VK_END -> caret = lineEnd(caret);
            case KeyEvent.VK_UP -> {
                if (lines && lineStart(caret) > 0) {
                    toColumn(lineStart(lineStart(caret) - 1), caret - lineStart(caret));
                }
            }
            case KeyEvent.VK_DOWN -> {
                if (lines && lineEnd(caret) < text.length()) {
                    toColumn(lineEnd(caret) + 1, caret - lineStart(caret));
                }
            }
            default -> {
            }
        }
    }

    /** To the column of the line that starts at the index, or that line's end when it is shorter. */
    private void toColumn(int start, int column) {
        moveTo(Math.min(start + column, lineEnd(start)));
    }

    int lineStart(int index) {
        return text.lastIndexOf('\n', index - 1) + 1;
    }

    int lineEnd(int index) {
        int end = text.indexOf('\n', index);
        return end < 0 ? text.length() : end;
    }

    /**
     * The index in the text of the line starting at the index given that lies
     * nearest to the width along it, for the font: where a click puts the caret.
     */
    int nearest(int start, double along, String font) {
        int end = lineEnd(start);
        int best = start;
        double bestDistance = Math.abs(along);
        for (int i = start; i < end; i = text.offsetByCodePoints(i, 1)) {
            int next = text.offsetByCodePoints(i, 1);
            double distance = Math.abs(Fonts.measure(font, text.substring(start, next)).width() - along);
            if (distance < bestDistance) {
                best = next;
                bestDistance = distance;
            }
        }
        return best;
    }
}
