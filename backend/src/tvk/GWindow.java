package tvk;

/**
 * A graphics window: a white canvas whose paint layer keeps what was drawn
 * once, with the top compound shown above it, and the border regions around
 * the canvas (the Renderer paints them all, as WindowLayout places them).
 */
final class GWindow {
    /** The largest canvas side kept, in pixels (64 MiB at most per canvas); larger windows are cut to it. */
    static final int MAX_SIDE = 4096;

    final String id;
    /** 1 for the first window created, and so on; names its picture file. */
    final int number;
    final double width;
    final double height;
    final GCompound top;
    final Canvas layer;
    final Regions regions = new Regions();
    /** The chooser whose list the user opened in this window, shown over everything else; null when none. */
    GChooser openList;

    GWindow(String id, int number, double width, double height, GCompound top) {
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

    /** Takes every object out of the top compound and wipes the paint layer; the regions keep theirs. */
    void clear() {
        top.removeAll();
        layer.clear();
    }

    /** Paints the object's current look onto the paint layer, once. */
    void draw(GObject object) {
        Renderer.draw(layer, object);
    }
}
