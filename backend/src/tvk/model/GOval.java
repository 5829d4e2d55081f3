package tvk.model;

import java.awt.Shape;
import java.awt.geom.Ellipse2D;
import java.awt.geom.Point2D;

/** The ellipse inside its box. */
public final class GOval extends BoxedShape {
    public GOval(String id, double width, double height) {
        super(id, width, height);
    }

    @Override
    Shape outline() {
        return new Ellipse2D.Double(0, 0, width(), height());
    }

    @Override
    boolean containsOwn(double u, double v) {
        Point2D p = fromCentre(u, v);
        return p != null && p.distanceSq(0, 0) <= 1.0;
    }
}
