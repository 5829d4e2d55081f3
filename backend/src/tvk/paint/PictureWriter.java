package tvk.paint;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.file.Path;
import java.util.Locale;
import javax.imageio.ImageIO;
import javax.imageio.stream.ImageOutputStream;
import javax.imageio.stream.MemoryCacheImageOutputStream;
import tvk.system.ReplacingFile;

/**
 * Pictures saved under the name the program gives: the file's extension
 * picks the format, PNG (written by Png) unless it names another one that
 * the JDK writes. A canvas without pixels is written as 1 by 1 black.
 */
public final class PictureWriter {
    private PictureWriter() {
    }

    /** Saves the pixels as ReplacingFile.save saves a file: whole or not at all, and only as a regular file. */
    public static void save(Path target, final Canvas canvas) throws IOException {
        final String format = formatOf(target);
        ReplacingFile.save(target, new ReplacingFile.Content() {
            @Override
            public void writeTo(OutputStream out) throws IOException {
                write(canvas, format, out);
            }
        });
    }

    /** The format the name's extension names when the JDK writes it, else PNG. */
    private static String formatOf(Path target) {
        String name = target.getFileName() == null ? "" : target.getFileName().toString();
        int dot = name.lastIndexOf('.');
        if (dot >= 0) {
            String extension = name.substring(dot + 1).toLowerCase(Locale.ROOT);
            if (ImageIO.getImageWritersBySuffix(extension).hasNext()) {
                return extension;
            }
        }
        return "png";
    }

    private static void write(Canvas canvas, String format, OutputStream out) throws IOException {
        if (format.equals("png")) {
            if (isEmpty(canvas)) {
                Png.write(out, 1, 1, new int[1]);
            } else {
                Png.write(out, canvas.width(), canvas.height(), canvas.pixels());
            }
        } else {
            // Kept in memory: ImageIO would otherwise cache the picture in a file of its own.
            try (ImageOutputStream cached = new MemoryCacheImageOutputStream(out)) {
                if (!ImageIO.write(picture(canvas), format, cached)) {
                    throw new IOException("the JDK cannot write this image as " + format);
                }
            }
        }
    }

    private static boolean isEmpty(Canvas canvas) {
        return canvas.pixels().length == 0;
    }

    private static BufferedImage picture(Canvas canvas) {
        return isEmpty(canvas) ? new BufferedImage(1, 1, BufferedImage.TYPE_INT_RGB) : canvas.image();
    }
}
