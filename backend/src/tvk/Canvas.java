package tvk;

import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import java.awt.image.DirectColorModel;
import java.awt.image.Raster;
import java.awt.image.WritableRaster;
import java.util.Arrays;

/**
 * The pixels of a window's paint layer, 0xRRGGBB row by row. Plain opaque
 * rectangles on whole pixels, the bulk of most drawings, are set here
 * directly, exactly as Java2D would paint them; everything else is painted by
 * Java2D on an image that shares these pixels, made on first need (so a
 * program that draws only rectangles never starts Java2D at all).
 */
final class Canvas {
    private static final int WHITE = 0xFFFFFF;
    /** Coordinates beyond this are left to Java2D, which clips them itself. */
    private static final double FAST_LIMIT = 1 << 20;

    final int width;
    final int height;
    final int[] pixels;
    private BufferedImage image;

    Canvas(int width, int height) {
        this.width = width;
        this.height = height;
        pixels = new int[width * height];
        clear();
    }

    void clear() {
        Arrays.fill(pixels, WHITE);
    }

    /** A Java2D image over the same pixels. */
    BufferedImage image() {
        if (image == null) {
            DirectColorModel model = new DirectColorModel(24, 0xFF0000, 0xFF00, 0xFF);
            WritableRaster raster = Raster.createPackedRaster(new DataBufferInt(pixels, pixels.length), width, height,
                    width, new int[] {0xFF0000, 0xFF00, 0xFF}, null);
            image = new BufferedImage(model, raster, false, null);
        }
        return image;
    }

    Graphics2D graphics() {
        Graphics2D g = image().createGraphics();
        Fonts.hints(g);
        return g;
    }

    /** Paints the object; plain rectangles take the direct way. */
    void paint(GObj o) {
        if (!o.visible) {
            return;
        }
        if (o.getClass() == Shapes.Rect.class && paintPlainRect((Shapes.Rect) o)) {
            return;
        }
        Graphics2D g = graphics();
        o.paint(g, new java.awt.geom.AffineTransform());
        g.dispose();
    }

    /**
     * An untransformed rectangle of whole pixels, opaque colours and line width 1:
     * the fill covers [x, x + w) by [y, y + h), the outline the columns x and x + w
     * and the rows y and y + h, both ends included. False when it is not such a rectangle.
     */
    private boolean paintPlainRect(Shapes.Rect r) {
        if (r.m00 != 1 || r.m01 != 0 || r.m10 != 0 || r.m11 != 1 || r.lineWidth != 1) {
            return false;
        }
        if (!whole(r.x) || !whole(r.y) || !whole(r.width) || !whole(r.height) || r.width <= 0 || r.height <= 0) {
            return false;
        }
        int line = r.lineColor();
        int area = r.areaColor();
        if ((line >>> 24) != 0xFF || (r.filled && (area >>> 24) != 0xFF)) {
            return false;
        }
        int x = (int) r.x;
        int y = (int) r.y;
        int w = (int) r.width;
        int h = (int) r.height;
        if (r.filled) {
            fill(x, y, x + w, y + h, area & 0xFFFFFF);
        }
        int c = line & 0xFFFFFF;
        fill(x, y, x + w + 1, y + 1, c);
        fill(x, y + h, x + w + 1, y + h + 1, c);
        fill(x, y, x + 1, y + h + 1, c);
        fill(x + w, y, x + w + 1, y + h + 1, c);
        return true;
    }

    private static boolean whole(double v) {
        return v == Math.rint(v) && Math.abs(v) < FAST_LIMIT;
    }

    /** Sets the pixels of [x0, x1) by [y0, y1), clipped to the canvas. */
    private void fill(int x0, int y0, int x1, int y1, int rgb) {
        x0 = Math.max(0, x0);
        y0 = Math.max(0, y0);
        x1 = Math.min(width, x1);
        y1 = Math.min(height, y1);
        for (int row = y0; row < y1; row++) {
            Arrays.fill(pixels, row * width + x0, row * width + Math.max(x0, x1), rgb);
        }
    }
}
