package tvk.system;

import java.io.BufferedOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.ByteBuffer;
import java.nio.file.AccessDeniedException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.FileSystemException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.BasicFileAttributes;
import java.nio.file.attribute.PosixFilePermission;
import java.security.SecureRandom;
import java.util.Set;

/**
 * Writes a file whole or not at all: the content goes into a new file beside
 * the target, which is then renamed over it. A reader never sees half a
 * file, and a write that fails (a full disk, a folder that cannot be written)
 * leaves the old file as it was and removes the new one. The folder may be
 * shared: the new file has a name nobody can guess and is made new (never
 * an existing file, never through a link), and the rename replaces whatever
 * has the target's name, a link too, without following it. A file that is
 * replaced keeps its permissions.
 */
public final class ReplacingFile {
    /** The content of the file, written to the stream given (buffered). */
    public interface Content {
        void writeTo(OutputStream out) throws IOException;
    }

    /**
     * Told the exact name of each new file just before it is made, so that
     * one left behind can be found, and when none of the write's is left.
     */
    public interface Witness {
        void creating(Path temporary);

        /** The last file named is gone (renamed into place or removed), or was never made. */
        void noneLeft();
    }

    /** For a write nobody needs to know the temporary name of. */
    private static final Witness NOBODY = new Witness() {
        @Override
        public void creating(Path temporary) {
        }

        @Override
        public void noneLeft() {
        }
    };

    /** Tries at new temporary names before giving up: a clash is already unlikely. */
    private static final int NAME_TRIES = 16;

    /** The system's own source of unguessable bytes, read directly: SecureRandom's providers take long to start. */
    private static final Path RANDOM_SOURCE = Paths.get("/dev/urandom");

    private ReplacingFile() {
    }

    public static void write(Path target, Content content) throws IOException {
        write(target, content, NOBODY);
    }

    /**
     * A file the program saves under a name of its own: replaced whole or not
     * at all, as by write, so a failed save leaves the old one as it was; but
     * a file the program could not write in place is not replaced either, and
     * only a regular file (or a link, which is replaced) is: a named pipe, a
     * device or a folder at the name is refused before anything is opened, as
     * the back end opens no such file (RegularFiles).
     */
    public static void save(Path target, Content content) throws IOException {
        refuseNotRegular(target);
        refuseUnwritable(target);
        write(target, content);
    }

    private static void refuseNotRegular(Path target) throws IOException {
        BasicFileAttributes attributes;
        try {
            attributes = Files.readAttributes(target, BasicFileAttributes.class, LinkOption.NOFOLLOW_LINKS);
        } catch (NoSuchFileException e) {
            return;
        }
        String why = attributes.isSymbolicLink() ? null : RegularFiles.whyNot(target, attributes);
        if (why != null) {
            throw new FileSystemException(target.toString(), null, why);
        }
    }

    private static void refuseUnwritable(Path target) throws IOException {
        if (Files.isRegularFile(target, LinkOption.NOFOLLOW_LINKS) && !Files.isWritable(target)) {
            throw new AccessDeniedException(target.toString());
        }
    }

    public static void write(Path target, Content content, Witness witness) throws IOException {
        Path absolute = target.toAbsolutePath();
        Path folder = absolute.getParent();
        if (folder == null || absolute.getFileName() == null) {
            throw new FileSystemException(target.toString(), null, "Is a directory");
        }
        Set<PosixFilePermission> permissions = Files.isRegularFile(absolute, LinkOption.NOFOLLOW_LINKS)
                ? Files.getPosixFilePermissions(absolute, LinkOption.NOFOLLOW_LINKS) : null;
        Path temporary = null;
        try {
            OutputStream file = null;
            for (int i = 0; file == null; i++) {
                Path candidate = folder.resolve("." + absolute.getFileName() + "."
                        + Long.toString(unguessable() >>> 1, 36) + ".tmp");
                witness.creating(candidate);
                try {
                    // Made like any new file (permissions from the umask).
                    file = Files.newOutputStream(candidate, StandardOpenOption.CREATE_NEW, StandardOpenOption.WRITE,
                            LinkOption.NOFOLLOW_LINKS);
                    temporary = candidate;
                } catch (FileAlreadyExistsException e) {
                    // Someone else's file: the program must not remove it if this back end dies now.
                    witness.noneLeft();
                    if (i + 1 >= NAME_TRIES) {
                        throw e;
                    }
                }
            }
            try (OutputStream out = new BufferedOutputStream(file, 1 << 16)) {
                content.writeTo(out);
            }
            if (permissions != null) {
                Files.setPosixFilePermissions(temporary, permissions);
            }
            Files.move(temporary, absolute, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
            temporary = null;
        } finally {
            if (temporary == null || removed(temporary)) {
                witness.noneLeft();
            }
        }
    }

    /** False when the file stays behind; nothing more can be done about it. */
    private static boolean removed(Path temporary) {
        try {
            Files.deleteIfExists(temporary);
            return true;
        } catch (IOException e) {
            return false;
        }
    }

    /** A number nobody can guess; from SecureRandom only where the system's source cannot be read. */
    private static long unguessable() {
        try (InputStream in = Files.newInputStream(RANDOM_SOURCE)) {
            byte[] bytes = in.readNBytes(Long.BYTES);
            if (bytes.length == Long.BYTES) {
                return ByteBuffer.wrap(bytes).getLong();
            }
        } catch (IOException e) {
            // falls through to SecureRandom
        }
        return Fallback.RANDOM.nextLong();
    }

    /** Made only when first needed. */
    private static final class Fallback {
        static final SecureRandom RANDOM = new SecureRandom();
    }
}
