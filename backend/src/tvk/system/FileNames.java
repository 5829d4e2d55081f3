package tvk.system;

import java.io.File;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;
import java.nio.file.AccessDeniedException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.FileSystemException;
import java.nio.file.InvalidPathException;
import java.nio.file.NoSuchFileException;
import java.nio.file.NotDirectoryException;
import java.nio.file.Paths;

/**
 * File names as commands carry them. The program names a file by the bytes
 * of its name, which a command line carries one char per byte; Java reaches
 * files by strings, which it turns back into bytes by the character set of
 * its locale, fixed when it starts. The program starts the back end in a
 * UTF-8 locale, so a name's bytes are read here as UTF-8 and reach the
 * system unchanged, and a name Java hands back (a file chooser's) goes out
 * as its UTF-8 bytes. A name that no Java string can carry exactly (bytes
 * that are not UTF-8, or a back end started under another character set)
 * is refused with the reason, never turned into the name of another file.
 */
public final class FileNames {
    private FileNames() {
    }

    /** A name the back end will not use: it cannot reach the system unchanged, or names no file to read; the message says why. */
    public static final class Unusable extends Exception {
        private static final long serialVersionUID = 1L;

        Unusable(String reason) {
            super(reason);
        }
    }

    /** The file a name argument names, from the name's bytes as the command line holds them. */
    public static File file(String bytes) throws Unusable {
        String name;
        try {
            name = StandardCharsets.UTF_8.newDecoder()
                    .onMalformedInput(CodingErrorAction.REPORT)
                    .onUnmappableCharacter(CodingErrorAction.REPORT)
                    .decode(ByteBuffer.wrap(bytes.getBytes(StandardCharsets.ISO_8859_1)))
                    .toString();
        } catch (CharacterCodingException e) {
            throw new Unusable("the name is not valid UTF-8");
        }
        try {
            // Refuses what the JVM's character set cannot hold; java.io.File would put '?' in its place.
            Paths.get(name);
        } catch (InvalidPathException e) {
            throw new Unusable(name.indexOf('\0') >= 0 ? "the name holds a NUL byte"
                    : "the back end's character set (" + System.getProperty("sun.jnu.encoding")
                            + ") cannot hold the name");
        }
        return new File(name);
    }

    /**
     * The file a name argument names, to be read: refused, as a name that
     * cannot be used is, when it is a named pipe, a device or a folder
     * (RegularFiles), so that a load says why as a save does.
     */
    public static File fileToRead(String bytes) throws Unusable {
        File file = file(bytes);
        String why = RegularFiles.whyNotRead(file.toPath());
        if (why != null) {
            throw new Unusable(why);
        }
        return file;
    }

    /** A name for a reply line: its UTF-8 bytes, one char per byte, as the program reads them. */
    public static String reply(String name) {
        return new String(name.getBytes(StandardCharsets.UTF_8), StandardCharsets.ISO_8859_1);
    }

    /**
     * Why a file operation failed, in the system's words ("Permission
     * denied", "No space left on device"). The JDK gives some failures a
     * class of their own instead of the system's text; a failure wrapped in
     * another (an image writer's) is told by its cause.
     */
    public static String reason(Throwable e) {
        while (e.getCause() != null && e.getCause() != e) {
            e = e.getCause();
        }
        if (e instanceof AccessDeniedException) {
            return "Permission denied";
        }
        if (e instanceof NoSuchFileException) {
            return "No such file or directory";
        }
        if (e instanceof FileAlreadyExistsException) {
            return "File exists";
        }
        if (e instanceof NotDirectoryException) {
            return "Not a directory";
        }
        if (e instanceof FileSystemException f && f.getReason() != null) {
            return f.getReason();
        }
        if (e instanceof IOException && e.getMessage() != null) {
            return e.getMessage();
        }
        return e.toString();
    }
}
