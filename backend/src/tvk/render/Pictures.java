package tvk.render;

import java.io.IOException;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import tvk.model.GWindow;
import tvk.model.WindowWatcher;
import tvk.paint.Canvas;
import tvk.paint.Png;
import tvk.system.FileNames;
import tvk.system.Log;
import tvk.system.ReplacingFile;

/**
 * Writes the picture of each graphics window as "<program>-<n>.png" in the
 * folder the setting names, n counting windows from 1 in order of creation.
 * A picture is written whole or not at all (ReplacingFile), so a reader never
 * sees half a file, and a link planted in a shared folder cannot turn the
 * write onto another file.
 */
public final class Pictures implements WindowWatcher {
    private final Path folder;
    private final String programName;
    /** Told each temporary file's name before it is made. */
    private final ReplacingFile.Witness witness;
    /** Guarded by this: a picture could not be written, so the program's output is not complete. */
    private boolean failed;

    public Pictures(String folder, String programName, ReplacingFile.Witness witness) {
        this.folder = folder == null ? null : Paths.get(folder);
        this.programName = programName;
        this.witness = witness;
    }

    @Override
    public void opened(GWindow window) {
    }

    /** The window as it was when it closed. */
    @Override
    public void closed(GWindow window) {
        if (folder == null) {
            return;
        }
        Path target = folder.resolve(programName + "-" + window.number() + ".png");
        try {
            Files.createDirectories(folder);
            Canvas picture = Renderer.picture(window);
            ReplacingFile.write(target, new ReplacingFile.Content() {
                @Override
                public void writeTo(OutputStream out) throws IOException {
                    Png.write(out, picture.width(), picture.height(), picture.pixels());
                }
            }, witness);
            Log.write("picture written: " + target);
        } catch (IOException | RuntimeException | OutOfMemoryError | StackOverflowError e) {
            System.err.println("tvk.jar: could not write the picture " + target + ": " + FileNames.reason(e));
            synchronized (this) {
                failed = true;
            }
        }
    }

    /** True once a picture could not be written (it was said on standard error). */
    public synchronized boolean anyFailed() {
        return failed;
    }
}
