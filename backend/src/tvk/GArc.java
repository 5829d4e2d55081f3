package tvk;

import java.awt.Graphics2D;
import java.awt.Shape;
import java.awt.geom.Arc2D;

/**
 * A piece of the ellipse in the frame box; angles in degrees, counter-clockwise
 * on the screen, measured parametrically (45 degrees points at the frame's
 * corner). Filled, it is the pie wedge.
 */
final class GArc extends GObject {
    double frameWidth;
    double frameHeight;
    double start;
    double sweep;

    GArc(String id, double frameWidth, double frameHeight, double start, double sweep) {
        super(id);
        this.frameWidth = frameWidth;
        this.frameHeight = frameHeight;
        this.start = start;
        this.sweep = sweep;
    }

    @Override
    void setSize(double w, double h) {
        frameWidth = w;
        frameHeight = h;
    }

    /** The frame box in the parent's frame: it moves the arc too. */
    void setFrameRectangle(double fx, double fy, double w, double h) {
        x = fx;
        y = fy;
        setSize(w, h);
    }

    @Override
    Shape outline() {
        return new Arc2D.Double(0, 0, frameWidth, frameHeight, start, sweep, filled ? Arc2D.PIE : Arc2D.OPEN);
    }

    @Override
    void paint(Graphics2D g) {
        fillAndOutline(g, outline());
    }

    /** Filled: inside the wedge. Not filled: within about 1.25 pixels of the curve. */
    @Override
    boolean containsOwn(double u, double v) {
        double rx = frameWidth / 2;
        double ry = frameHeight / 2;
        if (rx == 0 || ry == 0) {
            return false;
        }
        double dx = u - rx;
        double dy = v - ry;
        double r = dx * dx / (rx * rx) + dy * dy / (ry * ry);
        if (filled ? r > 1.0 : Math.abs(1.0 - r) > 2.5 / ((rx + ry) / 2)) {
            return false;
        }
        return containsAngle(Math.toDegrees(Math.atan2(-dy / ry, dx / rx)));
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
        return lo <= theta && theta <= lo + a;
    }

    private static double normal(double v) {
        return v < 0 ? 360 - (-v % 360) : v % 360;
    }
}
