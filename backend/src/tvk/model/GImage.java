package tvk.model;

import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import javax.imageio.ImageIO;
import tvk.system.Failures;
import tvk.system.Log;

/** A picture read from a file, drawn stretched to its box, which starts at the picture's size. */
public final class GImage extends BoxedShape {
    private final BufferedImage image;

    public GImage(String id, BufferedImage image) {
        super(id, image.getWidth(), image.getHeight());
        this.image = image;
    }

    /** The picture in a file ImageIO can read, or null; a back end without the memory to decode it fails. */
    public static BufferedImage read(File file) {
        try {
            return file.isFile() ? ImageIO.read(file) : null;
        } catch (IOException | RuntimeException e) {
            Failures.throwIfOutOfMemory(e);
            Log.write("cannot read image " + file + ": " + e);
            return null;
        }
    }

    @Override
    void paint(Graphics2D g) {
        g.drawImage(image, 0, 0, (int) Math.round(width()), (int) Math.round(height()), null);
    }
}
