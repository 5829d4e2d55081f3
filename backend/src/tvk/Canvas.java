package tvk;

import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import java.awt.image.DirectColorModel;
import java.awt.image.Raster;
import java.awt.image.WritableRaster;
import java.util.Arrays;

/**
 * Pixels of 0xRRGGBB, row by row: a window's paint layer or its picture. The
 * Renderer sets some directly and paints the rest with Java2D through an
 * image that shares these pixels, made on first need (so a program that
 * draws only plain rectangles never starts Java2D at all).
 */
final class Canvas {
    private static final int WHITE = 0xFFFFFF;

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

    /** Sets the pixels of [x0, x1) by [y0, y1), clipped to the canvas. */
    void fill(int x0, int y0, int x1, int y1, int rgb) {
        x0 = Math.max(0, x0);
        y0 = Math.max(0, y0);
        x1 = Math.min(width, x1);
        y1 = Math.min(height, y1);
        for (int row = y0; row < y1; row++) {
            Arrays.fill(pixels, row * width + x0, row * width + Math.max(x0, x1), rgb);
        }
    }
}
