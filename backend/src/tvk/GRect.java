package tvk;

import java.awt.Graphics2D;
import java.awt.Shape;
import java.awt.geom.Rectangle2D;

/** A rectangle placed by its top-left corner; the base of the rounded and the bevelled one. */
class GRect extends GObject {
    double width;
    double height;

    GRect(String id, double width, double height) {
        super(id);
        this.width = width;
        this.height = height;
    }

    @Override
    void setSize(double w, double h) {
        width = w;
        height = h;
    }

    @Override
    Shape outline() {
        return new Rectangle2D.Double(0, 0, width, height);
    }

    @Override
    void paint(Graphics2D g) {
        fillAndOutline(g, outline());
    }

    /** The left and top edges are outside, the right and bottom edges inside. */
    @Override
    boolean containsOwn(double u, double v) {
        return u > 0 && u <= width && v > 0 && v <= height;
    }
}
