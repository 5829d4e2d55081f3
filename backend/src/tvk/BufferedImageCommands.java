package tvk;

import static tvk.Command.Reply.ANSWERS;
import static tvk.Command.Reply.NONE;
import static tvk.Command.change;

import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.util.List;
import javax.imageio.ImageIO;

/** Buffered images: pixels set here, and pixel payloads sent back as one line of standard Base64. */
final class BufferedImageCommands {
    private BufferedImageCommands() {
    }

    static final List<Command> COMMANDS = List.of(
            new Command("GBufferedImage.create(", "id integer integer integer integer integer", NONE, (b, a) -> {
                GBufferedImage image = b.model.put(new GBufferedImage(a.id(0), a.integer(3), a.integer(4), a.integer(5)));
                image.x = a.integer(1);
                image.y = a.integer(2);
            }),
            new Command("GBufferedImage.fill(", "id integer", NONE,
                    change(GBufferedImage.class, (image, a) -> image.fill(a.integer(1)))),
            new Command("GBufferedImage.fillRegion(", "id integer integer integer integer integer", NONE,
                    change(GBufferedImage.class, (image, a) ->
                            image.fillRegion(a.integer(1), a.integer(2), a.integer(3), a.integer(4), a.integer(5)))),
            new Command("GBufferedImage.setRGB(", "id integer integer integer", NONE,
                    change(GBufferedImage.class, (image, a) -> image.setRGB(a.integer(1), a.integer(2), a.integer(3)))),
            new Command("GBufferedImage.resize(", "id integer integer boolean", NONE,
                    change(GBufferedImage.class, (image, a) -> image.resize(a.integer(1), a.integer(2), a.bool(3)))),
            new Command("GBufferedImage.load(", "id quoted", ANSWERS, (b, a) -> {
                GBufferedImage image = imageOrError(b, a.id(0));
                if (image != null) {
                    load(b, image, a.text(1));
                }
            }),
            // The answer is a status: "ok", or what went wrong.
            new Command("GBufferedImage.save(", "id quoted", ANSWERS, (b, a) -> {
                GBufferedImage image = b.model.object(a.id(0), GBufferedImage.class);
                b.out.result(image == null ? "No such image: " + a.id(0) : save(image, a.text(1)));
            }),
            new Command("GBufferedImage.scale(", "id id integer integer", ANSWERS, (b, a) -> {
                GBufferedImage source = imageOrError(b, a.id(0));
                GBufferedImage target = source == null ? null : imageOrError(b, a.id(1));
                if (target != null) {
                    target.setPicture(scaled(source.picture(), a.integer(2), a.integer(3)));
                    b.out.result(payload(target));
                }
            }));

    /** The image, or null after an error line that says there is none. */
    private static GBufferedImage imageOrError(Backend b, String id) {
        GBufferedImage image = b.model.object(id, GBufferedImage.class);
        if (image == null) {
            b.out.error("No such image: " + id);
        }
        return image;
    }

    private static void load(Backend b, GBufferedImage image, String fileName) {
        BufferedImage picture = GImage.read(fileName);
        if (picture == null) {
            b.out.error("Cannot read the image file " + fileName);
        } else {
            image.setPicture(picture);
            b.out.result(payload(image));
        }
    }

    /** Width line, height line, then one "#RRGGBB" line per pixel, row by row; all in Base64. */
    private static String payload(GBufferedImage image) {
        StringBuilder b = new StringBuilder(16 + image.pixels.length * 8);
        b.append(image.pixelWidth).append('\n').append(image.pixelHeight).append('\n');
        for (int p : image.pixels) {
            Colors.appendRgb(b, p);
            b.append('\n');
        }
        return ReplyOutput.base64(b.toString());
    }

    /** "ok", or the reason the picture could not be written. The file's extension picks the format (PNG by default). */
    private static String save(GBufferedImage image, String fileName) {
        String format = "png";
        int dot = fileName.lastIndexOf('.');
        if (dot >= 0 && dot > fileName.lastIndexOf('/')) {
            String extension = fileName.substring(dot + 1).toLowerCase();
            if (ImageIO.getImageWritersBySuffix(extension).hasNext()) {
                format = extension;
            }
        }
        try {
            if (!ImageIO.write(image.picture(), format, new File(fileName))) {
                return "Cannot write the image format " + format;
            }
            return "ok";
        } catch (IOException | RuntimeException e) {
            return "Cannot save the image file " + fileName + ": " + e.getMessage();
        }
    }

    private static BufferedImage scaled(BufferedImage source, int width, int height) {
        BufferedImage target = new BufferedImage(Math.max(1, width), Math.max(1, height), BufferedImage.TYPE_INT_RGB);
        Graphics2D g = target.createGraphics();
        g.setRenderingHint(RenderingHints.KEY_INTERPOLATION, RenderingHints.VALUE_INTERPOLATION_NEAREST_NEIGHBOR);
        g.drawImage(source, 0, 0, target.getWidth(), target.getHeight(), null);
        g.dispose();
        return target;
    }
}
