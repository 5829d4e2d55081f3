package tvk.protocol;

import java.nio.charset.StandardCharsets;

/** Bytes for the tests, written as numbers, in the wire's own form: one char per byte. */
public final class WireBytes {
    private WireBytes() {
    }

    public static String of(int... values) {
        byte[] b = new byte[values.length];
        for (int i = 0; i < values.length; i++) {
            b[i] = (byte) values[i];
        }
        return new String(b, StandardCharsets.ISO_8859_1);
    }
}
