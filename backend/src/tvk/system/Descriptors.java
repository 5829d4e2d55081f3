package tvk.system;

import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.IOException;
import java.lang.reflect.Field;

/**
 * The descriptors the program's launcher passes down by number: the
 * program's own standard input and output (3 and 4) and the one on which
 * the back end says its output is delivered (5).
 */
public final class Descriptors {
    private Descriptors() {
    }

    /**
     * Wraps a raw descriptor number. No supported API does: opening "/dev/fd/N"
     * instead makes a new open file, which for output truncates a redirected file
     * rather than write on at the position the program shares. So the field is set
     * by reflection, which needs java.io opened to this module (the jar's manifest
     * does it). Null when that fails.
     */
    public static FileDescriptor wrap(int fd) {
        try {
            FileDescriptor d = new FileDescriptor();
            Field f = FileDescriptor.class.getDeclaredField("fd");
            f.setAccessible(true);
            f.setInt(d, fd);
            return d;
        } catch (ReflectiveOperationException | RuntimeException e) {
            Log.write("cannot wrap descriptor " + fd + ": " + e);
            return null;
        }
    }

    /** Closes an inherited descriptor nothing here has opened a stream on. */
    public static void close(int fd) {
        FileDescriptor d = fd >= 0 ? wrap(fd) : null;
        if (d == null) {
            return;
        }
        try {
            new FileOutputStream(d).close();
        } catch (IOException e) {
            Log.write("cannot close descriptor " + fd + ": " + e.getMessage());
        }
    }
}
