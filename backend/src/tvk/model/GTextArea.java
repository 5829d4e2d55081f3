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
 * Lines of text in a box of the size it was created with, on its background
 * colour; what does not fit in the box is cut off. While it has the keyboard
 * it shows its caret.
 */
public final class GTextArea extends GInteractor {
    /** Between the box's outline and the text. */
    private static final int LEFT = 3;
    private static final int TOP = 2;

    private final EditableText edit = new EditableText();
    private String font = Fonts.DEFAULT;
    /** Packed 0xAARRGGBB. */
    private int background = 0xFFFFFFFF;
    private boolean editable = true;

    public GTextArea(String id, double width, double height) {
        super(id, "");
        setSize(width, height);
    }

    /** A font as Java names it, "Monospaced-12" say. */
    public void setFont(String font) {
        this.font = font;
    }

    /** Packed 0xAARRGGBB; null is the default, white. */
    public void setBackground(Integer argb) {
        background = argb == null ? 0xFFFFFFFF : argb;
    }

    public void setEditable(boolean editable) {
        this.editable = editable;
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

    /** A press puts the caret at the character boundary nearest the pointer; it fires no action event. */
    @Override
    public EventLine mouse(EventType type, double u, double v) {
        if (type == EventType.MOUSE_PRESSED && editable) {
            int line = (int) Math.max(0, Math.floor((v - TOP) / lineHeight()));
            int start = 0;
            for (int i = 0; i < line && edit.lineEnd(start) < shown().length(); i++) {
                start = edit.lineEnd(start) + 1;
            }
            edit.moveTo(edit.nearest(start, u - LEFT, font));
        }
        return null;
    }

    @Override
    public boolean takesKeys() {
        return editable;
    }

    /** As a text field's typing, but ENTER starts a new line. */
    @Override
    public EventLine typed(char ch) {
        edit.typed(ch);
        return null;
    }

    @Override
    public void keyPressed(int keyCode) {
        edit.keyPressed(keyCode, true);
    }

    private double lineHeight() {
        return Math.max(1, Fonts.measure(font, "").lineHeight());
    }

    @Override
    Size naturalSize() {
        return new Size(0, 0);
    }

    @Override
    void paint(Graphics2D g) {
        int w = ControlLook.pixels(width());
        int h = ControlLook.pixels(height());
        ControlLook.box(g, 0, 0, w, h, background);
        if (!Fonts.usable()) {
            return;
        }
        Graphics2D inside = (Graphics2D) g.create();
        inside.clipRect(1, 1, w - 1, h - 1);
        inside.setFont(Fonts.get(font));
        inside.setColor(Color.BLACK);
        TextMetrics m = Fonts.measure(font, "");
        double baseline = TOP + m.ascent();
        int start = 0;
        // The lines below the box are not drawn at all: a long text costs only what shows.
        while (baseline - m.ascent() < h) {
            int end = edit.lineEnd(start);
            inside.drawString(shown().substring(start, end), (float) LEFT, (float) baseline);
            if (hasKeyboard() && edit.caret() >= start && edit.caret() <= end) {
                double along = Fonts.measure(font, shown().substring(start, edit.caret())).width();
                ControlLook.caret(inside, (int) Math.round(LEFT + along), (int) Math.round(baseline - m.ascent()),
                        (int) Math.round(m.ascent() + m.descent()));
            }
            if (end >= shown().length()) {
                break;
            }
            start = end + 1;
            baseline += lineHeight();
        }
        inside.dispose();
    }
}
