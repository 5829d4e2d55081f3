package tvk.protocol;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.HashMap;
import java.util.Map;
import java.util.TreeMap;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * The event types mirror the library's: the same names, numbers and class
 * bits as library/gevents.h declares, and the wire names its event parser
 * (library/gevents.cpp) reads. The library's folder comes as the property
 * tvk.library.
 */
class EventTypeTest {
    private static String librarySource(String file) throws IOException {
        String folder = System.getProperty("tvk.library");
        if (folder == null) {
            throw new IllegalStateException("the property tvk.library names no folder");
        }
        return Files.readString(Path.of(folder, file));
    }

    /** "NAME = VALUE" entries of a C++ enum, the value a number or "SOME_CLASS + n". */
    private static Map<String, Integer> enumValues(String header, String enumName, Map<String, Integer> known) {
        Matcher body = Pattern.compile("enum " + enumName + " \\{(.*?)\\};", Pattern.DOTALL).matcher(header);
        assertTrue(body.find(), "no enum " + enumName);
        Map<String, Integer> values = new TreeMap<>();
        Matcher entry = Pattern.compile("(\\w+) = (0x[0-9A-Fa-f]+|\\d+|(\\w+) \\+ (\\d+))").matcher(body.group(1));
        while (entry.find()) {
            int value = entry.group(3) != null ? known.get(entry.group(3)) + Integer.parseInt(entry.group(4))
                    : Integer.decode(entry.group(2));
            values.put(entry.group(1), value);
        }
        return values;
    }

    @Test
    void classesAndTypesAreTheLibrarys() throws IOException {
        String header = librarySource("gevents.h");
        Map<String, Integer> classes = enumValues(header, "EventClass", Map.of());
        Map<String, Integer> types = enumValues(header, "EventType", classes);
        assertEquals(classes, Arrays.stream(EventClass.values())
                .collect(Collectors.toMap(EventClass::name, EventClass::bit, (a, b) -> a, TreeMap::new)));
        assertEquals(types, Arrays.stream(EventType.values())
                .collect(Collectors.toMap(EventType::name, EventType::value, (a, b) -> a, TreeMap::new)));
    }

    @Test
    void wireNamesAreThoseTheLibraryReads() throws IOException {
        String parser = librarySource("gevents.cpp");
        Map<String, String> read = new HashMap<>();
        Matcher row = Pattern.compile("\\{\"(\\w+)\", (\\w+), parse\\w+\\}").matcher(parser);
        while (row.find()) {
            read.put(row.group(2), row.group(1));
        }
        assertEquals(read, Arrays.stream(EventType.values())
                .collect(Collectors.toMap(EventType::name, EventType::wireName)));
        for (EventLine.Notice notice : EventLine.Notice.values()) {
            assertTrue(parser.contains("name == \"" + notice.wireName() + "\""),
                    () -> "the library does not read " + notice.wireName());
        }
    }

    static Stream<Arguments> masks() {
        int click = EventClass.CLICK_CLASS.bit();
        int mouse = EventClass.MOUSE_CLASS.bit();
        int keyOrAction = EventClass.KEY_CLASS.bit() | EventClass.ACTION_CLASS.bit();
        return Stream.of(
                Arguments.of(EventType.MOUSE_CLICKED, click, true),
                Arguments.of(EventType.MOUSE_PRESSED, click, false),
                Arguments.of(EventType.MOUSE_MOVED, mouse, true),
                Arguments.of(EventType.MOUSE_CLICKED, mouse, true),
                Arguments.of(EventType.KEY_TYPED, keyOrAction, true),
                Arguments.of(EventType.ACTION_PERFORMED, keyOrAction, true),
                Arguments.of(EventType.TIMER_TICKED, keyOrAction, false),
                Arguments.of(EventType.WINDOW_CLOSED, 0, false),
                Arguments.of(EventType.WINDOW_RESIZED, EventClass.WINDOW_CLASS.bit(), true));
    }

    @ParameterizedTest(name = "{0} by the mask {1}: {2}")
    @MethodSource("masks")
    void anEventRequestTakesTheTypesOfItsMask(EventType type, int mask, boolean taken) {
        assertEquals(taken, type.selectedBy(mask));
    }

    @Test
    void theNoticesThatEndTheProgramAreTakenByEveryMask() {
        EventLine last = EventLine.notice(EventLine.Notice.LAST_WINDOW_CLOSED);
        assertEquals("lastWindowClosed", last.text());
        assertTrue(last.selectedBy(0));
        assertTrue(EventLine.notice(EventLine.Notice.CONSOLE_WINDOW_CLOSED).selectedBy(EventClass.TIMER_CLASS.bit()));
    }

    /** The line with its time, which is the clock's, written as "T". */
    private static String withoutTime(EventLine line) {
        return line.text().replaceFirst(", \\d+([,)])", ", T$1");
    }

    @Test
    void linesHaveTheArgumentsTheLibraryReads() {
        assertEquals("mousePressed(\"0x1\", T, 16, 10.5, -3)",
                withoutTime(EventLine.mouse(EventType.MOUSE_PRESSED, "0x1", 16, 10.5, -3)));
        assertEquals("keyTyped(\"0x1\", T, 0, 97, 65)", withoutTime(EventLine.key(EventType.KEY_TYPED, "0x1", 0, 97, 65)));
        assertEquals("windowResized(\"0x1\", T)", withoutTime(EventLine.window(EventType.WINDOW_RESIZED, "0x1")));
        assertEquals("actionPerformed(\"0x2\", \"say \\\"hi\\\"\\\\\\n\", T)",
                withoutTime(EventLine.action("0x2", "say \"hi\"\\\n")));
        EventLine tick = EventLine.tick("0x3");
        assertEquals("timerTicked(\"0x3\", T)", withoutTime(tick));
        assertEquals("0x3", tick.timerId());
    }

    @Test
    void aLineIsOfTheClassOfItsArguments() {
        assertThrows(IllegalArgumentException.class, () -> EventLine.mouse(EventType.KEY_PRESSED, "0x1", 0, 1, 2));
        assertThrows(IllegalArgumentException.class, () -> EventLine.key(EventType.MOUSE_CLICKED, "0x1", 0, 1, 2));
        assertThrows(IllegalArgumentException.class, () -> EventLine.window(EventType.TIMER_TICKED, "0x1"));
    }
}
