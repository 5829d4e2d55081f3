package tvk.protocol;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The program's bytes (one char per byte, as the wire carries them) read as UTF-8, and typed text written back. */
class WireTextTest {
    private static final String FFFD = "\uFFFD";

    static Stream<Arguments> spelled() {
        return Stream.of(
                Arguments.of("plain ASCII", "Hi there", "Hi there"),
                Arguments.of("two-byte accents", "caf" + WireBytes.of(0xC3, 0xA9) + " Zo" + WireBytes.of(0xC3, 0xAB),
                        "café Zoë"),
                Arguments.of("three-byte CJK", WireBytes.of(0xE6, 0x97, 0xA5, 0xE6, 0x9C, 0xAC), "日本"),
                Arguments.of("four bytes, two chars", WireBytes.of(0xF0, 0x9F, 0x98, 0x80), "\uD83D\uDE00"),
                // Bytes that are no UTF-8 show as U+FFFD; the rest shows as it is.
                Arguments.of("a Latin-1 byte", "caf" + WireBytes.of(0xE9) + " ok", "caf" + FFFD + " ok"),
                Arguments.of("a byte that never appears", "a" + WireBytes.of(0xFF) + "b", "a" + FFFD + "b"),
                Arguments.of("a lone continuation byte", WireBytes.of(0x80) + "x", FFFD + "x"),
                Arguments.of("a sequence cut short by ASCII", WireBytes.of(0xE6, 0x97) + "A", FFFD + "A"),
                Arguments.of("a sequence cut short by the end", "A" + WireBytes.of(0xE6, 0x97), "A" + FFFD));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("spelled")
    void decodesTheBytesAsUtf8AndShowsBrokenOnesAsReplacementCharacters(String name, String wire, String shown) {
        assertEquals(shown, WireText.decode(wire));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("spelled")
    void aTextInPiecesDecodesAsTheWholeWhereverItIsSplit(String name, String wire, String shown) {
        for (int split = 0; split <= wire.length(); split++) {
            WireText.Decoder d = new WireText.Decoder();
            String pieces = d.next(wire.substring(0, split)) + d.next(wire.substring(split)) + d.rest();
            assertEquals(shown, pieces, "split at byte " + split);
        }
        // Error text comes a byte at a time.
        WireText.Decoder d = new WireText.Decoder();
        StringBuilder oneByOne = new StringBuilder();
        for (int i = 0; i < wire.length(); i++) {
            oneByOne.append(d.next(wire.substring(i, i + 1)));
        }
        assertEquals(shown, oneByOne.append(d.rest()).toString(), "a byte at a time");
    }

    @Test
    void aCharacterSplitBetweenPiecesWaitsForItsLastByteUnlessTheTextBreaksOff() {
        WireText.Decoder d = new WireText.Decoder();
        assertEquals("caf", d.next("caf" + WireBytes.of(0xC3)));
        assertEquals("é!", d.next(WireBytes.of(0xA9) + "!"));
        assertEquals("", d.rest(), "nothing kept");
        assertEquals("x", d.next("x" + WireBytes.of(0xE6, 0x97)));
        assertEquals(FFFD, d.rest(), "kept when the text broke off");
        // What follows the break starts afresh: its continuation byte is broken too.
        assertEquals(FFFD + "y", d.next(WireBytes.of(0xA5) + "y"));
    }

    @Test
    void typedTextGoesBackAsItsUtf8Bytes() {
        assertEquals(WireBytes.of('Z', 'o', 0xC3, 0xAB), WireText.encode("Zoë"));
        assertEquals(WireBytes.of(0xE6, 0x97, 0xA5, 0xE6, 0x9C, 0xAC), WireText.encode("日本"));
        assertEquals(WireBytes.of(0xEF, 0xBF, 0xBD), WireText.encode(FFFD));
        String valid = "caf" + WireBytes.of(0xC3, 0xA9) + WireBytes.of(0xF0, 0x9F, 0x98, 0x80);
        assertEquals(valid, WireText.encode(WireText.decode(valid)));
    }
}
