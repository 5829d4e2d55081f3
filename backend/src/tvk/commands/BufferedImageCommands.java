package tvk.commands;

import static tvk.protocol.Command.Reply.ANSWERS;
import static tvk.protocol.Command.Reply.NONE;

import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.io.BufferedOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.AccessDeniedException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.attribute.BasicFileAttributes;
import java.util.Base64;
import java.util.Iterator;
import java.util.List;
import java.util.Locale;
import javax.imageio.ImageIO;
import javax.imageio.ImageReader;
import javax.imageio.stream.ImageInputStream;
import javax.imageio.stream.ImageOutputStream;
import javax.imageio.stream.MemoryCacheImageOutputStream;
import tvk.commands.OnObject.Change;
import tvk.model.GBufferedImage;
import tvk.paint.Canvas;
import tvk.paint.Png;
import tvk.protocol.Args;
import tvk.protocol.Command;
import tvk.protocol.Limits;
import tvk.system.FileNames;
import tvk.system.Log;
import tvk.system.ReplacingFile;

/**
 * Buffered images: pixels set here, pictures read from and written to files,
 * and pixel payloads sent back as one line of standard Base64.
 */
final class BufferedImageCommands {
    private BufferedImageCommands() {
    }

    static final List<Command<Context>> COMMANDS = List.of(
            new Command<Context>("GBufferedImage.create(", "id integer integer integer integer integer", NONE) {
                @Override
                public void run(Context b, Args a) {
                    GBufferedImage image = b.model().put(new GBufferedImage(a.id(0), a.integer(3), a.integer(4), a.integer(5)));
                    image.setLocation(a.integer(1), a.integer(2));
                }
            },
            new Change<GBufferedImage>("GBufferedImage.fill(", "id integer", GBufferedImage.class) {
                @Override
                void change(GBufferedImage image, Args a) {
                    image.fill(a.integer(1));
                }
            },
            new Change<GBufferedImage>("GBufferedImage.fillRegion(", "id integer integer integer integer integer", GBufferedImage.class) {
                @Override
                void change(GBufferedImage image, Args a) {
                    image.fillRegion(a.integer(1), a.integer(2), a.integer(3), a.integer(4), a.integer(5));
                }
            },
            new Change<GBufferedImage>("GBufferedImage.setRGB(", "id integer integer integer", GBufferedImage.class) {
                @Override
                void change(GBufferedImage image, Args a) {
                    image.setRGB(a.integer(1), a.integer(2), a.integer(3));
                }
            },
            new Change<GBufferedImage>("GBufferedImage.resize(", "id integer integer boolean", GBufferedImage.class) {
                @Override
                void change(GBufferedImage image, Args a) {
                    image.resize(a.integer(1), a.integer(2), a.bool(3));
                }
            },
            new Command<Context>("GBufferedImage.load(", "id quoted", ANSWERS) {
                @Override
                public void run(Context b, Args a) {
                    GBufferedImage image = imageOrError(b, a.id(0));
                    if (image != null) {
                        load(b, image, a.text(1));
                    }
                }
            },
            // The answer is a status: "ok", or what went wrong.
            new Command<Context>("GBufferedImage.save(", "id quoted", ANSWERS) {
                @Override
                public void run(Context b, Args a) {
                    GBufferedImage image = b.model().object(a.id(0), GBufferedImage.class);
                    b.out().result(image == null ? "No such image: " + a.id(0) : save(image, a.text(1)));
                }
            },
            new Command<Context>("GBufferedImage.scale(", "id id integer integer", ANSWERS) {
                @Override
                public void run(Context b, Args a) {
                    GBufferedImage source = imageOrError(b, a.id(0));
                    GBufferedImage target = source == null ? null : imageOrError(b, a.id(1));
                    if (target != null) {
                        scale(b, source, target, a.integer(2), a.integer(3));
                    }
                }
            });

    /** The image, or null after an error line that says there is none. */
    private static GBufferedImage imageOrError(Context b, String id) {
        GBufferedImage image = b.model().object(id, GBufferedImage.class);
        if (image == null) {
            b.out().error("No such image: " + id);
        }
        return image;
    }

    /**
     * A picture too large for an image is refused before it is decoded, so it
     * costs no memory. Messages name the file by the program's own bytes.
     */
    private static void load(Context b, GBufferedImage image, String fileName) {
        File file;
        try {
            file = FileNames.file(fileName);
        } catch (FileNames.Unusable e) {
            b.out().error("Cannot read the image file " + fileName + ": " + e.getMessage());
            return;
        }
        try (ImageInputStream in = file.isFile() ? ImageIO.createImageInputStream(file) : null) {
            Iterator<ImageReader> readers = in == null ? null : ImageIO.getImageReaders(in);
            if (readers == null || !readers.hasNext()) {
                b.out().error("Cannot read the image file " + fileName);
                return;
            }
            ImageReader reader = readers.next();
            try {
                reader.setInput(in, true, true);
                int width = reader.getWidth(0);
                int height = reader.getHeight(0);
                if (GBufferedImage.tooLarge(width, height)) {
                    b.out().error("The image file " + fileName + " is too large: " + width + " by " + height
                            + " pixels (at most " + Limits.MAX_IMAGE_PIXELS + ")");
                    return;
                }
                image.setPicture(reader.read(0));
            } finally {
                reader.dispose();
            }
        } catch (IOException | RuntimeException e) {
            Log.write("cannot read image " + fileName + ": " + e);
            b.out().error("Cannot read the image file " + fileName);
            return;
        }
        sendPayload(b, image);
    }

