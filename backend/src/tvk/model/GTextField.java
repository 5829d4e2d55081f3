package tvk.model;

import java.awt.Color;
import java.awt.Graphics2D;
import tvk.paint.ControlLook;
import tvk.paint.Fonts;
import tvk.paint.Size;
import tvk.paint.TextMetrics;
import tvk.protocol.EventLine;
import tvk.protocol.EventType;

/**
 * One line of text in a white box; its natural width is the given number of
 * "m" widths. While it has the keyboard it shows its caret, and a text wider
 * than the box slides along so that the caret stays in sight.
 */
public final class GTextField extends GInteractor {
    private final int columns;
    private final EditableText edit = new EditableText();
    /** How far the text has slid to the left, in pixels. */
    private double slid;

    public GTextField(String id, int columns) {
        super(id, "");
        this.columns = columns;
    }

    /** The text as the program gets it: its bytes, one char per byte (see EditableText). */
    public String text() {
        return edit.wire();
    }

    /** The program's bytes, one char per byte; the field shows what they spell. */
    public void setText(String text) {
        edit.set(text);
    }

    /** The text as it shows. */
    private String shown() {
        return edit.shown();
    }

    /** A click only lets the user type into the field; ENTER is what fires it. */
    @Override
    public boolean takesKeys() {
        return true;
    }

    /** A press puts the caret at the character boundary nearest the pointer. */
    @Override
    public EventLine mouse(EventType type, double u, double v) {
        if (type == EventType.MOUSE_PRESSED) {
            edit.moveTo(edit.nearest(0, u - ControlLook.TEXT_INSET + slid(), Fonts.DEFAULT));
        }
        return null;
    }

    /** Printable characters go in at the caret, BackSpace and Delete take one away, ENTER fires the field. */
    @Override
    public EventLine typed(char ch) {
        if (ch == '\n' || ch == '\r') {
            return click();
        }
        edit.typed(ch);
        return null;
    }

    @Override
    public void keyPressed(int keyCode) {
        edit.keyPressed(keyCode, false);
    }

    /**
     * How far the text slides: not at all without the keyboard; with it, as
     * little as keeps the caret inside the box, and never leaving room after
     * the text's end that its start could fill.
     */
    private double slid() {
        if (!hasKeyboard()) {
            slid = 0;
            return 0;
        }
        double room = Math.max(1, width() - 2 * ControlLook.TEXT_INSET);
        double caretX = ControlLook.width(shown().substring(0, edit.caret()));
        double end = ControlLook.width(shown());
        slid = Math.min(slid, Math.max(0, end - room));
        slid = Math.max(slid, caretX - room);
        slid = Math.min(slid, caretX);
        return slid;
    }

    @Override
    Size naturalSize() {
        TextMetrics m = Fonts.measure(Fonts.DEFAULT, "m");
        return new Size(Math.max(0, columns) * m.width() + 8, m.lineHeight() + 8);
    }

    @Override
    void paint(Graphics2D g) {
        int w = ControlLook.pixels(width());
        int h = ControlLook.pixels(height());
        ControlLook.box(g, 0, 0, w, h, 0xFFFFFFFF);
        Graphics2D inside = (Graphics2D) g.create();
        inside.clipRect(1, 1, w - 1, h - 1);
        double x = ControlLook.TEXT_INSET - slid();
        ControlLook.label(inside, shown(), x, h, Color.BLACK);
        if (hasKeyboard()) {
            TextMetrics m = Fonts.measure(Fonts.DEFAULT, "");
            int top = (int) Math.round(ControlLook.baseline(h) - m.ascent());
            int caretX = (int) Math.round(x + ControlLook.width(shown().substring(0, edit.caret())));
            ControlLook.caret(inside, caretX, top, (int) Math.round(m.ascent() + m.descent()));
        }
        inside.dispose();
    }
}
