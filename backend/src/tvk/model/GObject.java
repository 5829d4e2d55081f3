package tvk.model;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.Shape;
import java.awt.geom.AffineTransform;
import java.awt.geom.NoninvertibleTransformException;
import java.awt.geom.PathIterator;
import java.awt.geom.Point2D;
import java.awt.geom.Rectangle2D;
import java.util.ArrayList;
import java.util.List;
import tvk.paint.ColorChoice;
import tvk.paint.Colors;
import tvk.system.Log;

/**
 * A drawable peer: the location, the 2 by 2 matrix that scales and rotates it
 * about that location, colours, line width and visibility. The location of an
 * object held by a compound is relative to the compound.
 *
 * Which compounds hold it is kept by the compounds, which tell it as they
 * add it and let it go (addedTo, releasedBy): its parent is the compound that
 * added it last, until the program takes it out, and a deleted object leaves
 * every compound that still holds it.
 */
public abstract class GObject {
    /** How far, in pixels, a flattened curve may stray from the true one when bounds are measured. */
    private static final double FLATNESS = 1e-6;

    private final String id;
    private double x;
    private double y;
    /** Matrix entries; a point (u, v) of the own outline maps to (m00 u + m01 v, m10 u + m11 v). */
    private double m00 = 1;
    private double m01;
    private double m10;
    private double m11 = 1;
    /** Null is the default: black for the outline, the outline's colour for the fill. */
    private ColorChoice color;
    private ColorChoice fillColor;
    private boolean filled;
    private double lineWidth = 1;
    private boolean visible = true;
    private GCompound parent;
    /** Every compound that holds it at least once, each listed once. */
    private final List<GCompound> holders = new ArrayList<>(1);

    GObject(String id) {
        this.id = id;
    }

    public String id() {
        return id;
    }

    double x() {
        return x;
    }

    double y() {
        return y;
    }

    public void setLocation(double newX, double newY) {
        x = newX;
        y = newY;
    }

    /** The colour of the outline (and of the fill while none is set). */
    public void setColor(ColorChoice choice) {
        color = choice;
    }

    public void setFillColor(ColorChoice choice) {
        fillColor = choice;
    }

    boolean isFilled() {
        return filled;
    }

    public void setFilled(boolean filled) {
        this.filled = filled;
    }

    double lineWidth() {
        return lineWidth;
    }

    public void setLineWidth(double width) {
        lineWidth = width;
    }

    public boolean isVisible() {
        return visible;
    }

    public void setVisible(boolean visible) {
        this.visible = visible;
    }

    /** The compound that added it last, while that compound holds it and the program has not taken it out; else null. */
    public GCompound parent() {
        return parent;
    }

    /** A compound has added it (GCompound alone calls this). */
    void addedTo(GCompound compound) {
        parent = compound;
        if (!holders.contains(compound)) {
            holders.add(compound);
        }
    }

    /** The compounds that hold it, each once. */
    List<GCompound> holders() {
        return holders;
    }

    /** A compound holds it no longer (GCompound alone calls this). */
    void releasedBy(GCompound compound) {
        holders.remove(compound);
        if (parent == compound) {
            parent = null;
        }
    }

    /** Takes it out of its parent, at its first place there, as the program's remove does; it has no parent after. */
    public void removeFromParent() {
        GCompound from = parent;
        if (from != null) {
            parent = null;
            from.remove(this);
        }
    }

    /** Takes it out of every compound that holds it: it is being deleted. */
    void removeFromEveryCompound() {
        while (!holders.isEmpty()) {
            holders.get(holders.size() - 1).removeEvery(this);
        }
    }

    /** Later transforms act on the own coordinates first, as the program's copy does. */
    public void scale(double sx, double sy) {
        m00 *= sx;
        m01 *= sy;
        m10 *= sx;
        m11 *= sy;
    }

    /** Degrees, counter-clockwise on the screen. */
    public void rotate(double degrees) {
        double t = Math.toRadians(degrees);
        double c = Math.cos(t);
        double s = Math.sin(t);
        double a = c * m00 - s * m01;
        double b = s * m00 + c * m01;
        double d = c * m10 - s * m11;
        double e = s * m10 + c * m11;
        m00 = a;
        m01 = b;
        m10 = d;
        m11 = e;
    }

