package tvk;

import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.Shape;
import java.awt.geom.Rectangle2D;

/**
 * A control whose state lives here: the program asks for it with queries.
 * Without a display it is drawn as a plain box with its text, in a size
 * worked out from the default font unless the program set one.
 */
abstract class GInteractor extends GObject {
    private static final Color FACE = new Color(0xEEEEEE);
    static final Color EDGE = new Color(0x7A7A7A);

    String label;
    String actionCommand;
    boolean enabled = true;
    private double width = -1;
    private double height = -1;

    GInteractor(String id, String label) {
        super(id);
        this.label = label;
    }

    /** A user's click on the control (real, or played by the script): the action event it fires. */
    GEvent click() {
        return GEvent.action(id, command());
    }

    /**
     * The user's mouse on the control, at a point of its own frame: name is
     * "mousePressed", "mouseDragged", "mouseReleased" or "mouseClicked". The
     * action event it fires, or null. A click fires the control unless it takes keys.
     */
    GEvent mouse(String name, double u, double v) {
        return name.equals("mouseClicked") && !takesKeys() ? click() : null;
    }

    /** Whether a user's click gives the control the keyboard, rather than firing it. */
    boolean takesKeys() {
        return false;
    }

    /**
     * A character the user typed while the control has the keyboard: the
     * action event it fires, or null when the character only edits it.
     */
    GEvent typed(char ch) {
        return null;
    }

    /** The text after the user typed a character into it: BackSpace takes the last one away, printable ones are added. */
    static String edited(String text, char ch) {
        if (ch == '\b') {
            return text.isEmpty() ? text : text.substring(0, text.offsetByCodePoints(text.length(), -1));
        }
        return Character.isISOControl(ch) || !Character.isDefined(ch) ? text : text + ch;
    }

    /** The action command of its events: the one set last, else the label. */
    String command() {
        return actionCommand != null ? actionCommand : label;
    }

    @Override
    void setSize(double w, double h) {
        width = w;
        height = h;
    }

    double width() {
        return width >= 0 ? width : naturalSize()[0];
    }

    double height() {
        return height >= 0 ? height : naturalSize()[1];
    }

    /** The size before the program sets one. */
    abstract double[] naturalSize();

    /** The text shown inside the box. */
    String shownText() {
        return label;
    }

    static double[] textBox(String text, double padX, double padY) {
        double[] m = Fonts.measure(Fonts.DEFAULT, text);
        return new double[] {m[3] + padX, m[0] + m[1] + m[2] + padY};
    }

    @Override
    Shape outline() {
        return new Rectangle2D.Double(0, 0, width(), height());
    }

    @Override
    void paint(Graphics2D g) {
        Rectangle2D box = (Rectangle2D) outline();
        g.setColor(FACE);
        g.fill(box);
        g.setColor(EDGE);
        g.draw(box);
        String text = shownText();
        if (text != null && !text.isEmpty() && Fonts.usable()) {
            g.setFont(Fonts.get(Fonts.DEFAULT));
            g.setColor(enabled ? Color.BLACK : EDGE);
            double[] m = Fonts.measure(Fonts.DEFAULT, text);
            g.drawString(text, 4f, (float) ((box.getHeight() + m[0] - m[1]) / 2));
        }
    }

    /** Left and top edges inside, right and bottom edges outside. */
    @Override
    boolean containsOwn(double u, double v) {
        return u >= 0 && u < width() && v >= 0 && v < height();
    }
}
