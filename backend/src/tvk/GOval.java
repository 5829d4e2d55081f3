package tvk;

import java.awt.Graphics2D;
import java.awt.Shape;
import java.awt.geom.Ellipse2D;

/** The ellipse inside a box placed by its top-left corner. */
final class GOval extends GObject {
    double width;
    double height;

    GOval(String id, double width, double height) {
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
        return new Ellipse2D.Double(0, 0, width, height);
    }

    @Override
    void paint(Graphics2D g) {
        fillAndOutline(g, outline());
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
