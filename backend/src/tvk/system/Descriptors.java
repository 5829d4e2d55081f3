package tvk.system;

import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.IOException;
import java.lang.reflect.Field;
import sun.misc.Unsafe;

/**
 * The descriptors the program's launcher passes down by number: the
 * program's own standard input and output (3 and 4), the one on which
 * the back end says its output is delivered (5) and the one on which it
 * tells the program of the notices that end it (7).
 */
public final class Descriptors {
    private Descriptors() {
    }

    /**
     * The first Java release whose JVM warns, on the program's standard error,
     * when sun.misc.Unsafe sets a field. The launcher gives a JVM of this
     * release or later java.io opened to this jar instead (--add-opens).
     */
    static final int FIRST_RELEASE_WARNING_ON_UNSAFE = 24;

    /**
     * Wraps a raw descriptor number. No supported API does: opening "/dev/fd/N"
     * instead makes a new open file, which for output truncates a redirected file
     * rather than write on at the position the program shares, and cannot open a
     * socket at all. So the number is set into the descriptor's own field.
     * Null when that fails.
     */
    public static FileDescriptor wrap(int fd) {
        try {
            FileDescriptor d = new FileDescriptor();
            setNumber(d, fd);
            return d;
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            Log.write("cannot wrap descriptor " + fd + ": " + e);
            return null;
        }
    }

    /**
     * Through sun.misc.Unsafe where that is silent: reflection needs java.io
     * opened to this jar, and the JVM's launcher, which opens it for a jar whose
     * manifest asks ("Add-Opens"), or for --add-opens, sets up the JVM's
     * method-handle machinery to do so, a tenth of a short program's start.
     * Later JVMs, which would warn about Unsafe, get it opened (see above).
     */
    private static void setNumber(FileDescriptor d, int fd) throws ReflectiveOperationException {
        Field number = FileDescriptor.class.getDeclaredField("fd");
        if (Runtime.version().feature() < FIRST_RELEASE_WARNING_ON_UNSAFE) {
            Unsafe unsafe = unsafe();
            unsafe.putInt(d, unsafe.objectFieldOffset(number), fd);
        } else {
            number.setAccessible(true);
            number.setInt(d, fd);
        }
    }

    /** The JDK's access to fields by their place in an object; its field is open to every module. */
    private static Unsafe unsafe() throws ReflectiveOperationException {
        Field theUnsafe = Unsafe.class.getDeclaredField("theUnsafe");
        theUnsafe.setAccessible(true);
        return (Unsafe) theUnsafe.get(null);
    }

    /** A stream that writes on an inherited descriptor; null for -1, or when it cannot be wrapped. */
    public static FileOutputStream output(int fd) {
        FileDescriptor d = fd >= 0 ? wrap(fd) : null;
        return d == null ? null : new FileOutputStream(d);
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
