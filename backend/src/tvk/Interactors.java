package tvk;

import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.Shape;
import java.awt.geom.Rectangle2D;
import java.awt.image.BufferedImage;
import java.util.ArrayList;
import java.util.List;

/**
 * Controls whose state lives here: the program asks for it with queries.
 * Without a display they are drawn as plain boxes with their text, in a size
 * worked out from the default font unless the program set one.
 */
final class Interactors {
    private static final Color FACE = new Color(0xEEEEEE);
    private static final Color EDGE = new Color(0x7A7A7A);

    private Interactors() {
    }

    abstract static class Interactor extends GObj {
        String label;
        String actionCommand;
        boolean enabled = true;
        private double width = -1;
        private double height = -1;

        Interactor(String id, String label) {
            super(id);
            this.label = label;
        }

        /** The action command of its events: the one set last, else the label. */
        String command() {
            return actionCommand != null ? actionCommand : label;
        }

        @Override
        void setSize(double w, double h) {
            width = w;
            height = h;
        }

        double width() {
            return width >= 0 ? width : naturalSize()[0];
        }

        double height() {
            return height >= 0 ? height : naturalSize()[1];
        }

        /** The size before the program sets one. */
        abstract double[] naturalSize();

        /** The text shown inside the box. */
        String shownText() {
            return label;
        }

        static double[] textBox(String text, double padX, double padY) {
            double[] m = Fonts.measure(Fonts.DEFAULT, text);
            return new double[] {m[3] + padX, m[0] + m[1] + m[2] + padY};
        }

        @Override
        Shape outline() {
            return new Rectangle2D.Double(0, 0, width(), height());
        }

        @Override
        void paintOwn(Graphics2D g) {
            Rectangle2D box = (Rectangle2D) outline();
            g.setColor(FACE);
            g.fill(box);
            g.setColor(EDGE);
            g.draw(box);
            String text = shownText();
            if (text != null && !text.isEmpty() && Fonts.usable()) {
                Fonts.hints(g);
                g.setFont(Fonts.get(Fonts.DEFAULT));
                g.setColor(enabled ? Color.BLACK : EDGE);
                double[] m = Fonts.measure(Fonts.DEFAULT, text);
                g.drawString(text, 4f, (float) ((box.getHeight() + m[0] - m[1]) / 2));
            }
        }

        /** Left and top edges inside, right and bottom edges outside. */
        @Override
        boolean containsOwn(double u, double v) {
            return u >= 0 && u < width() && v >= 0 && v < height();
        }
    }

    static final class Button extends Interactor {
        Button(String id, String label) {
            super(id, label);
        }

        @Override
        double[] naturalSize() {
            return textBox(label, 28, 10);
        }
    }

    static final class CheckBox extends Interactor {
        boolean selected;

        CheckBox(String id, String label) {
            super(id, label);
        }

        @Override
        double[] naturalSize() {
            return textBox(label, 28, 8);
        }

        @Override
        String shownText() {
            return (selected ? "[x] " : "[ ] ") + label;
        }
    }

    /** The value stays within the bounds, whichever order they were given in. */
    static final class Slider extends Interactor {
        final int low;
        final int high;
        int value;

        Slider(String id, int min, int max, int value) {
            super(id, "");
            low = Math.min(min, max);
            high = Math.max(min, max);
            setValue(value);
        }

        void setValue(int v) {
            value = Math.max(low, Math.min(high, v));
        }

        @Override
        double[] naturalSize() {
            return new double[] {200, 24};
        }

        @Override
        String shownText() {
            return Integer.toString(value);
        }
    }

    static final class TextField extends Interactor {
        final int columns;
        String text = "";

        TextField(String id, int columns) {
            super(id, "");
            this.columns = columns;
        }

        @Override
        double[] naturalSize() {
            double[] m = Fonts.measure(Fonts.DEFAULT, "m");
            return new double[] {Math.max(0, columns) * m[3] + 8, m[0] + m[1] + m[2] + 8};
        }

        @Override
        String shownText() {
            return text;
        }
    }

    /** The first item added is selected; choosing an item it does not hold changes nothing. */
    static final class Chooser extends Interactor {
        final List<String> items = new ArrayList<>();
        String selected;

        Chooser(String id) {
            super(id, "");
        }

        void addItem(String item) {
            items.add(item);
            if (selected == null) {
                selected = item;
            }
        }

        void select(String item) {
            if (items.contains(item)) {
                selected = item;
            }
        }

