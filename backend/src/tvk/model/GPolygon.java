package tvk.model;

import java.awt.Graphics2D;
import java.awt.Shape;
import java.awt.geom.Path2D;
import java.awt.geom.Point2D;
import java.util.ArrayList;
import java.util.List;

/** Vertices relative to the location; the outline closes itself; even-odd filling. */
public final class GPolygon extends GObject {
    private final List<Point2D> vertices = new ArrayList<>();

    public GPolygon(String id) {
        super(id);
    }

    public void addVertex(double vx, double vy) {
        vertices.add(new Point2D.Double(vx, vy));
    }

    @Override
    Shape outline() {
        Path2D.Double p = new Path2D.Double(Path2D.WIND_EVEN_ODD);
        for (int i = 0; i < vertices.size(); i++) {
            Point2D v = vertices.get(i);
            if (i == 0) {
                p.moveTo(v.getX(), v.getY());
            } else {
                p.lineTo(v.getX(), v.getY());
            }
        }
        if (!vertices.isEmpty()) {
            p.closePath();
        }
        return p;
    }

    @Override
    void paint(Graphics2D g) {
        if (!vertices.isEmpty()) {
            fillAndOutline(g, outline());
        }
    }
}
