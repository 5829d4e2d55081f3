package tvk;

import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.geom.Rectangle2D;

/** Lines of text in a box of the size it was created with, on its background colour. */
final class GTextArea extends GInteractor {
    String text = "";
    String font = Fonts.DEFAULT;
    /** Packed 0xAARRGGBB. */
    int background = 0xFFFFFFFF;
    boolean editable = true;

    GTextArea(String id, double width, double height) {
        super(id, "");
        setSize(width, height);
    }

    /** A click lets the user type into it while it is editable; it fires no action event. */
    @Override
    GEvent mouse(String name, double u, double v) {
        return null;
    }

    @Override
    boolean takesKeys() {
        return editable;
    }

    /** As a text field's typing, but ENTER starts a new line. */
    @Override
    GEvent typed(char ch) {
        text = ch == '\n' || ch == '\r' ? text + '\n' : edited(text, ch);
        return null;
    }

    @Override
    double[] naturalSize() {
        return new double[] {0, 0};
    }

    @Override
    void paint(Graphics2D g) {
        Rectangle2D box = (Rectangle2D) outline();
        use(g, background);
        g.fill(box);
        g.setColor(EDGE);
        g.draw(box);
        if (!Fonts.usable()) {
            return;
        }
        g.setFont(Fonts.get(font));
        g.setColor(Color.BLACK);
        double[] m = Fonts.measure(font, "");
        double lineHeight = m[0] + m[1] + m[2];
        double baseline = 2 + m[0];
        for (String line : text.split("\n", -1)) {
            g.drawString(line, 3f, (float) baseline);
            baseline += lineHeight;
        }
    }
}
