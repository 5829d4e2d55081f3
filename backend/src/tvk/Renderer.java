package tvk;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.geom.AffineTransform;
import java.awt.geom.Rectangle2D;

/**
 * Paints windows and objects: the one place that decides how a window's
 * content comes together. That content is the canvas, which is the window's
 * paint layer (what was drawn once) with its top compound over it, and around
 * it the objects of the window's regions where WindowLayout places them, on
 * the regions' own background; with nothing in the regions it is the canvas
 * alone. Each object paints its own look in its own frame, and the renderer
 * places it there, object by object down the compounds. The saved picture is
 * painted through paint(Graphics2D, GWindow), and so is any other surface a
 * window is shown on, at the size WindowLayout gives.
 */
final class Renderer {
    /** Coordinates beyond this are left to Java2D, which clips them itself. */
    private static final double FAST_LIMIT = 1 << 20;
    /** The regions' background, set apart from the white canvas and the controls' lighter face. */
    static final Color REGION_BACKGROUND = new Color(0xD4D4D4);

    private Renderer() {
    }

    /** Paints the window's whole content at the graphics' origin. */
    static void paint(Graphics2D g, GWindow w) {
        paint(g, w, w.regions().showNothing() ? null : WindowLayout.of(w));
    }

    /**
     * As above, with the regions where the layout places them; a null layout
     * paints the canvas alone. A chooser's open list goes over all of it.
     */
    private static void paint(Graphics2D g, GWindow w, WindowLayout layout) {
        Fonts.hints(g);
        if (layout == null) {
            paintCanvas(g, w);
        } else {
            paintWithRegions(g, w, layout);
        }
        AffineTransform list = w.openList() == null ? null : frameOf(w, layout, w.openList());
        if (list != null) {
            Graphics2D over = (Graphics2D) g.create();
            over.transform(list);
            w.openList().paintList(over);
            over.dispose();
        }
    }

    private static void paintWithRegions(Graphics2D g, GWindow w, WindowLayout layout) {
        g.setColor(REGION_BACKGROUND);
        g.fillRect(0, 0, layout.width, layout.height);
        Graphics2D canvas = (Graphics2D) g.create();
        canvas.translate(layout.canvasX, layout.canvasY);
        // What the compound holds beyond the canvas's edges stays off the regions.
        canvas.clipRect(0, 0, w.layer().width(), w.layer().height());
        paintCanvas(canvas, w);
        canvas.dispose();
        for (WindowLayout.Placed p : layout.placed) {
            Rectangle2D bounds = p.object().bounds();
            Graphics2D slot = (Graphics2D) g.create();
            slot.translate(p.x() - bounds.getX(), p.y() - bounds.getY());
            paint(slot, p.object());
            slot.dispose();
        }
    }

    /** The map from an object's own frame to the window's content; null when it does not show there. */
    static AffineTransform frameOf(GWindow w, GObject o) {
        return frameOf(w, w.regions().showNothing() ? null : WindowLayout.of(w), o);
    }

    /**
     * As above, with the layout of the regions (null when they show nothing):
     * placed in a region, or on the canvas through the compounds that hold it.
     */
    private static AffineTransform frameOf(GWindow w, WindowLayout layout, GObject o) {
        if (!o.isVisible()) {
            return null;
        }
        if (layout != null) {
            for (WindowLayout.Placed p : layout.placed) {
                if (p.object() == o) {
                    Rectangle2D bounds = o.bounds();
                    AffineTransform t = AffineTransform.getTranslateInstance(p.x() - bounds.getX(),
                            p.y() - bounds.getY());
                    t.concatenate(o.placement());
                    return t;
                }
            }
        }
        AffineTransform t = o.placement();
        for (GCompound c = o.parent(); c != null; c = c.parent()) {
            if (!c.isVisible()) {
                return null;
            }
            t.preConcatenate(c.placement());
            if (c == w.top()) {
                if (layout != null) {
                    t.preConcatenate(AffineTransform.getTranslateInstance(layout.canvasX, layout.canvasY));
                }
                return t;
            }
        }
        return null;
    }

    /** The paint layer with the top compound over it, at the graphics' origin. */
    private static void paintCanvas(Graphics2D g, GWindow w) {
        g.drawImage(w.layer().image(), 0, 0, null);
        paint(g, w.top());
    }

    /** Paints a visible object in the graphics' current frame, which is its parent's. */
    static void paint(Graphics2D g, GObject o) {
        if (!o.isVisible()) {
            return;
        }
        AffineTransform parent = g.getTransform();
        g.transform(o.placement());
        // Java2D refuses a negative width, which would lose every later object
        // of the window: such a line is drawn as thin as a line can be.
        g.setStroke(new BasicStroke((float) Math.max(0, o.lineWidth())));
        try {
            o.paint(g);
        } catch (RuntimeException e) {
            Log.write("could not paint " + o.id() + ": " + e);
        } finally {
            g.setTransform(parent);
        }
    }

    /** The window's whole content as it looks now; while nothing shows but its paint layer, the layer itself. */
    static Canvas picture(GWindow w) {
        WindowLayout layout = w.regions().showNothing() ? null : WindowLayout.of(w);
        if (layout == null && (w.top().isEmpty() || !w.top().isVisible())) {
            return w.layer();
        }
        Canvas picture = layout == null ? new Canvas(w.layer().width(), w.layer().height())
                : new Canvas(layout.width, layout.height);
        Graphics2D g = picture.image().createGraphics();
        paint(g, w, layout);
        g.dispose();
        return picture;
    }

    /** Paints the object's current look onto a paint layer, once; plain rectangles take the direct way. */
    static void draw(Canvas layer, GObject o) {
        if (!o.isVisible()) {
            return;
        }
        if (o.getClass() == GRect.class && drawPlainRect(layer, (GRect) o)) {
            return;
        }
        Graphics2D g = layer.image().createGraphics();
        Fonts.hints(g);
        paint(g, o);
        g.dispose();
    }

    /**
     * An untransformed rectangle of whole pixels, opaque colours and line width 1,
     * set exactly as Java2D would paint it: the fill covers [x, x + w) by [y, y + h),
     * the outline the columns x and x + w and the rows y and y + h, both ends
     * included. False when it is not such a rectangle.
     */
    private static boolean drawPlainRect(Canvas layer, GRect r) {
        if (r.transformed() || r.lineWidth() != 1) {
            return false;
        }
        if (!whole(r.x()) || !whole(r.y()) || !whole(r.width()) || !whole(r.height()) || r.width() <= 0
                || r.height() <= 0) {
            return false;
        }
        int line = r.lineColor();
        int area = r.areaColor();
        if ((line >>> 24) != 0xFF || (r.isFilled() && (area >>> 24) != 0xFF)) {
            return false;
        }
        int x = (int) r.x();
        int y = (int) r.y();
        int w = (int) r.width();
        int h = (int) r.height();
        if (r.isFilled()) {
            layer.fill(x, y, x + w, y + h, area & 0xFFFFFF);
        }
        int c = line & 0xFFFFFF;
        layer.fill(x, y, x + w + 1, y + 1, c);
        layer.fill(x, y + h, x + w + 1, y + h + 1, c);
        layer.fill(x, y, x + 1, y + h + 1, c);
        layer.fill(x + w, y, x + w + 1, y + h + 1, c);
        return true;
    }

    private static boolean whole(double v) {
        return v == Math.rint(v) && Math.abs(v) < FAST_LIMIT;
    }
}
