package tvk.protocol;

import java.nio.ByteBuffer;
import java.nio.CharBuffer;
import java.nio.charset.CharsetDecoder;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;

/**
 * The program's text as people read it. The wire carries bytes, and the back
 * end keeps them as they came, one char per byte (CommandInput): that is
 * what goes back to the program, what names files and what a terminal gets.
 * What a window shows or measures is those bytes read as UTF-8, the
 * encoding of a program's string literals; what a user types goes back as
 * its UTF-8 bytes. Bytes that are not UTF-8 show as U+FFFD, one for each
 * broken sequence, and the text around them shows as it is.
 */
public final class WireText {
    /** What a broken sequence of bytes shows as. */
    public static final char REPLACEMENT = '\uFFFD';

    private WireText() {
    }

    /** The text that the bytes (one char per byte) spell in UTF-8. */
    public static String decode(String wire) {
        return new String(wire.getBytes(StandardCharsets.ISO_8859_1), StandardCharsets.UTF_8);
    }

    /** The UTF-8 bytes of the text, one char per byte, as the wire carries them. */
    public static String encode(String text) {
        return new String(text.getBytes(StandardCharsets.UTF_8), StandardCharsets.ISO_8859_1);
    }

    /**
     * Decodes text that arrives in pieces, which may split a character: a
     * piece's incomplete last sequence is kept until the next piece completes
     * it, or until the text breaks off (rest()). Not shared between threads.
     */
    public static final class Decoder {
        /** The longest sequence, so the most bytes ever kept back is one less. */
        private static final int LONGEST = 4;

        private final CharsetDecoder utf8 = StandardCharsets.UTF_8.newDecoder()
                .onMalformedInput(CodingErrorAction.REPLACE)
                .onUnmappableCharacter(CodingErrorAction.REPLACE)
                .replaceWith(String.valueOf(REPLACEMENT));
        private final byte[] kept = new byte[LONGEST - 1];
        private int keptLength;

        /** The characters that the bytes kept and this piece complete. */
        public String next(String wire) {
            if (wire.isEmpty()) {
                return "";
            }
            byte[] piece = wire.getBytes(StandardCharsets.ISO_8859_1);
            ByteBuffer in = ByteBuffer.allocate(keptLength + piece.length);
            in.put(kept, 0, keptLength).put(piece).flip();
            CharBuffer out = CharBuffer.allocate(in.remaining());
            utf8.decode(in, out, false);
            // Only the start of a sequence that the next byte may complete is left unread.
            keptLength = in.remaining();
            in.get(kept, 0, keptLength);
            return out.flip().toString();
        }

        /** The bytes kept, shown as the broken sequence they are now that no more come; "" when none are. */
        public String rest() {
            if (keptLength == 0) {
                return "";
            }
            keptLength = 0;
            utf8.reset();
            return String.valueOf(REPLACEMENT);
        }
    }
}
