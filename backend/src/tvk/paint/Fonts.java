package tvk.paint;

import java.awt.Font;
import java.awt.FontMetrics;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.util.HashMap;
import java.util.Map;
import tvk.system.Log;

/**
 * Fonts named as Java names them ("Dialog-13", "Monospaced-bold-20") and
 * their metrics, measured with the same rendering hints as the drawing uses,
 * so the sizes answered match the pixels drawn. Should the platform have no
 * usable font at all, fixed proportional metrics are answered instead and
 * text is not drawn.
 */
public final class Fonts {
    public static final String DEFAULT = "Dialog-13";

    private static final Map<String, Font> FONTS = new HashMap<>();
    private static Graphics2D measurer;
    private static boolean broken;

    private Fonts() {
    }

    public static synchronized Font get(String description) {
        Font font = FONTS.get(description);
        if (font == null) {
            font = Font.decode(description.isEmpty() ? DEFAULT : description);
            FONTS.put(description, font);
        }
        return font;
    }

    /** Sets the hints that every text drawing and measurement shares. */
    public static void hints(Graphics2D g) {
        g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_OFF);
        g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING, RenderingHints.VALUE_TEXT_ANTIALIAS_OFF);
        g.setRenderingHint(RenderingHints.KEY_FRACTIONALMETRICS, RenderingHints.VALUE_FRACTIONALMETRICS_OFF);
    }

    public static synchronized TextMetrics measure(String description, String text) {
        Font font = get(description);
        if (!broken) {
            try {
                if (measurer == null) {
                    measurer = new BufferedImage(1, 1, BufferedImage.TYPE_INT_RGB).createGraphics();
                    hints(measurer);
                }
                FontMetrics m = measurer.getFontMetrics(font);
                return new TextMetrics(m.getAscent(), m.getDescent(), m.getLeading(), m.stringWidth(text));
            } catch (Throwable e) {
                Log.write("no usable font, answering fixed metrics: " + e);
                broken = true;
            }
        }
        double size = font.getSize2D();
        return new TextMetrics(Math.round(size * 0.8), Math.round(size * 0.25), 0,
                Math.round(size * 0.6 * text.length()));
    }

    public static synchronized boolean usable() {
        return !broken;
    }
}