    /** The source's picture, stretched to the size (nearest pixel), becomes the target's. */
    private static void scale(Context b, GBufferedImage source, GBufferedImage target, int width, int height) {
        if (GBufferedImage.tooLarge(width, height)) {
            b.out().error("Cannot scale an image to " + width + " by " + height + " pixels (at most "
                    + Limits.MAX_IMAGE_PIXELS + ")");
            return;
        }
        BufferedImage picture = source.picture();
        if (width <= 0 || height <= 0 || picture == null) {
            target.setEmpty(width, height);
        } else {
            BufferedImage scaled = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
            Graphics2D g = scaled.createGraphics();
            g.setRenderingHint(RenderingHints.KEY_INTERPOLATION, RenderingHints.VALUE_INTERPOLATION_NEAREST_NEIGHBOR);
            g.drawImage(picture, 0, 0, width, height, null);
            g.dispose();
            target.setPicture(scaled);
        }
        sendPayload(b, target);
    }

    private static void sendPayload(Context b, GBufferedImage image) {
        b.out().result(new String(payload(image), StandardCharsets.ISO_8859_1));
    }

    private static final byte[] HEX = "0123456789ABCDEF".getBytes(StandardCharsets.US_ASCII);

    /**
     * Width line, height line, then one "#RRGGBB" line per pixel, row by row;
     * all in standard Base64. Written as bytes: a picture of 1500 by 1000 is
     * 12 MB of text before encoding.
     */
    static byte[] payload(GBufferedImage image) {
        Canvas canvas = image.pixels();
        byte[] header = (canvas.width() + "\n" + canvas.height() + "\n").getBytes(StandardCharsets.US_ASCII);
        int[] pixels = canvas.pixels();
        byte[] text = new byte[header.length + 8 * pixels.length];
        System.arraycopy(header, 0, text, 0, header.length);
        int i = header.length;
        for (int p : pixels) {
            text[i] = '#';
            text[i + 1] = HEX[(p >> 20) & 0xF];
            text[i + 2] = HEX[(p >> 16) & 0xF];
            text[i + 3] = HEX[(p >> 12) & 0xF];
            text[i + 4] = HEX[(p >> 8) & 0xF];
            text[i + 5] = HEX[(p >> 4) & 0xF];
            text[i + 6] = HEX[p & 0xF];
            text[i + 7] = '\n';
            i += 8;
        }
        return Base64.getEncoder().encode(text);
    }

    /**
     * "ok", or why the picture could not be written. The file's extension
     * picks the format: PNG unless it names another one that the JDK writes.
     * An image without pixels is written as 1 by 1 black. A file is replaced
     * whole or not at all, so a failed save leaves the old one as it was; a
     * device (/dev/null, say) is no file to replace, and the picture goes into it.
     */
    private static String save(GBufferedImage image, String fileName) {
        try {
            Path target = FileNames.file(fileName).toPath();
            String format = formatOf(target);
            ReplacingFile.Content content = new ReplacingFile.Content() {
                @Override
                public void writeTo(OutputStream out) throws IOException {
                    writePicture(image, format, out);
                }
            };
            if (isDevice(target)) {
                try (OutputStream out = new BufferedOutputStream(Files.newOutputStream(target), 1 << 16)) {
                    content.writeTo(out);
                }
            } else {
                refuseUnwritable(target);
                ReplacingFile.write(target, content);
            }
            return "ok";
        } catch (FileNames.Unusable e) {
            return "Cannot save the image file " + fileName + ": " + e.getMessage();
        } catch (IOException | RuntimeException e) {
            return "Cannot save the image file " + fileName + ": " + FileNames.reason(e);
        }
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

    /** A device, a pipe or a socket: neither a file, a folder nor a link. */
    private static boolean isDevice(Path target) {
        try {
            return Files.readAttributes(target, BasicFileAttributes.class, LinkOption.NOFOLLOW_LINKS).isOther();
        } catch (IOException e) {
            return false;
        }
    }

    /** A file the program could not write in place is not replaced either. */
    private static void refuseUnwritable(Path target) throws IOException {
        if (Files.isRegularFile(target, LinkOption.NOFOLLOW_LINKS) && !Files.isWritable(target)) {
            throw new AccessDeniedException(target.toString());
        }
    }

    private static void writePicture(GBufferedImage image, String format, OutputStream out) throws IOException {
        if (format.equals("png")) {
            if (image.picture() == null) {
                Png.write(out, 1, 1, new int[1]);
            } else {
                Canvas canvas = image.pixels();
                Png.write(out, canvas.width(), canvas.height(), canvas.pixels());
            }
        } else {
            // Kept in memory: ImageIO would otherwise cache the picture in a file of its own.
            try (ImageOutputStream cached = new MemoryCacheImageOutputStream(out)) {
                if (!ImageIO.write(picture(image), format, cached)) {
                    throw new IOException("the JDK cannot write this image as " + format);
                }
            }
        }
    }

    private static BufferedImage picture(GBufferedImage image) {
        BufferedImage picture = image.picture();
        return picture != null ? picture : new BufferedImage(1, 1, BufferedImage.TYPE_INT_RGB);
    }
}
