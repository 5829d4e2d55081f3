package tvk;

import java.awt.Graphics2D;
import java.awt.Shape;
import java.awt.geom.Rectangle2D;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import javax.imageio.ImageIO;

/** A picture read from a file, placed by its top-left corner and drawn stretched to its size. */
final class GImage extends GObject {
    final BufferedImage image;
    double width;
    double height;

    GImage(String id, BufferedImage image) {
        super(id);
        this.image = image;
        width = image.getWidth();
        height = image.getHeight();
    }

    /** The picture in a file ImageIO can read, or null. */
    static BufferedImage read(String fileName) {
        try {
            File file = new File(fileName);
            return file.isFile() ? ImageIO.read(file) : null;
        } catch (IOException | RuntimeException e) {
            Log.write("cannot read image " + fileName + ": " + e);
            return null;
        }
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
    void paint(Graphics2D g) {
        g.drawImage(image, 0, 0, (int) Math.round(width), (int) Math.round(height), null);
    }

    @Override
    boolean containsOwn(double u, double v) {
        return u > 0 && u <= width && v > 0 && v <= height;
    }
}
