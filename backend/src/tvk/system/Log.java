package tvk.system;

import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;

/**
 * The back end's own log: commands it ignored or could not parse, and why.
 * Off unless a file is named; the program never sees it.
 */
public final class Log {
    private static OutputStream out;

    private Log() {
    }

    public static synchronized void open(String path) {
        if (path == null || path.isEmpty()) {
            return;
        }
        try {
            out = new FileOutputStream(path, true);
        } catch (IOException e) {
            System.err.println("tvk.jar: cannot open the log file " + path + ": " + e.getMessage());
        }
    }

    public static synchronized void write(String message) {
        if (out == null) {
            return;
        }
        try {
            out.write((message + "\n").getBytes(StandardCharsets.ISO_8859_1));
            out.flush();
        } catch (IOException e) {
            out = null;
        }
    }
}
