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
final class ImageCommands extends Dispatcher.Family {
    private static final int AREA = 0;
    private static final int AREA_SET_TEXT = 1;
    private static final int AREA_GET_TEXT = 2;
    private static final int AREA_SET_FONT = 3;
    private static final int AREA_SET_EDITABLE = 4;
    private static final int AREA_SET_BACKGROUND = 5;
    private static final int IMAGE = 6;
    private static final int FILL = 7;
    private static final int FILL_REGION = 8;
    private static final int SET_RGB = 9;
    private static final int RESIZE = 10;
    private static final int LOAD = 11;
    private static final int SAVE = 12;
    private static final int SCALE = 13;

    ImageCommands(Backend b) {
        super(b);
        on("GTextArea.create(", "id number number", NONE, AREA);
        on("GTextArea.setText(", "id quoted", NONE, AREA_SET_TEXT);
        on("GTextArea.getText(", "id", ANSWERS, AREA_GET_TEXT);
        on("GTextArea.setFont(", "id quoted", NONE, AREA_SET_FONT);
        on("GTextArea.setEditable(", "id boolean", NONE, AREA_SET_EDITABLE);
        on("GTextArea.setBackgroundColor(", "id quoted", NONE, AREA_SET_BACKGROUND);
        on("GBufferedImage.create(", "id integer integer integer integer integer", NONE, IMAGE);
        on("GBufferedImage.fill(", "id integer", NONE, FILL);
        on("GBufferedImage.fillRegion(", "id integer integer integer integer integer", NONE, FILL_REGION);
        on("GBufferedImage.setRGB(", "id integer integer integer", NONE, SET_RGB);
        on("GBufferedImage.resize(", "id integer integer boolean", NONE, RESIZE);
        on("GBufferedImage.load(", "id quoted", ANSWERS, LOAD);
        on("GBufferedImage.save(", "id quoted", ANSWERS, SAVE);
        on("GBufferedImage.scale(", "id id integer integer", ANSWERS, SCALE);
    }

    @Override
    void run(int command, Args a) {
        Model m = b.model;
        String id = a.id(0);
        if (command == AREA) {
            m.put(new Interactors.TextArea(id, a.number(1), a.number(2)));
        } else if (command == IMAGE) {
            Interactors.PixelImage image = m.put(new Interactors.PixelImage(id, a.integer(3), a.integer(4), a.integer(5)));
            image.x = a.integer(1);
            image.y = a.integer(2);
        } else if (command <= AREA_SET_BACKGROUND) {
            textArea(command, m.object(id, Interactors.TextArea.class), a);
        } else {
            pixelImage(command, m.object(id, Interactors.PixelImage.class), a);
        }
    }

    private void textArea(int command, Interactors.TextArea t, Args a) {
        if (t == null) {
            if (command == AREA_GET_TEXT) {
                b.out.error("No such text area: " + a.id(0));
            }
            return;
        }
        switch (command) {
            case AREA_SET_TEXT:
                t.text = a.text(1);
                break;
            case AREA_GET_TEXT:
                b.out.result(base64(t.text));
                break;
            case AREA_SET_FONT:
                t.font = a.text(1);
                break;
            case AREA_SET_EDITABLE:
                t.editable = a.bool(1);
                break;
            default:
                try {
                    Integer c = Colors.parse(a.text(1));
                    t.background = c == null ? 0xFFFFFFFF : c;
                } catch (IllegalArgumentException e) {
                    Log.write("background of " + t.id + " kept: " + e.getMessage());
                }
                break;
        }
    }

    private void pixelImage(int command, Interactors.PixelImage image, Args a) {
        if (image == null) {
            if (command == LOAD || command == SCALE) {
                b.out.error("No such image: " + a.id(0));
            } else if (command == SAVE) {
                b.out.result("No such image: " + a.id(0));
            }
            return;
        }
        switch (command) {
            case FILL:
                image.fill(a.integer(1));
                break;
            case FILL_REGION:
                image.fillRegion(a.integer(1), a.integer(2), a.integer(3), a.integer(4), a.integer(5));
                break;
            case SET_RGB:
                image.setRGB(a.integer(1), a.integer(2), a.integer(3));
                break;
            case RESIZE:
                image.resize(a.integer(1), a.integer(2), a.bool(3));
                break;
            case LOAD:
                BufferedImage picture = ShapeCommands.readImage(a.text(1));
                if (picture == null) {
                    b.out.error("Cannot read the image file " + a.text(1));
                } else {
                    image.setPicture(picture);
                    b.out.result(payload(image));
                }
                break;
            case SAVE:
                b.out.result(save(image, a.text(1)));
                break;
            default:
                Interactors.PixelImage target = b.model.object(a.id(1), Interactors.PixelImage.class);
                if (target == null) {
                    b.out.error("No such image: " + a.id(1));
                } else {
                    target.setPicture(scaled(image.picture(), a.integer(2), a.integer(3)));
                    b.out.result(payload(target));
                }
                break;
        }
    }

    static String base64(String text) {
        return Base64.getEncoder().encodeToString(text.getBytes(StandardCharsets.ISO_8859_1));
    }

    /** Width line, height line, then one "#RRGGBB" line per pixel, row by row; all in Base64. */
    static String payload(Interactors.PixelImage image) {
        StringBuilder b = new StringBuilder(16 + image.pixels.length * 8);
        b.append(image.w).append('\n').append(image.h).append('\n');
        for (int p : image.pixels) {
            Colors.appendRgb(b, p);
            b.append('\n');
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
