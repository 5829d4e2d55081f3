package tvk.commands;

import static tvk.protocol.Command.Reply.ANSWERS;
import static tvk.protocol.Command.Reply.NONE;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.util.List;
import tvk.commands.OnObject.Change;
import tvk.model.GBufferedImage;
import tvk.paint.PictureReader;
import tvk.paint.PictureWriter;
import tvk.paint.PixelPayload;
import tvk.protocol.Args;
import tvk.protocol.Command;
import tvk.protocol.Limits;
import tvk.system.Failures;
import tvk.system.FileNames;
import tvk.system.Log;

/**
 * Buffered images: pixels set here, pictures read from and written to files
 * (tvk.paint's PictureReader and PictureWriter), and pixel payloads sent back
 * as one line of standard Base64 (tvk.paint's PixelPayload).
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
            file = FileNames.fileToRead(fileName);
        } catch (FileNames.Unusable e) {
            b.out().error("Cannot read the image file " + fileName + ": " + e.getMessage());
            return;
        }
        try (PictureReader reader = PictureReader.open(file)) {
            if (reader == null) {
                b.out().error("Cannot read the image file " + fileName);
                return;
            }
            int width = reader.width();
            int height = reader.height();
            if (GBufferedImage.tooLarge(width, height)) {
                b.out().error("The image file " + fileName + " is too large: " + width + " by " + height
                        + " pixels (at most " + Limits.MAX_IMAGE_PIXELS + ")");
                return;
            }
            image.setPicture(reader.read());
        } catch (IOException | RuntimeException e) {
            Failures.throwIfOutOfMemory(e);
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
        if (width <= 0 || height <= 0 || source.picture() == null) {
            target.setEmpty(width, height);
        } else {
            target.setPicture(source.pixels().scaledImage(width, height));
        }
        sendPayload(b, target);
    }

    private static void sendPayload(Context b, GBufferedImage image) {
        b.out().result(new String(PixelPayload.encode(image.pixels()), StandardCharsets.ISO_8859_1));
    }

    /** "ok", or why the picture could not be written. */
    private static String save(GBufferedImage image, String fileName) {
        try {
            PictureWriter.save(FileNames.file(fileName).toPath(), image.pixels());
            return "ok";
        } catch (FileNames.Unusable e) {
            return "Cannot save the image file " + fileName + ": " + e.getMessage();
        } catch (IOException | RuntimeException e) {
            Failures.throwIfOutOfMemory(e);
            return "Cannot save the image file " + fileName + ": " + FileNames.reason(e);
        }
    }
}
