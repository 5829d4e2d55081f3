package tvk;

import java.io.BufferedOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;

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

    void write(GWindow window) {
        if (folder == null) {
            return;
        }
        Path target = folder.resolve(programName + "-" + window.number + ".png");
        Path temporary = null;
        try {
            Files.createDirectories(folder);
            // Made like any new file (permissions from the umask), unique to this process.
            temporary = folder.resolve("." + target.getFileName() + "." + ProcessHandle.current().pid() + ".tmp");
            Canvas picture = Renderer.picture(window);
            try (OutputStream out = new BufferedOutputStream(Files.newOutputStream(temporary), 1 << 16)) {
                Png.write(out, picture.width, picture.height, picture.pixels);
            }
            Files.move(temporary, target, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
            Log.write("picture written: " + target);
        } catch (IOException | RuntimeException | OutOfMemoryError | StackOverflowError e) {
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
