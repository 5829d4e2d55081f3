package tvk.system;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.BasicFileAttributes;

/**
 * The back end opens only regular files, for reading and writing alike:
 * opening a named pipe waits for a peer that may never come, and a device
 * such as /dev/zero never ends, either of which would hold the back end (and
 * the program's end) for ever. Anything else is refused, before it is opened,
 * in words the user knows.
 */
public final class RegularFiles {
    private RegularFiles() {
    }

    /** Why a file with these attributes is not to be opened ("it is a named pipe, not a regular file"), or null for a regular file. */
    public static String whyNot(Path file, BasicFileAttributes attributes) {
        if (attributes.isRegularFile()) {
            return null;
        }
        if (attributes.isDirectory()) {
            return "it is a folder, not a file";
        }
        return "it is " + specialKind(file) + ", not a regular file";
    }

    /**
     * Why the file, to be read, is refused before it is opened, or null. A
     * link is followed to what it names. A name the system cannot look up (no
     * such file, no permission) is not refused here: its open fails as ever.
     */
    public static String whyNotRead(Path file) {
        BasicFileAttributes attributes;
        try {
            attributes = Files.readAttributes(file, BasicFileAttributes.class);
        } catch (IOException | SecurityException e) {
            return null;
        }
        return whyNot(file, attributes);
    }

    /** What a file that is neither a folder nor a regular file is, in words. */
    private static String specialKind(Path file) {
        try {
            int type = (Integer) Files.getAttribute(file, "unix:mode") & 0170000;
            return switch (type) {
                case 0020000 -> "a character device";
                case 0060000 -> "a block device";
                case 0010000 -> "a named pipe";
                case 0140000 -> "a socket";
                default -> "a special file";
            };
        } catch (IOException | RuntimeException e) {
            return "a special file";
        }
    }
}
