package tvk;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.Shape;
import java.awt.geom.AffineTransform;
import java.awt.geom.NoninvertibleTransformException;
import java.awt.geom.Point2D;
import java.awt.geom.Rectangle2D;

/**
 * A drawable peer: the location, the 2 by 2 matrix that scales and rotates it
 * about that location, colours, line width and visibility. The location of an
 * object held by a compound is relative to the compound.
 */
abstract class GObj {
    final String id;
    double x;
    double y;
    /** Matrix entries; a point (u, v) of the own outline maps to (m00 u + m01 v, m10 u + m11 v). */
    double m00 = 1;
    double m01;
    double m10;
    double m11 = 1;
    Color color;
    Color fillColor;
    boolean filled;
    double lineWidth = 1;
    boolean visible = true;
    Compound parent;

    GObj(String id) {
        this.id = id;
    }

    /** Later transforms act on the own coordinates first, as the program's copy does. */
    void scale(double sx, double sy) {
        m00 *= sx;
        m01 *= sy;
        m10 *= sx;
        m11 *= sy;
    }

    /** Degrees, counter-clockwise on the screen. */
    void rotate(double degrees) {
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

    /** The map from the own frame to the parent's frame. */
    AffineTransform placement() {
        AffineTransform t = AffineTransform.getTranslateInstance(x, y);
        t.concatenate(new AffineTransform(m00, m10, m01, m11, 0, 0));
        return t;
    }

    void setSize(double width, double height) {
        Log.write("size ignored for " + id);
    }

    /** The outline in the own frame; null for objects without one. */
    abstract Shape outline();

    /** Paints in the own frame; the graphics is already placed. */
    abstract void paintOwn(Graphics2D g);

    final void paint(Graphics2D g, AffineTransform frame) {
        if (!visible) {
            return;
        }
        AffineTransform t = new AffineTransform(frame);
        t.concatenate(placement());
        g.setTransform(t);
        g.setStroke(new BasicStroke((float) lineWidth));
        try {
            paintOwn(g);
        } catch (RuntimeException e) {
            Log.write("could not paint " + id + ": " + e);
        }
    }

    Color lineColor() {
        return color != null ? color : Color.BLACK;
    }

    Color areaColor() {
        return fillColor != null ? fillColor : lineColor();
    }

    /** Fills in the fill colour when filled, then outlines in the colour. */
    void fillAndOutline(Graphics2D g, Shape shape) {
        if (filled) {
            g.setColor(areaColor());
            g.fill(shape);
        }
        g.setColor(lineColor());
        g.draw(shape);
    }

    /** Bounds in the parent's frame. */
    Rectangle2D bounds() {
        Shape s = outline();
        if (s == null) {
            return new Rectangle2D.Double(x, y, 0, 0);
        }
        return placement().createTransformedShape(s).getBounds2D();
    }

    /** Whether a point of the parent's frame lies on the object. */
    boolean contains(double px, double py) {
        Point2D own;
        try {
            own = placement().inverseTransform(new Point2D.Double(px, py), null);
        } catch (NoninvertibleTransformException e) {
            return false;
        }
        return containsOwn(own.getX(), own.getY());
    }

    /** Whether a point of the own frame lies on the object. */
    boolean containsOwn(double u, double v) {
        Shape s = outline();
        return s != null && s.contains(u, v);
    }
}
