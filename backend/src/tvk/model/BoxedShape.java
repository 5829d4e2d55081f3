package tvk.model;

import java.awt.Graphics2D;
import java.awt.Shape;
import java.awt.geom.Point2D;
import java.awt.geom.Rectangle2D;

/**
 * A drawable that fills a box the program sizes, placed by the box's top-left
 * corner: the base of rectangles, ovals, arcs and images. Unless a kind says
 * otherwise its outline is the box, filled and outlined in its colours.
 */
abstract class BoxedShape extends GObject {
    private double width;
    private double height;

    BoxedShape(String id, double width, double height) {
        super(id);
        this.width = width;
        this.height = height;
    }

    double width() {
        return width;
    }

    double height() {
        return height;
    }

    @Override
    public void setSize(double w, double h) {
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

    /**
     * The point measured from the box's centre in half sides of the box, so that
     * it lies on the ellipse inside the box when x * x + y * y is 1; null for a flat box.
     */
    Point2D fromCentre(double u, double v) {
        double rx = width / 2;
        double ry = height / 2;
        if (rx == 0 || ry == 0) {
            return null;
        }
        return new Point2D.Double((u - rx) / rx, (v - ry) / ry);
    }

    /** The box's left and top edges are outside, its right and bottom edges inside. */
    @Override
    boolean containsOwn(double u, double v) {
        return u > 0 && u <= width && v > 0 && v <= height;
    }
}
