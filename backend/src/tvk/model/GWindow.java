package tvk.model;

import java.awt.Graphics2D;
import tvk.paint.Canvas;
import tvk.paint.Fonts;
import tvk.protocol.Limits;

/**
 * A graphics window: a white canvas whose paint layer keeps what was drawn
 * once, with the top compound shown above it, and the border regions around
 * the canvas (the Renderer paints them all, as WindowLayout places them).
 */
public final class GWindow {
    private final String id;
    private final int number;
    private final double width;
    private final double height;
    private final GCompound top;
    private final Canvas layer;
    private final Regions regions = new Regions();
    /** The chooser whose list the user opened in this window, shown over everything else; null when none. */
    private GChooser openList;

    GWindow(String id, int number, double width, double height, GCompound top) {
        this.id = id;
        this.number = number;
        this.width = width;
        this.height = height;
        this.top = top;
        layer = new Canvas(side(width), side(height));
    }

    /** A side of a window in whole pixels: at least one, at most Limits.MAX_WINDOW_SIDE. */
    public static int side(double size) {
        if (!(size >= 1)) {
            return 1;
        }
        return (int) Math.min(Limits.MAX_WINDOW_SIDE, Math.ceil(size));
    }

    public String id() {
        return id;
    }

    /** 1 for the first window created, and so on; names its picture file. */
    public int number() {
        return number;
    }

    /** The canvas's width as the program asked for it. */
    public double width() {
        return width;
    }

    public double height() {
        return height;
    }

    public GCompound top() {
        return top;
    }

    /** What was drawn onto the canvas once, under the top compound. */
    public Canvas layer() {
        return layer;
    }

    public Regions regions() {
        return regions;
    }

    public GChooser openList() {
        return openList;
    }

    /** The chooser whose list the user opened here; null closes the list. */
    public void setOpenList(GChooser chooser) {
        openList = chooser;
    }

    /** Takes every object out of the top compound and wipes the paint layer; the regions keep theirs. */
    public void clear() {
        top.removeAll();
        layer.clear();
    }

    /** Paints the object's current look onto the paint layer, once; a plain rectangle sets its pixels itself. */
    public void draw(GObject object) {
        if (!object.isVisible() || (object instanceof GRect r && r.setPlainPixels(layer))) {
            return;
        }
        Graphics2D g = layer.image().createGraphics();
        Fonts.hints(g);
        object.paintPlaced(g);
        g.dispose();
    }
}
