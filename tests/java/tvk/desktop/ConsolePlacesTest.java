package tvk.desktop;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Map;
import tvk.system.Settings;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The places of console windows open at once on one display: each takes the
 * first free one, a place is free again once its window has gone, and each
 * display has places of its own.
 */
class ConsolePlacesTest {
    @TempDir
    Path folder;

    @Test
    void eachConsoleTakesTheFirstPlaceNoOtherHolds() {
        ConsolePlaces first = new ConsolePlaces(folder, ":1");
        ConsolePlaces second = new ConsolePlaces(folder, ":1");
        ConsolePlaces third = new ConsolePlaces(folder, ":1");
        assertEquals(0, first.take(10));
        assertEquals(1, second.take(10));
        first.release();
        assertEquals(0, third.take(10), "the first window's place, free again");
        assertEquals(0, new ConsolePlaces(folder, ":2").take(10), "another display's");
        second.release();
        third.release();
    }

    @Test
    void withEveryPlaceHeldOrNoFolderTheFirstPlaceIsShared() {
        ConsolePlaces first = new ConsolePlaces(folder, ":1");
        assertEquals(0, first.take(1));
        assertEquals(0, new ConsolePlaces(folder, ":1").take(1), "the screen has room for one place only");
        assertEquals(0, new ConsolePlaces(null, ":1").take(10));
        first.release();
    }

    /** A place file left by a back end that ended holds no lock: its place is free. */
    @Test
    void aFileLeftBehindHoldsNoPlace() throws IOException {
        Files.writeString(folder.resolve("console-_1-0"), "");
        ConsolePlaces console = new ConsolePlaces(folder, ":1");
        assertEquals(0, console.take(10));
        console.release();
    }

    /**
     * The folder is the user's runtime folder, else one in the temporary
     * folder; a relative name of either is taken as unset, not as a folder
     * inside the program's current one.
     */
    @Test
    void theFolderIsNeverRelative() {
        String user = "tvk-" + System.getProperty("user.name");
        String[] noArgs = {};
        Path runtime = ConsolePlaces.of(new Settings(Map.of("XDG_RUNTIME_DIR", folder.toString()), noArgs)).folder;
        assertEquals(folder.resolve("tvk"), runtime);
        Path relativeRuntime = ConsolePlaces.of(new Settings(
                Map.of("XDG_RUNTIME_DIR", "run", "TMPDIR", folder.toString()), noArgs)).folder;
        assertEquals(folder.resolve(user), relativeRuntime);
        Path relativeTemp = ConsolePlaces.of(new Settings(Map.of("XDG_RUNTIME_DIR", "run", "TMPDIR", "tmp"), noArgs)).folder;
        assertEquals(Path.of("/tmp", user), relativeTemp);
    }
}
