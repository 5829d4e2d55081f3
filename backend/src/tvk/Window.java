package tvk;

import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.geom.AffineTransform;
import java.awt.image.BufferedImage;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * A graphics window: a white canvas whose paint layer keeps what was drawn
 * once, with the top compound shown above it. Border regions hold controls
 * outside the canvas and so are not in its picture.
 */
final class Window {
    /** The largest canvas side kept, in pixels; larger windows are cut to it. */
    static final int MAX_SIDE = 8192;

    final String id;
    /** 1 for the first window created, and so on; names its picture file. */
    final int number;
    final double width;
    final double height;
    final Compound top;
    final BufferedImage layer;
    final Map<String, List<GObj>> regions = new LinkedHashMap<>();
    String title = "";
    boolean visible;

    Window(String id, int number, double width, double height, Compound top) {
        this.id = id;
        this.number = number;
        this.width = width;
        this.height = height;
        this.top = top;
        layer = new BufferedImage(side(width), side(height), BufferedImage.TYPE_INT_RGB);
        clearLayer();
    }

    static int side(double size) {
        if (!(size >= 1)) {
            return 1;
        }
        return (int) Math.min(MAX_SIDE, Math.ceil(size));
    }

    private Graphics2D graphics(BufferedImage image) {
        Graphics2D g = image.createGraphics();
        Fonts.hints(g);
        return g;
    }

    void clearLayer() {
        Graphics2D g = graphics(layer);
        g.setColor(Color.WHITE);
        g.fillRect(0, 0, layer.getWidth(), layer.getHeight());
        g.dispose();
    }

    /** Paints the object's current look onto the paint layer, once. */
    void draw(GObj object) {
        Graphics2D g = graphics(layer);
        object.paint(g, new AffineTransform());
        g.dispose();
    }

    /** The canvas as it looks now: the paint layer with the top compound over it. */
    BufferedImage picture() {
        BufferedImage image = new BufferedImage(layer.getWidth(), layer.getHeight(), BufferedImage.TYPE_INT_RGB);
        Graphics2D g = graphics(image);
        g.drawImage(layer, 0, 0, null);
        top.paint(g, new AffineTransform());
        g.dispose();
        return image;
    }

    void addToRegion(GObj object, String region) {
        regions.computeIfAbsent(region, r -> new ArrayList<>()).add(object);
    }

    void removeFromRegion(GObj object, String region) {
        List<GObj> list = regions.get(region);
        if (list != null) {
            list.remove(object);
        }
    }
}