    boolean transformed() {
        return m00 != 1 || m01 != 0 || m10 != 0 || m11 != 1;
    }

    /** The map from the own frame to the parent's frame. */
    public AffineTransform placement() {
        AffineTransform t = AffineTransform.getTranslateInstance(x, y);
        t.concatenate(new AffineTransform(m00, m10, m01, m11, 0, 0));
        return t;
    }

    public void setSize(double width, double height) {
        Log.write("size ignored for " + id);
    }

    /** The outline in the own frame; null for objects without one. */
    abstract Shape outline();

    /** Paints the object's look in its own frame: paintPlaced has placed the graphics and set the line width. */
    abstract void paint(Graphics2D g);

    /**
     * Paints the object where it stands in the graphics' current frame, which
     * is its parent's: placed by its location and matrix, with its line width.
     * A hidden object paints nothing; one that cannot be painted is logged and
     * leaves the graphics as they were.
     */
    public void paintPlaced(Graphics2D g) {
        if (!visible) {
            return;
        }
        AffineTransform parentFrame = g.getTransform();
        g.transform(placement());
        // Java2D refuses a negative width, which would lose every later object
        // of the window: such a line is drawn as thin as a line can be.
        g.setStroke(new BasicStroke((float) Math.max(0, lineWidth)));
        try {
            paint(g);
        } catch (RuntimeException e) {
            Log.write("could not paint " + id + ": " + e);
        } finally {
            g.setTransform(parentFrame);
        }
    }

    /** Called as the object is drawn: a colour text that names no colour is said then. */
    int lineColor() {
        return color != null ? color.drawn() : Colors.BLACK;
    }

    int areaColor() {
        return fillColor != null ? fillColor.drawn() : lineColor();
    }

    static void use(Graphics2D g, int argb) {
        g.setColor(new Color(argb, true));
    }

    /** Fills in the fill colour when filled, then outlines in the colour. */
    void fillAndOutline(Graphics2D g, Shape shape) {
        if (filled) {
            use(g, areaColor());
            g.fill(shape);
        }
        use(g, lineColor());
        g.draw(shape);
    }

    /** Bounds in the parent's frame: tight for curves too, not the box of their control points. */
    public Rectangle2D bounds() {
        return boundsOf(outline());
    }

    /** The bounds in the parent's frame of an outline in the own frame (null: none), placed as this object is. */
    Rectangle2D boundsOf(Shape s) {
        if (s == null) {
            return new Rectangle2D.Double(x, y, 0, 0);
        }
        if (!transformed()) {
            Rectangle2D r = s.getBounds2D();
            return new Rectangle2D.Double(x + r.getX(), y + r.getY(), r.getWidth(), r.getHeight());
        }
        double minX = Double.POSITIVE_INFINITY;
        double minY = Double.POSITIVE_INFINITY;
        double maxX = Double.NEGATIVE_INFINITY;
        double maxY = Double.NEGATIVE_INFINITY;
        double[] point = new double[6];
        for (PathIterator it = s.getPathIterator(placement(), FLATNESS); !it.isDone(); it.next()) {
            if (it.currentSegment(point) != PathIterator.SEG_CLOSE) {
                minX = Math.min(minX, point[0]);
                minY = Math.min(minY, point[1]);
                maxX = Math.max(maxX, point[0]);
                maxY = Math.max(maxY, point[1]);
            }
        }
        if (minX > maxX) {
            return new Rectangle2D.Double(x, y, 0, 0);
        }
        return new Rectangle2D.Double(minX, minY, maxX - minX, maxY - minY);
    }

    /** Whether a point of the parent's frame lies on the object. */
    public boolean contains(double px, double py) {
        Point2D own = ownPoint(px, py);
        return own != null && containsOwn(own.getX(), own.getY());
    }

    /** A point of the parent's frame in the own frame; null when the object is flattened to nothing. */
    Point2D ownPoint(double px, double py) {
        try {
            return placement().inverseTransform(new Point2D.Double(px, py), null);
        } catch (NoninvertibleTransformException e) {
            return null;
        }
    }

    /** Whether a point of the own frame lies on the object. */
    boolean containsOwn(double u, double v) {
        Shape s = outline();
        return s != null && s.contains(u, v);
    }
}
