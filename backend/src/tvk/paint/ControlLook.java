package tvk.paint;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Graphics2D;
import tvk.protocol.Limits;

/**
 * How the controls look, in one place: the raised face of a button (sunken
 * while it is pressed), the white box that text is typed into, the tick box,
 * the slider's groove and knob, the chooser's drop-down mark and the caret.
 * Everything is drawn in whole pixels of the control's own frame: a box of
 * w by h has its outline on the columns 0 and w and the rows 0 and h.
 */
public final class ControlLook {
    static final Color EDGE = new Color(0x7A7A7A);
    static final Color FACE = new Color(0xEEEEEE);
    public static final Color PRESSED_FACE = new Color(0xD2D2D2);
    /** The bevel: light on the top and left inner edges of a raised face, shadow on the bottom and right. */
    static final Color LIGHT = Color.WHITE;
    public static final Color SHADOW = new Color(0xA8A8A8);
    static final Color GROOVE = new Color(0xC8C8C8);
    /** The item under the pointer in an open chooser's list. */
    public static final Color HOVERED = new Color(0x3D7BD9);
    /** Text on a control that cannot be used. */
    public static final Color DISABLED_TEXT = EDGE;

    /** The knob's width, when the slider is wide enough for it. */
    public static final int KNOB_WIDTH = 11;
    /** The tick box's side, when the control is high enough for it. */
    public static final int TICK_BOX = 13;
    /** Between a text and the left edge of the box it is typed into. */
    public static final int TEXT_INSET = 4;

    private ControlLook() {
    }

    /** A box of whole pixels: the size rounded, never less than one. */
    public static int pixels(double size) {
        return (int) Math.max(1, Math.min(Limits.MAX_WINDOW_SIDE, Math.round(size)));
    }

    /** A raised face with its outline; pressed, it sinks: a darker face, the bevel turned round. */
    public static void raised(Graphics2D g, int w, int h, boolean pressed) {
        g.setStroke(new BasicStroke(1));
        g.setColor(pressed ? PRESSED_FACE : FACE);
        g.fillRect(1, 1, w - 1, h - 1);
        if (w > 2 && h > 2) {
            g.setColor(pressed ? SHADOW : LIGHT);
            g.drawLine(1, 1, w - 2, 1);
            g.drawLine(1, 1, 1, h - 2);
            g.setColor(pressed ? LIGHT : SHADOW);
            g.drawLine(1, h - 1, w - 1, h - 1);
            g.drawLine(w - 1, 1, w - 1, h - 1);
        }
        g.setColor(EDGE);
        g.drawRect(0, 0, w, h);
    }

    /** A flat box of the colour given (packed 0xAARRGGBB) with its outline: where text is typed, a tick box. */
    public static void box(Graphics2D g, int x, int y, int w, int h, int inside) {
        g.setStroke(new BasicStroke(1));
        g.setColor(new Color(inside, true));
        g.fillRect(x + 1, y + 1, w - 1, h - 1);
        g.setColor(EDGE);
        g.drawRect(x, y, w, h);
    }

    /** A tick in the box of the side given whose top-left corner is at (x, y). */
    public static void tick(Graphics2D g, int x, int y, int side) {
        g.setColor(Color.BLACK);
        g.setStroke(new BasicStroke(2));
        int left = x + side / 4;
        int low = y + side * 3 / 4;
        g.drawLine(left, y + side / 2, x + side * 2 / 5, low);
        g.drawLine(x + side * 2 / 5, low, x + side * 3 / 4, y + side / 4);
        g.setStroke(new BasicStroke(1));
    }

    /** The groove a slider's knob runs in: across the box, centred on its height, from x0 to x1. */
    public static void groove(Graphics2D g, int x0, int x1, int h) {
        int top = h / 2 - 2;
        g.setColor(GROOVE);
        g.fillRect(x0, top, x1 - x0, 4);
        g.setColor(SHADOW);
        g.drawLine(x0, top, x1, top);
        g.drawLine(x0, top, x0, top + 4);
        g.setColor(LIGHT);
        g.drawLine(x0, top + 4, x1, top + 4);
    }

    /** The drop-down mark: a small triangle pointing down, centred on (x, y). */
    public static void dropMark(Graphics2D g, int x, int y) {
        g.setColor(Color.BLACK);
        for (int row = 0; row < 4; row++) {
            g.drawLine(x - 3 + row, y - 2 + row, x + 3 - row, y - 2 + row);
        }
    }

    /** The text caret: one pixel wide, from the top of a line of the font to its bottom. */
    public static void caret(Graphics2D g, int x, int top, int height) {
        g.setColor(Color.BLACK);
        g.fillRect(x, top, 1, height);
    }

    /**
     * A line of text in the default font whose left end is at x, its baseline
     * set so that the text is centred on the height h.
     */
    public static void label(Graphics2D g, String text, double x, double h, Color color) {
        if (text == null || text.isEmpty() || !Fonts.usable()) {
            return;
        }
        g.setFont(Fonts.get(Fonts.DEFAULT));
        g.setColor(color);
        g.drawString(text, (float) x, (float) baseline(h));
    }

    /** The baseline that centres a line of the default font on the height h. */
    public static double baseline(double h) {
        TextMetrics m = Fonts.measure(Fonts.DEFAULT, "");
        return (h + m.ascent() - m.descent()) / 2;
    }

    /** The width of the text in the default font. */
    public static double width(String text) {
        return Fonts.measure(Fonts.DEFAULT, text).width();
    }
}
