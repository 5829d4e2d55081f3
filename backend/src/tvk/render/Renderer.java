package tvk.render;

import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.geom.AffineTransform;
import java.awt.geom.Rectangle2D;
import tvk.model.GCompound;
import tvk.model.GObject;
import tvk.model.GWindow;
import tvk.paint.Canvas;
import tvk.paint.Fonts;

/**
 * Paints windows: the one place that decides how a window's content comes
 * together. That content is the canvas, which is the window's paint layer
 * (what was drawn once) with its top compound over it, and around it the
 * objects of the window's regions where WindowLayout places them, on the
 * regions' own background; with nothing in the regions it is the canvas
 * alone. Each object paints its own look where it stands in its parent's
 * frame (GObject.paintPlaced), object by object down the compounds. The saved
 * picture is painted through paint(Graphics2D, GWindow), and so is any other
 * surface a window is shown on, at the size WindowLayout gives.
 */
public final class Renderer {
    /**
     * The regions' background, set apart from the white canvas and the controls'
     * lighter face. Kept as a number: a java.awt.Color made when this class loads
     * would start the window toolkit for every saved picture, even one that
     * needs no Java2D at all.
     */
    static final int REGION_BACKGROUND = 0xD4D4D4;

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
        g.setColor(new Color(REGION_BACKGROUND));
        g.fillRect(0, 0, layout.width, layout.height);
        Graphics2D canvas = (Graphics2D) g.create();
        canvas.translate(layout.canvasX, layout.canvasY);
        // What the compound holds beyond the canvas's edges stays off the regions.
        canvas.clipRect(0, 0, w.layer().width(), w.layer().height());
        paintCanvas(canvas, w);
        canvas.dispose();
        for (WindowLayout.Placed p : layout.placed()) {
            Rectangle2D bounds = p.object().bounds();
            Graphics2D slot = (Graphics2D) g.create();
            slot.translate(p.x() - bounds.getX(), p.y() - bounds.getY());
            p.object().paintPlaced(slot);
            slot.dispose();
        }
    }

    /** The map from an object's own frame to the window's content; null when it does not show there. */
    public static AffineTransform frameOf(GWindow w, GObject o) {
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
            for (WindowLayout.Placed p : layout.placed()) {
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
        w.top().paintPlaced(g);
    }

    /** The window's whole content as it looks now; while nothing shows but its paint layer, the layer itself. */
    public static Canvas picture(GWindow w) {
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
}
