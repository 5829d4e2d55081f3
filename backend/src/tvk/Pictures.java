package tvk;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import javax.imageio.ImageIO;

/**
 * Writes the picture of each graphics window as "<program>-<n>.png" in the
 * folder the setting names, n counting windows from 1 in order of creation.
 * A picture is written to a temporary file and renamed, so a reader never
 * sees half a file.
 */
final class Pictures {
    private final Path folder;
    private final String programName;

    Pictures(String folder, String programName) {
        this.folder = folder == null ? null : Paths.get(folder);
        this.programName = programName;
    }

    void write(Window window) {
        if (folder == null) {
            return;
        }
        Path target = folder.resolve(programName + "-" + window.number + ".png");
        Path temporary = null;
        try {
            Files.createDirectories(folder);
            temporary = Files.createTempFile(folder, "." + programName + "-", ".png.tmp");
            if (!ImageIO.write(window.picture(), "png", temporary.toFile())) {
                throw new IOException("no PNG writer");
            }
            Files.move(temporary, target, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
            Log.write("picture written: " + target);
        } catch (IOException | RuntimeException e) {
            System.err.println("tvk.jar: could not write the picture " + target + ": " + e.getMessage());
            if (temporary != null) {
                try {
                    Files.deleteIfExists(temporary);
                } catch (IOException ignored) {
                    // the temporary file stays behind; nothing more to do
                }
            }
        }
    }
}
