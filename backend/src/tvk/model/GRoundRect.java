package tvk.model;

import java.awt.Shape;
import java.awt.geom.RoundRectangle2D;

/** A rectangle with rounded corners; the corner is the diameter of the rounding. */
public final class GRoundRect extends GRect {
    private final double corner;

    public GRoundRect(String id, double width, double height, double corner) {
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
