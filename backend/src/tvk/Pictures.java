package tvk;

import java.io.BufferedOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.security.SecureRandom;

/**
 * Writes the picture of each graphics window as "<program>-<n>.png" in the
 * folder the setting names, n counting windows from 1 in order of creation.
 * A picture is written to a temporary file and renamed, so a reader never
 * sees half a file. The folder may be shared: the temporary file has a name
 * nobody can guess and is made new (never an existing file, never through a
 * link), so a link planted there cannot turn the write onto another file.
 */
final class Pictures {
    /** Tries at new temporary names before giving up: a clash is already unlikely. */
    private static final int NAME_TRIES = 16;

    private final SecureRandom random = new SecureRandom();
    private final Path folder;
    private final String programName;
    /** Guarded by this: a picture could not be written, so the program's output is not complete. */
    private boolean failed;

    Pictures(String folder, String programName) {
        this.folder = folder == null ? null : Paths.get(folder);
        this.programName = programName;
    }

    void write(GWindow window) {
        if (folder == null) {
            return;
        }
        Path target = folder.resolve(programName + "-" + window.number + ".png");
        Path temporary = null;
        try {
            Files.createDirectories(folder);
            Canvas picture = Renderer.picture(window);
            OutputStream file = null;
            for (int i = 0; file == null; i++) {
                Path candidate = folder.resolve("." + target.getFileName() + "."
                        + Long.toUnsignedString(random.nextLong(), 36) + ".tmp");
                try {
                    // Made like any new file (permissions from the umask).
                    file = Files.newOutputStream(candidate, StandardOpenOption.CREATE_NEW, StandardOpenOption.WRITE,
                            LinkOption.NOFOLLOW_LINKS);
                    temporary = candidate;
                } catch (FileAlreadyExistsException e) {
                    if (i + 1 >= NAME_TRIES) {
                        throw e;
                    }
                }
            }
            try (OutputStream out = new BufferedOutputStream(file, 1 << 16)) {
                Png.write(out, picture.width, picture.height, picture.pixels);
            }
            // A rename replaces whatever has the picture's name, a link too, without following it.
            Files.move(temporary, target, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
            Log.write("picture written: " + target);
        } catch (IOException | RuntimeException | OutOfMemoryError | StackOverflowError e) {
            System.err.println("tvk.jar: could not write the picture " + target + ": " + IoErrors.reason(e));
            synchronized (this) {
                failed = true;
            }
            if (temporary != null) {
                try {
                    Files.deleteIfExists(temporary);
                } catch (IOException ignored) {
                    // the temporary file stays behind; nothing more to do
                }
            }
        }
    }

    /** True once a picture could not be written (it was said on standard error). */
    synchronized boolean anyFailed() {
        return failed;
    }
}
