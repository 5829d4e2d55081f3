package tvk;

import java.awt.Shape;
import java.awt.geom.RoundRectangle2D;

/** A rectangle with rounded corners; the corner is the diameter of the rounding. */
final class GRoundRect extends GRect {
    private final double corner;

    GRoundRect(String id, double width, double height, double corner) {
        super(id, width, height);
        this.corner = corner;
    }

    @Override
    Shape outline() {
        return new RoundRectangle2D.Double(0, 0, width(), height(), corner, corner);
    }

    @Override
    boolean containsOwn(double u, double v) {
        return outline().contains(u, v);
    }
}
