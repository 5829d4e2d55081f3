package tvk.model;

import java.awt.Graphics2D;
import java.awt.Shape;
import java.awt.geom.Rectangle2D;
import tvk.paint.Fonts;
import tvk.paint.TextMetrics;
import tvk.protocol.WireText;

/**
 * A line of text placed by the left end of its baseline. It is measured and
 * drawn as its bytes read (WireText), so its size is that of what shows.
 */
public final class GLabel extends GObject {
    /** The text as it shows. */
    private String text;
    private String font = Fonts.DEFAULT;

    /** The text is the program's bytes, one char per byte. */
    public GLabel(String id, String text) {
        super(id);
        setText(text);
    }

    /** The program's bytes, one char per byte. */
    public void setText(String text) {
        this.text = WireText.decode(text);
    }

    /** A font as Java names it, "Dialog-13" say. */
    public void setFont(String font) {
        this.font = font;
    }

    public TextMetrics metrics() {
        return Fonts.measure(font, text);
    }

    @Override
    Shape outline() {
        TextMetrics m = metrics();
        return new Rectangle2D.Double(0, -m.ascent(), m.width(), m.lineHeight());
    }

    @Override
    void paint(Graphics2D g) {
        if (!Fonts.usable()) {
            return;
        }
        g.setFont(Fonts.get(font));
        use(g, lineColor());
        g.drawString(text, 0, 0);
    }

    /** Every edge of the text's box belongs to it. */
    @Override
    boolean containsOwn(double u, double v) {
        TextMetrics m = metrics();
        return u >= 0 && u <= m.width() && v >= -m.ascent() && v <= m.descent() + m.leading();
    }
}
