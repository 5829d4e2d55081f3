package tvk.model;

import tvk.paint.Canvas;

/** A rectangle: its box. The rounded and the bevelled rectangle are kinds of it. */
public class GRect extends BoxedShape {
    /** Coordinates beyond this are left to Java2D, which clips them itself. */
    private static final double DIRECT_LIMIT = 1 << 20;

    public GRect(String id, double width, double height) {
        super(id, width, height);
    }

    /**
     * Sets the pixels of a plain rectangle on the canvas (whole pixels,
     * untransformed, opaque colours, line width 1) exactly as Java2D would
     * paint it, without starting Java2D: the fill covers [x, x + w) by
     * [y, y + h), the outline the columns x and x + w and the rows y and
     * y + h, both ends included. False, setting nothing, for any other
     * rectangle (the rounded and bevelled kinds included).
     */
    boolean setPlainPixels(Canvas canvas) {
        if (getClass() != GRect.class || transformed() || lineWidth() != 1) {
            return false;
        }
        if (!whole(x()) || !whole(y()) || !whole(width()) || !whole(height()) || width() <= 0 || height() <= 0) {
            return false;
        }
        int line = lineColor();
        int area = areaColor();
        if ((line >>> 24) != 0xFF || (isFilled() && (area >>> 24) != 0xFF)) {
            return false;
        }
        int x = (int) x();
        int y = (int) y();
        int w = (int) width();
        int h = (int) height();
        if (isFilled()) {
            canvas.fill(x, y, x + w, y + h, area & 0xFFFFFF);
        }
        int c = line & 0xFFFFFF;
        canvas.fill(x, y, x + w + 1, y + 1, c);
        canvas.fill(x, y + h, x + w + 1, y + h + 1, c);
        canvas.fill(x, y, x + 1, y + h + 1, c);
        canvas.fill(x + w, y, x + w + 1, y + h + 1, c);
        return true;
    }

    private static boolean whole(double v) {
        return v == Math.rint(v) && Math.abs(v) < DIRECT_LIMIT;
    }
}
