package tvk;

import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.util.Arrays;

/** Pixels kept as 0xRRGGBB, row by row, placed by the top-left corner. */
final class GBufferedImage extends GInteractor {
    /** The most pixels an image may hold (64 MiB of memory). */
    static final long MAX_PIXELS = 1L << 24;

    int pixelWidth;
    int pixelHeight;
    int[] pixels;
    private final int background;

    GBufferedImage(String id, int width, int height, int background) {
        super(id, "");
        this.background = background & 0xFFFFFF;
        resize(width, height, false);
    }

    /** New pixels take the background colour; with retain, the old ones keep their places. */
    void resize(int newWidth, int newHeight, boolean retain) {
        newWidth = Math.max(0, newWidth);
        newHeight = Math.max(0, newHeight);
        if ((long) newWidth * newHeight > MAX_PIXELS) {
            Log.write("image " + id + " not resized to " + newWidth + " by " + newHeight + ": too large");
            if (pixels == null) {
                resize(0, 0, false);
            }
            return;
        }
        int[] next = new int[newWidth * newHeight];
        Arrays.fill(next, background);
        if (retain && pixels != null) {
            for (int row = 0; row < Math.min(pixelHeight, newHeight); row++) {
                System.arraycopy(pixels, row * pixelWidth, next, row * newWidth, Math.min(pixelWidth, newWidth));
            }
        }
        pixelWidth = newWidth;
        pixelHeight = newHeight;
        pixels = next;
    }

    void fill(int rgb) {
        Arrays.fill(pixels, rgb & 0xFFFFFF);
    }

    /** The part of the region inside the image is filled; the rest is ignored. */
    void fillRegion(int rx, int ry, int rw, int rh, int rgb) {
        int x0 = Math.max(0, rx);
        int y0 = Math.max(0, ry);
        long x1 = Math.min((long) pixelWidth, (long) rx + Math.max(0, rw));
        long y1 = Math.min((long) pixelHeight, (long) ry + Math.max(0, rh));
        for (int row = y0; row < y1; row++) {
            for (int col = x0; col < x1; col++) {
                pixels[row * pixelWidth + col] = rgb & 0xFFFFFF;
            }
        }
    }

    void setRGB(int px, int py, int rgb) {
        if (px >= 0 && px < pixelWidth && py >= 0 && py < pixelHeight) {
            pixels[py * pixelWidth + px] = rgb & 0xFFFFFF;
        } else {
            Log.write("pixel (" + px + ", " + py + ") outside " + id);
        }
    }

    /** Takes the picture's size and pixels, dropping their alpha. */
    void setPicture(BufferedImage img) {
        pixelWidth = img.getWidth();
        pixelHeight = img.getHeight();
        pixels = img.getRGB(0, 0, pixelWidth, pixelHeight, null, 0, pixelWidth);
        for (int i = 0; i < pixels.length; i++) {
            pixels[i] &= 0xFFFFFF;
        }
    }

    /** The pixels as a picture; an empty image gives one of 1 by 1. */
    BufferedImage picture() {
        BufferedImage img =
                new BufferedImage(Math.max(1, pixelWidth), Math.max(1, pixelHeight), BufferedImage.TYPE_INT_RGB);
        if (pixelWidth > 0 && pixelHeight > 0) {
            img.setRGB(0, 0, pixelWidth, pixelHeight, pixels, 0, pixelWidth);
        }
        return img;
    }

    @Override
    double[] naturalSize() {
        return new double[] {pixelWidth, pixelHeight};
    }

    @Override
    void paint(Graphics2D g) {
        if (pixelWidth > 0 && pixelHeight > 0) {
            g.drawImage(picture(), 0, 0, null);
        }
    }
}
