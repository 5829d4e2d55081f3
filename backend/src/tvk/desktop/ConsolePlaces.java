package tvk.desktop;

import java.io.IOException;
import java.nio.channels.FileChannel;
import java.nio.channels.FileLock;
import java.nio.channels.OverlappingFileLockException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.Set;
import tvk.system.Log;
import tvk.system.Settings;

/**
 * The console windows of programs that run at once on one display stand
 * apart: each takes the first free place of a cascade from the screen's
 * top-left corner (place n is n steps of Placement.CASCADE right and down).
 * A place is held by a lock on a file of its own, in a folder of the user's
 * ($XDG_RUNTIME_DIR/tvk, else tvk-USER in $TMPDIR or /tmp; a relative one
 * of these is taken as unset), for as long as
 * the console window that stands there is open. The system lets a lock go
 * when its process ends, however it ends, so a back end that is gone holds
 * no place, and nothing else is shared. Without such a folder every console
 * takes the first place.
 */
final class ConsolePlaces {
    /** The places tried at most. */
    static final int MOST = 16;
    private static final Set<PosixFilePermission> PRIVATE = PosixFilePermissions.fromString("rwx------");

    /** The folder of the place files; null when there is none to trust. */
    final Path folder;
    /** Names the display in the file names: programs on another display have places of their own. */
    private final String display;
    /** The file of the place held, with its lock; null while none is held. */
    private FileChannel held;

    ConsolePlaces(Path folder, String display) {
        this.folder = folder;
        this.display = display == null ? "" : display.replaceAll("[^A-Za-z0-9._-]", "_");
    }

    /** The places of the user's console windows on the display the settings name. */
    static ConsolePlaces of(Settings settings) {
        return new ConsolePlaces(folderOf(settings), settings.display);
    }

    /**
     * The user's own folder for the place files, made when it is not there;
     * null (logged) when it cannot be made or is not the user's alone: in a
     * folder that others may write, they could hold every place.
     */
    private static Path folderOf(Settings settings) {
        Path folder = isAbsolute(settings.runtimeDir) ? Paths.get(settings.runtimeDir, "tvk")
                : Paths.get(isAbsolute(settings.tempDir) ? settings.tempDir : "/tmp",
                        "tvk-" + System.getProperty("user.name"));
        try {
            if (!Files.exists(folder, LinkOption.NOFOLLOW_LINKS)) {
                Files.createDirectory(folder, PosixFilePermissions.asFileAttribute(PRIVATE));
            }
            boolean own = Files.isDirectory(folder, LinkOption.NOFOLLOW_LINKS)
                    && Files.getOwner(folder, LinkOption.NOFOLLOW_LINKS).getName()
                            .equals(System.getProperty("user.name"))
                    && !othersMayWrite(Files.getPosixFilePermissions(folder, LinkOption.NOFOLLOW_LINKS));
            if (own) {
                return folder;
            }
            Log.write("console windows all open at one place: " + folder + " is not the user's alone");
        } catch (IOException | UnsupportedOperationException e) {
            Log.write("console windows all open at one place: " + folder + ": " + e);
        }
        return null;
    }

    /** A folder named by the environment counts only when absolute: a relative one would be the program's folder. */
    private static boolean isAbsolute(String folder) {
        return folder != null && folder.startsWith("/");
    }

    private static boolean othersMayWrite(Set<PosixFilePermission> permissions) {
        return permissions.contains(PosixFilePermission.GROUP_WRITE)
                || permissions.contains(PosixFilePermission.OTHERS_WRITE);
    }

    /**
     * The number of the first place, of the count there is room for, that no
     * other console window holds; held from now until release(). 0 when every
     * place is held (that one is then shared), or when places are not shared.
     */
    synchronized int take(int count) {
        release();
        if (folder == null) {
            return 0;
        }
        for (int n = 0; n < Math.min(count, MOST); n++) {
            if (hold(folder.resolve("console-" + display + "-" + n))) {
                return n;
            }
        }
        return 0;
    }

    /** Whether the place of the file is now held here: nobody else holds its lock. */
    private boolean hold(Path file) {
        FileChannel channel = null;
        try {
            channel = FileChannel.open(file, StandardOpenOption.CREATE, StandardOpenOption.WRITE);
            FileLock lock = channel.tryLock();
            if (lock != null) {
                held = channel;
                return true;
            }
        } catch (OverlappingFileLockException e) {
            // Held by this very process.
        } catch (IOException e) {
            Log.write("console place not taken: " + file + ": " + e.getMessage());
        }
        closeQuietly(channel);
        return false;
    }

    /** The console window has gone: its place is free for the next. */
    synchronized void release() {
        closeQuietly(held);
        held = null;
    }

    private static void closeQuietly(FileChannel channel) {
        if (channel == null) {
            return;
        }
        try {
            channel.close();
        } catch (IOException e) {
            Log.write("console place file not closed: " + e.getMessage());
        }
    }
}
