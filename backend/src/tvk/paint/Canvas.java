package tvk.paint;

import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import java.awt.image.DirectColorModel;
import java.awt.image.Raster;
import java.awt.image.WritableRaster;
import java.util.Arrays;

/**
 * Pixels of 0xRRGGBB, row by row: a window's paint layer or its picture, a
 * buffered image's pixels. Some are set directly, and the rest painted with
 * Java2D through an image that shares these pixels, made on first need (so a
 * program that draws only plain rectangles never starts Java2D at all).
 */
public final class Canvas {
    private static final int WHITE = 0xFFFFFF;

    private final int width;
    private final int height;
    private final int[] pixels;
    private BufferedImage image;

    /** All white. */
    public Canvas(int width, int height) {
        this.width = width;
        this.height = height;
        pixels = new int[width * height];
        clear();
    }

    /** The picture's pixels without their alpha. */
    public static Canvas of(BufferedImage picture) {
        Canvas c = new Canvas(picture.getWidth(), picture.getHeight());
        if (c.width > 0 && c.height > 0) {
            picture.getRGB(0, 0, c.width, c.height, c.pixels, 0, c.width);
        }
        for (int i = 0; i < c.pixels.length; i++) {
            c.pixels[i] &= 0xFFFFFF;
        }
        return c;
    }

    public int width() {
        return width;
    }

    public int height() {
        return height;
    }

    /** The pixels themselves, row by row, to be read (written, saved): every change goes through this class. */
    public int[] pixels() {
        return pixels;
    }

    public void clear() {
        fillAll(WHITE);
    }

    /**
     * A few pixels are set one by one and the rest copied from them in doubling
     * blocks: a window's canvas is filled at its start, before the JVM has
     * compiled any loop, and a copy of a block runs at memory speed from the first.
     */
    public void fillAll(int rgb) {
        int filled = Math.min(pixels.length, 256);
        Arrays.fill(pixels, 0, filled, rgb);
        while (filled < pixels.length) {
            int block = Math.min(filled, pixels.length - filled);
            System.arraycopy(pixels, 0, pixels, filled, block);
            filled += block;
        }
    }

    /** Sets one pixel; false, changing nothing, for a point outside. */
    public boolean set(int x, int y, int rgb) {
        if (x < 0 || x >= width || y < 0 || y >= height) {
            return false;
        }
        pixels[y * width + x] = rgb;
        return true;
    }

    /** Takes the pixels of the part both canvases share, from their top-left corners; the rest stays. */
    public void copyFrom(Canvas other) {
        if (other.width == width) {
            System.arraycopy(other.pixels, 0, pixels, 0, Math.min(pixels.length, other.pixels.length));
            return;
        }
        int rows = Math.min(height, other.height);
        int cols = Math.min(width, other.width);
        for (int row = 0; row < rows; row++) {
            System.arraycopy(other.pixels, row * other.width, pixels, row * width, cols);
        }
    }

    /** A Java2D image over the same pixels. */
    public BufferedImage image() {
        if (image == null) {
            DirectColorModel model = new DirectColorModel(24, 0xFF0000, 0xFF00, 0xFF);
            WritableRaster raster = Raster.createPackedRaster(new DataBufferInt(pixels, pixels.length), width, height,
                    width, new int[] {0xFF0000, 0xFF00, 0xFF}, null);
            image = new BufferedImage(model, raster, false, null);
        }
        return image;
    }

    /** A copy of the pixels stretched to the size, nearest pixel; both sides above 0. */
    public BufferedImage scaledImage(int width, int height) {
        BufferedImage scaled = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        Graphics2D g = scaled.createGraphics();
        g.setRenderingHint(RenderingHints.KEY_INTERPOLATION, RenderingHints.VALUE_INTERPOLATION_NEAREST_NEIGHBOR);
        g.drawImage(image(), 0, 0, width, height, null);
        g.dispose();
        return scaled;
    }

    /** Sets the pixels of [x0, x1) by [y0, y1), clipped to the canvas. */
    public void fill(int x0, int y0, int x1, int y1, int rgb) {
        x0 = Math.max(0, x0);
        y0 = Math.max(0, y0);
        x1 = Math.min(width, x1);
        y1 = Math.min(height, y1);
        if (x0 >= x1) {
            // Wholly beside the canvas: a row's start there may lie past the last pixel.
            return;
        }
        for (int row = y0; row < y1; row++) {
            Arrays.fill(pixels, row * width + x0, row * width + x1, rgb);
        }
    }
}
