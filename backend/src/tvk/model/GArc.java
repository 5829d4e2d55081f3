package tvk.model;

import java.awt.Shape;
import java.awt.geom.Arc2D;
import java.awt.geom.Point2D;

/**
 * A piece of the ellipse in its box, the frame; angles in degrees,
 * counter-clockwise on the screen, measured parametrically (45 degrees points
 * at the frame's corner). Filled, it is the pie wedge.
 */
public final class GArc extends BoxedShape {
    private double start;
    private double sweep;

    public GArc(String id, double frameWidth, double frameHeight, double start, double sweep) {
        super(id, frameWidth, frameHeight);
        this.start = start;
        this.sweep = sweep;
    }

    public void setStartAngle(double degrees) {
        start = degrees;
    }

    public void setSweepAngle(double degrees) {
        sweep = degrees;
    }

    /** The frame box in the parent's frame: it moves the arc too. */
    public void setFrameRectangle(double fx, double fy, double w, double h) {
        setLocation(fx, fy);
        setSize(w, h);
    }

    @Override
    Shape outline() {
        return new Arc2D.Double(0, 0, width(), height(), start, sweep, isFilled() ? Arc2D.PIE : Arc2D.OPEN);
    }

    /** Filled: inside the wedge. Not filled: within about 1.25 pixels of the curve. */
    @Override
    boolean containsOwn(double u, double v) {
        Point2D p = fromCentre(u, v);
        if (p == null) {
            return false;
        }
        double r = p.distanceSq(0, 0);
        // The tolerance is 2.5 over the mean radius: about 1.25 pixels either side of the curve.
        if (isFilled() ? r > 1.0 : Math.abs(1.0 - r) > 2.5 / ((width() + height()) / 4)) {
            return false;
        }
        return containsAngle(Math.toDegrees(Math.atan2(-p.getY(), p.getX())));
    }

    private boolean containsAngle(double theta) {
        double lo = Math.min(start, start + sweep);
        double a = Math.abs(sweep);
        if (a >= 360) {
            return true;
        }
        theta = normal(theta);
        lo = normal(lo);
        if (lo + a > 360) {
            return theta >= lo || theta <= lo + a - 360;
        }
        // An arc that ends exactly at 360 holds its end, which normalises to 0.
        return (lo <= theta && theta <= lo + a) || theta + 360 <= lo + a;
    }

    private static double normal(double v) {
        return v < 0 ? 360 - (-v % 360) : v % 360;
    }
}
