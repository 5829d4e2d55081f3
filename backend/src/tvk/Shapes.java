package tvk;

import java.awt.Graphics2D;
import java.awt.Shape;
import java.awt.geom.Arc2D;
import java.awt.geom.Ellipse2D;
import java.awt.geom.Line2D;
import java.awt.geom.Path2D;
import java.awt.geom.Rectangle2D;
import java.awt.geom.RoundRectangle2D;
import java.util.ArrayList;
import java.util.List;

/** The geometric shapes. Every outline is in the object's own frame, its location at (0, 0). */
final class Shapes {
    private Shapes() {
    }

    static class Rect extends GObj {
        double width;
        double height;

        Rect(String id, double width, double height) {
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
        void paintOwn(Graphics2D g) {
            fillAndOutline(g, outline());
        }

        /** The left and top edges are outside, the right and bottom edges inside. */
        @Override
        boolean containsOwn(double u, double v) {
            return u > 0 && u <= width && v > 0 && v <= height;
        }
    }

    /** The corner is the diameter of the rounding. */
    static final class RoundRect extends Rect {
        final double corner;

        RoundRect(String id, double width, double height, double corner) {
            super(id, width, height);
            this.corner = corner;
        }

        @Override
        Shape outline() {
            return new RoundRectangle2D.Double(0, 0, width, height, corner, corner);
        }

        @Override
        boolean containsOwn(double u, double v) {
            return outline().contains(u, v);
        }
    }

    /** A bevelled rectangle: light on the top and left edges when raised, dark there when lowered. */
    static final class Rect3D extends Rect {
        boolean raised;

        Rect3D(String id, double width, double height, boolean raised) {
            super(id, width, height);
            this.raised = raised;
        }

        @Override
        void paintOwn(Graphics2D g) {
            int w = (int) width;
            int h = (int) height;
            if (filled) {
                use(g, areaColor());
                g.fill3DRect(0, 0, w, h, raised);
            }
            use(g, lineColor());
            g.draw3DRect(0, 0, w, h, raised);
        }
    }

    static final class Oval extends Rect {
        Oval(String id, double width, double height) {
            super(id, width, height);
        }

        @Override
        Shape outline() {
            return new Ellipse2D.Double(0, 0, width, height);
        }

        @Override
        boolean containsOwn(double u, double v) {
            double rx = width / 2;
            double ry = height / 2;
            if (rx == 0 || ry == 0) {
                return false;
            }
            double dx = (u - rx) / rx;
            double dy = (v - ry) / ry;
            return dx * dx + dy * dy <= 1.0;
        }
    }

    /**
     * A piece of the ellipse in the frame box; angles in degrees, counter-clockwise
     * on the screen, measured parametrically (45 degrees points at the frame's
     * corner). Filled, it is the pie wedge.
     */
    static final class Arc extends GObj {
        double frameWidth;
        double frameHeight;
        double start;
        double sweep;

        Arc(String id, double frameWidth, double frameHeight, double start, double sweep) {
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

        @Override
        Shape outline() {
            return new Arc2D.Double(0, 0, frameWidth, frameHeight, start, sweep, filled ? Arc2D.PIE : Arc2D.OPEN);
        }

        @Override
        void paintOwn(Graphics2D g) {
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

    /** From the location to the location plus (dx, dy). */
    static final class Line extends GObj {
        double dx;
        double dy;

        Line(String id, double x0, double y0, double x1, double y1) {
            super(id);
            x = x0;
            y = y0;
            dx = x1 - x0;
            dy = y1 - y0;
        }

        void setStart(double sx, double sy) {
            dx += x - sx;
            dy += y - sy;
            x = sx;
            y = sy;
        }

        void setEnd(double ex, double ey) {
            dx = ex - x;
            dy = ey - y;
        }

        @Override
        Shape outline() {
            return new Line2D.Double(0, 0, dx, dy);
        }

        @Override
        void paintOwn(Graphics2D g) {
            use(g, lineColor());
            g.draw(outline());
        }

        /** Within 1.5 pixels of the segment. */
        @Override
        boolean containsOwn(double u, double v) {
            return Line2D.ptSegDistSq(0, 0, dx, dy, u, v) < 2.25;
        }
    }

    /** Vertices relative to the location; the outline closes itself; even-odd filling. */
    static final class Polygon extends GObj {
        final List<double[]> vertices = new ArrayList<>();

        Polygon(String id) {
            super(id);
        }

        @Override
        Shape outline() {
            Path2D.Double p = new Path2D.Double(Path2D.WIND_EVEN_ODD);
            for (int i = 0; i < vertices.size(); i++) {
                double[] v = vertices.get(i);
                if (i == 0) {
                    p.moveTo(v[0], v[1]);
                } else {
                    p.lineTo(v[0], v[1]);
                }
            }
            if (!vertices.isEmpty()) {
                p.closePath();
            }
            return p;
        }

        @Override
        void paintOwn(Graphics2D g) {
            if (!vertices.isEmpty()) {
                fillAndOutline(g, outline());
            }
        }
    }

    /** A line of text placed by the left end of its baseline. */
    static final class Label extends GObj {
        String text;
        String font = Fonts.DEFAULT;

        Label(String id, String text) {
            super(id);
            this.text = text;
        }

        double[] metrics() {
            return Fonts.measure(font, text);
        }

        @Override
        Shape outline() {
            double[] m = metrics();
            return new Rectangle2D.Double(0, -m[0], m[3], m[0] + m[1] + m[2]);
        }

        @Override
        void paintOwn(Graphics2D g) {
            if (!Fonts.usable()) {
                return;
            }
            Fonts.hints(g);
            g.setFont(Fonts.get(font));
            use(g, lineColor());
            g.drawString(text, 0, 0);
        }

        /** Every edge of the text's box belongs to it. */
        @Override
        boolean containsOwn(double u, double v) {
            double[] m = metrics();
            return u >= 0 && u <= m[3] && v >= -m[0] && v <= m[1] + m[2];
        }
    }

    /** A picture read from a file, placed by its top-left corner. */
    static final class Picture extends GObj {
        final java.awt.image.BufferedImage image;
        double width;
        double height;

        Picture(String id, java.awt.image.BufferedImage image) {
            super(id);
            this.image = image;
            width = image.getWidth();
            height = image.getHeight();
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
        void paintOwn(Graphics2D g) {
            g.drawImage(image, 0, 0, (int) Math.round(width), (int) Math.round(height), null);
        }

        @Override
        boolean containsOwn(double u, double v) {
            return u > 0 && u <= width && v > 0 && v <= height;
        }
    }
}
