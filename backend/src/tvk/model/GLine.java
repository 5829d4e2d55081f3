package tvk.model;

import java.awt.Graphics2D;
import java.awt.Shape;
import java.awt.geom.Line2D;

/** From the location to the location plus (dx, dy). */
public final class GLine extends GObject {
    private double dx;
    private double dy;

    public GLine(String id, double x0, double y0, double x1, double y1) {
        super(id);
        setLocation(x0, y0);
        dx = x1 - x0;
        dy = y1 - y0;
    }

    /** Moves the start alone: the end stays where it is. */
    public void setStartPoint(double sx, double sy) {
        dx += x() - sx;
        dy += y() - sy;
        setLocation(sx, sy);
    }

    public void setEndPoint(double ex, double ey) {
        dx = ex - x();
        dy = ey - y();
    }

    @Override
    Shape outline() {
        return new Line2D.Double(0, 0, dx, dy);
    }

    @Override
    void paint(Graphics2D g) {
        use(g, lineColor());
        g.draw(outline());
    }

    /** Within 1.5 pixels of the segment. */
    @Override
    boolean containsOwn(double u, double v) {
        return Line2D.ptSegDistSq(0, 0, dx, dy, u, v) < 2.25;
    }
}
