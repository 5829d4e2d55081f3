package tvk;

import java.awt.Graphics2D;
import java.awt.geom.AffineTransform;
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
    /** The largest canvas side kept, in pixels (64 MiB at most per canvas); larger windows are cut to it. */
    static final int MAX_SIDE = 4096;

    final String id;
    /** 1 for the first window created, and so on; names its picture file. */
    final int number;
    final double width;
    final double height;
    final Compound top;
    final Canvas layer;
    final Map<String, List<GObj>> regions = new LinkedHashMap<>();
    String title = "";
    boolean visible;

    Window(String id, int number, double width, double height, Compound top) {
        this.id = id;
        this.number = number;
        this.width = width;
        this.height = height;
        this.top = top;
        layer = new Canvas(side(width), side(height));
    }

    static int side(double size) {
        if (!(size >= 1)) {
            return 1;
        }
        return (int) Math.min(MAX_SIDE, Math.ceil(size));
    }

    void clearLayer() {
        layer.clear();
    }

    /** Paints the object's current look onto the paint layer, once. */
    void draw(GObj object) {
        layer.paint(object);
    }

    /** The canvas as it looks now: the paint layer with the top compound over it. */
    Canvas picture() {
        if (top.children.isEmpty() || !top.visible) {
            return layer;
        }
        Canvas picture = new Canvas(layer.width, layer.height);
        System.arraycopy(layer.pixels, 0, picture.pixels, 0, layer.pixels.length);
        Graphics2D g = picture.graphics();
        top.paint(g, new AffineTransform());
        g.dispose();
        return picture;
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
