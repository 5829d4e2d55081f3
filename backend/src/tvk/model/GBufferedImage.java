package tvk.model;

import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import tvk.paint.Canvas;
import tvk.paint.Size;
import tvk.protocol.Limits;
import tvk.system.Log;

/**
 * Pixels kept as 0xRRGGBB, row by row, placed by the top-left corner. They
 * live in a Canvas, so the picture is drawn, saved and scaled straight from
 * them, without a copy. The program keeps its own copy of every pixel: each
 * change here must leave the same pixels that the program's copy has.
 */
public final class GBufferedImage extends GInteractor {
    private Canvas canvas;
    private final int background;

    public GBufferedImage(String id, int width, int height, int background) {
        super(id, "");
        this.background = background & 0xFFFFFF;
        canvas = new Canvas(0, 0);
        if (tooLarge(width, height)) {
            Log.write("image " + id + " not made " + width + " by " + height + ": too large");
        } else {
            resize(width, height, false);
        }
    }

    public static boolean tooLarge(long width, long height) {
        return Math.max(0, width) * Math.max(0, height) > Limits.MAX_IMAGE_PIXELS;
    }

    /** The pixels, shared, not copied. */
    public Canvas pixels() {
        return canvas;
    }

    /**
     * Without retain every pixel takes the background colour; with it the
     * pixels both sizes share keep their places and the new ones are 0, as
     * in the program's copy. A size beyond Limits.MAX_IMAGE_PIXELS is refused (logged).
     */
    public void resize(int newWidth, int newHeight, boolean retain) {
        newWidth = Math.max(0, newWidth);
        newHeight = Math.max(0, newHeight);
        if (tooLarge(newWidth, newHeight)) {
            Log.write("image " + id() + " not resized to " + newWidth + " by " + newHeight + ": too large");
            return;
        }
        Canvas next = new Canvas(newWidth, newHeight);
        next.fillAll(retain ? 0 : background);
        if (retain) {
            next.copyFrom(canvas);
        }
        canvas = next;
    }

    public void fill(int rgb) {
        canvas.fillAll(rgb & 0xFFFFFF);
    }

    /** The part of the region inside the image is filled; the rest is ignored. */
    public void fillRegion(int rx, int ry, int rw, int rh, int rgb) {
        canvas.fill(rx, ry, clampedEnd(rx, rw), clampedEnd(ry, rh), rgb & 0xFFFFFF);
    }

    /** start + length as an int, without overflow: far ends are clipped by the canvas anyway. */
    private static int clampedEnd(int start, int length) {
        return (int) Math.min(Integer.MAX_VALUE, (long) start + Math.max(0, length));
    }

    public void setRGB(int px, int py, int rgb) {
        if (!canvas.set(px, py, rgb & 0xFFFFFF)) {
            Log.write("pixel (" + px + ", " + py + ") outside " + id());
        }
    }

    /** Takes the picture's size and pixels, dropping their alpha; the caller keeps to Limits.MAX_IMAGE_PIXELS. */
    public void setPicture(BufferedImage img) {
        canvas = Canvas.of(img);
    }

    /** An empty picture of that size, all 0, for a scaled picture of no pixels. */
    public void setEmpty(int width, int height) {
        canvas = new Canvas(Math.max(0, width), Math.max(0, height));
        canvas.fillAll(0);
    }

    /** The pixels as a picture, sharing them; null for an image without pixels. */
    public BufferedImage picture() {
        return canvas.pixels().length == 0 ? null : canvas.image();
    }

    @Override
    Size naturalSize() {
        return new Size(canvas.width(), canvas.height());
    }

    @Override
    void paint(Graphics2D g) {
        BufferedImage img = picture();
        if (img != null) {
            g.drawImage(img, 0, 0, null);
        }
    }
}
