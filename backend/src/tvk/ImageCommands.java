package tvk;

import static tvk.Dispatcher.Reply.ANSWERS;
import static tvk.Dispatcher.Reply.NONE;

import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.util.Base64;
import javax.imageio.ImageIO;

/** Text areas and buffered images. Their texts and pixel payloads travel as one line of standard Base64. */
final class ImageCommands {
    private ImageCommands() {
    }

    static void register(Backend b) {
        Dispatcher d = b.dispatcher;
        Model m = b.model;
        d.on("GTextArea.create(", "id number number", NONE,
                a -> m.put(new Interactors.TextArea(a.id(0), a.number(1), a.number(2))));
        d.on("GTextArea.setText(", "id quoted", NONE,
                a -> InteractorCommands.with(m, a.id(0), Interactors.TextArea.class, t -> t.text = a.text(1)));
        d.on("GTextArea.getText(", "id", ANSWERS, a -> {
            Interactors.TextArea t = m.object(a.id(0), Interactors.TextArea.class);
            InteractorCommands.answer(b, a.id(0), t == null ? null : base64(t.text));
        });
        d.on("GTextArea.setFont(", "id quoted", NONE,
                a -> InteractorCommands.with(m, a.id(0), Interactors.TextArea.class, t -> t.font = a.text(1)));
        d.on("GTextArea.setEditable(", "id boolean", NONE,
                a -> InteractorCommands.with(m, a.id(0), Interactors.TextArea.class, t -> t.editable = a.bool(1)));
        d.on("GTextArea.setBackgroundColor(", "id quoted", NONE,
                a -> InteractorCommands.with(m, a.id(0), Interactors.TextArea.class, t -> {
                    try {
                        java.awt.Color c = Colors.parse(a.text(1));
                        t.background = c == null ? java.awt.Color.WHITE : c;
                    } catch (IllegalArgumentException e) {
                        Log.write("background of " + t.id + " kept: " + e.getMessage());
                    }
                }));

        d.on("GBufferedImage.create(", "id integer integer integer integer integer", NONE, a -> {
            Interactors.PixelImage image = m.put(
                    new Interactors.PixelImage(a.id(0), a.integer(3), a.integer(4), a.integer(5)));
            image.x = a.integer(1);
            image.y = a.integer(2);
        });
        d.on("GBufferedImage.fill(", "id integer", NONE,
                a -> withImage(m, a.id(0), i -> i.fill(a.integer(1))));
        d.on("GBufferedImage.fillRegion(", "id integer integer integer integer integer", NONE,
                a -> withImage(m, a.id(0),
                        i -> i.fillRegion(a.integer(1), a.integer(2), a.integer(3), a.integer(4), a.integer(5))));
        d.on("GBufferedImage.setRGB(", "id integer integer integer", NONE,
                a -> withImage(m, a.id(0), i -> i.setRGB(a.integer(1), a.integer(2), a.integer(3))));
        d.on("GBufferedImage.resize(", "id integer integer boolean", NONE,
                a -> withImage(m, a.id(0), i -> i.resize(a.integer(1), a.integer(2), a.bool(3))));
        d.on("GBufferedImage.load(", "id quoted", ANSWERS, a -> {
            Interactors.PixelImage image = m.object(a.id(0), Interactors.PixelImage.class);
            BufferedImage picture = ShapeCommands.readImage(a.text(1));
            if (image == null) {
                b.out.error("No such image: " + a.id(0));
            } else if (picture == null) {
                b.out.error("Cannot read the image file " + a.text(1));
            } else {
                image.setPicture(picture);
                b.out.result(payload(image));
            }
        });
        d.on("GBufferedImage.save(", "id quoted", ANSWERS, a -> {
            Interactors.PixelImage image = m.object(a.id(0), Interactors.PixelImage.class);
            b.out.result(image == null ? "No such image: " + a.id(0) : save(image, a.text(1)));
        });
        d.on("GBufferedImage.scale(", "id id integer integer", ANSWERS, a -> {
            Interactors.PixelImage source = m.object(a.id(0), Interactors.PixelImage.class);
            Interactors.PixelImage target = m.object(a.id(1), Interactors.PixelImage.class);
            if (source == null || target == null) {
                b.out.error("No such image: " + (source == null ? a.id(0) : a.id(1)));
            } else {
                target.setPicture(scaled(source.picture(), a.integer(2), a.integer(3)));
                b.out.result(payload(target));
            }
        });
    }

    private static void withImage(Model m, String id, java.util.function.Consumer<Interactors.PixelImage> change) {
        InteractorCommands.with(m, id, Interactors.PixelImage.class, change);
    }

    static String base64(String text) {
        return Base64.getEncoder().encodeToString(text.getBytes(StandardCharsets.ISO_8859_1));
    }

    /** Width line, height line, then one "#RRGGBB" line per pixel, row by row; all in Base64. */
    static String payload(Interactors.PixelImage image) {
        StringBuilder b = new StringBuilder(16 + image.pixels.length * 8);
        b.append(image.w).append('\n').append(image.h).append('\n');
        for (int p : image.pixels) {
            b.append(Colors.rgbText(p)).append('\n');
        }
        return base64(b.toString());
    }

    /** "ok", or the reason the picture could not be written. The file's extension picks the format (PNG by default). */
    static String save(Interactors.PixelImage image, String fileName) {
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

    static BufferedImage scaled(BufferedImage source, int width, int height) {
        BufferedImage target = new BufferedImage(Math.max(1, width), Math.max(1, height), BufferedImage.TYPE_INT_RGB);
        Graphics2D g = target.createGraphics();
        g.setRenderingHint(RenderingHints.KEY_INTERPOLATION, RenderingHints.VALUE_INTERPOLATION_NEAREST_NEIGHBOR);
        g.drawImage(source, 0, 0, target.getWidth(), target.getHeight(), null);
        g.dispose();
        return target;
    }
}
