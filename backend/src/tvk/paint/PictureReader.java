package tvk.paint;

import java.awt.image.BufferedImage;
import java.io.Closeable;
import java.io.File;
import java.io.IOException;
import java.util.Iterator;
import javax.imageio.ImageIO;
import javax.imageio.ImageReader;
import javax.imageio.stream.ImageInputStream;

/**
 * A picture file open for reading, in any format the JDK reads. Its size is
 * known before its pixels are decoded, so a picture too large for its use is
 * refused without costing the memory of its pixels.
 */
public final class PictureReader implements Closeable {
    private final ImageInputStream in;
    private final ImageReader reader;

    private PictureReader(ImageInputStream in, ImageReader reader) {
        this.in = in;
        this.reader = reader;
    }

    /** The file open for reading, or null when it is no file or no reader of the JDK knows its format. */
    public static PictureReader open(File file) throws IOException {
        ImageInputStream in = file.isFile() ? ImageIO.createImageInputStream(file) : null;
        if (in == null) {
            return null;
        }
        ImageReader reader = null;
        try {
            Iterator<ImageReader> readers = ImageIO.getImageReaders(in);
            if (readers.hasNext()) {
                reader = readers.next();
                reader.setInput(in, true, true);
                return new PictureReader(in, reader);
            }
        } catch (RuntimeException e) {
            if (reader != null) {
                reader.dispose();
            }
            in.close();
            throw e;
        }
        in.close();
        return null;
    }

    public int width() throws IOException {
        return reader.getWidth(0);
    }

    public int height() throws IOException {
        return reader.getHeight(0);
    }

    /** The first picture of the file, decoded. */
    public BufferedImage read() throws IOException {
        return reader.read(0);
    }

    @Override
    public void close() throws IOException {
        try {
            reader.dispose();
        } finally {
            in.close();
        }
    }
}
