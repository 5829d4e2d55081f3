package tvk.system;

import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.IOException;
import java.lang.reflect.Field;
import sun.misc.Unsafe;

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
     * rather than write on at the position the program shares, and cannot open a
     * socket at all. So the number is set into the descriptor's own field. Not by
     * reflection: that needs java.io opened to this jar, and the launcher, which
     * opens it for a manifest's "Add-Opens", sets up the JVM's method-handle
     * machinery to do so, a tenth of a short program's start. Null when it fails.
     */
    public static FileDescriptor wrap(int fd) {
        try {
            FileDescriptor d = new FileDescriptor();
            Unsafe unsafe = unsafe();
            unsafe.putInt(d, unsafe.objectFieldOffset(FileDescriptor.class.getDeclaredField("fd")), fd);
            return d;
        } catch (ReflectiveOperationException | RuntimeException e) {
            Log.write("cannot wrap descriptor " + fd + ": " + e);
            return null;
        }
    }

    /** The JDK's access to fields by their place in an object; its field is open to every module. */
    private static Unsafe unsafe() throws ReflectiveOperationException {
        Field theUnsafe = Unsafe.class.getDeclaredField("theUnsafe");
        theUnsafe.setAccessible(true);
        return (Unsafe) theUnsafe.get(null);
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