        @Override
        double[] naturalSize() {
            double widest = 0;
            double height = textBox("", 0, 8)[1];
            for (String item : items) {
                widest = Math.max(widest, textBox(item, 0, 0)[0]);
            }
            return new double[] {widest + 30, height};
        }

        @Override
        String shownText() {
            return selected == null ? "" : selected;
        }
    }

    static final class TextArea extends Interactor {
        String text = "";
        String font = Fonts.DEFAULT;
        boolean editable = true;
        int background = 0xFFFFFFFF;

        TextArea(String id, double width, double height) {
            super(id, "");
            setSize(width, height);
        }

        @Override
        double[] naturalSize() {
            return new double[] {0, 0};
        }

        @Override
        void paintOwn(Graphics2D g) {
            Rectangle2D box = (Rectangle2D) outline();
            use(g, background);
            g.fill(box);
            g.setColor(EDGE);
            g.draw(box);
            if (!Fonts.usable()) {
                return;
            }
            Fonts.hints(g);
            g.setFont(Fonts.get(font));
            g.setColor(Color.BLACK);
            double[] m = Fonts.measure(font, "");
            double lineHeight = m[0] + m[1] + m[2];
            double baseline = 2 + m[0];
            for (String line : text.split("\n", -1)) {
                g.drawString(line, 3f, (float) baseline);
                baseline += lineHeight;
            }
        }
    }

    /** Pixels kept as 0xRRGGBB, row by row. */
    static final class PixelImage extends Interactor {
        /** The most pixels an image may hold (64 MiB of memory). */
        static final long MAX_PIXELS = 1L << 24;

        int w;
        int h;
        int[] pixels;
        int background;

        PixelImage(String id, int w, int h, int background) {
            super(id, "");
            this.background = background & 0xFFFFFF;
            resize(w, h, false);
        }

        void resize(int newW, int newH, boolean retain) {
            newW = Math.max(0, newW);
            newH = Math.max(0, newH);
            if ((long) newW * newH > MAX_PIXELS) {
                Log.write("image " + id + " not resized to " + newW + " by " + newH + ": too large");
                if (pixels == null) {
                    resize(0, 0, false);
                }
                return;
            }
            int[] next = new int[newW * newH];
            java.util.Arrays.fill(next, background);
            if (retain && pixels != null) {
                for (int row = 0; row < Math.min(h, newH); row++) {
                    System.arraycopy(pixels, row * w, next, row * newW, Math.min(w, newW));
                }
            }
            w = newW;
            h = newH;
            pixels = next;
        }

        void fill(int rgb) {
            java.util.Arrays.fill(pixels, rgb & 0xFFFFFF);
        }

        /** The part of the region inside the image is filled; the rest is ignored. */
        void fillRegion(int rx, int ry, int rw, int rh, int rgb) {
            int x0 = Math.max(0, rx);
            int y0 = Math.max(0, ry);
            long x1 = Math.min((long) w, (long) rx + Math.max(0, rw));
            long y1 = Math.min((long) h, (long) ry + Math.max(0, rh));
            for (int row = y0; row < y1; row++) {
                for (int col = x0; col < x1; col++) {
                    pixels[row * w + col] = rgb & 0xFFFFFF;
                }
            }
        }

        void setRGB(int px, int py, int rgb) {
            if (px >= 0 && px < w && py >= 0 && py < h) {
                pixels[py * w + px] = rgb & 0xFFFFFF;
            } else {
                Log.write("pixel (" + px + ", " + py + ") outside " + id);
            }
        }

        void setPicture(BufferedImage img) {
            w = img.getWidth();
            h = img.getHeight();
            pixels = img.getRGB(0, 0, w, h, null, 0, w);
            for (int i = 0; i < pixels.length; i++) {
                pixels[i] &= 0xFFFFFF;
            }
        }

        BufferedImage picture() {
            BufferedImage img = new BufferedImage(Math.max(1, w), Math.max(1, h), BufferedImage.TYPE_INT_RGB);
            if (w > 0 && h > 0) {
                img.setRGB(0, 0, w, h, pixels, 0, w);
            }
            return img;
        }

        @Override
        double[] naturalSize() {
            return new double[] {w, h};
        }

        @Override
        void paintOwn(Graphics2D g) {
            if (w > 0 && h > 0) {
                g.drawImage(picture(), 0, 0, null);
            }
        }
    }
}
