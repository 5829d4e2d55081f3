package tvk.protocol;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Map;
import java.util.TreeMap;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;

/**
 * The library refuses what the back end cannot take before it sends it, so
 * the two must state the same limits: library/private/link/backendlimits.h
 * holds the library's, and the library's folder comes as the property
 * tvk.library.
 */
class LimitsTest {
    private static Map<String, Long> libraryLimits() throws IOException {
        String folder = System.getProperty("tvk.library");
        if (folder == null) {
            throw new IllegalStateException("the property tvk.library names no folder");
        }
        String header = Files.readString(Path.of(folder, "private", "link", "backendlimits.h"));
        Map<String, Long> limits = new TreeMap<>();
        Matcher m = Pattern.compile("constexpr [\\w:]+ (MAX_\\w+) = (\\d+);").matcher(header);
        while (m.find()) {
            limits.put(m.group(1), Long.parseLong(m.group(2)));
        }
        assertTrue(!limits.isEmpty(), "no limits in backendlimits.h");
        return limits;
    }

    @Test
    void theLibraryStatesTheBackEndsLimits() throws IOException {
        Map<String, Long> backEnd = new TreeMap<>();
        backEnd.put("MAX_IMAGE_PIXELS", Limits.MAX_IMAGE_PIXELS);
        backEnd.put("MAX_WINDOW_SIDE", (long) Limits.MAX_WINDOW_SIDE);
        backEnd.put("MAX_COMMAND_LINE_BYTES", (long) Limits.MAX_COMMAND_LINE_BYTES);
        assertEquals(backEnd, libraryLimits());
    }
}
