package tvk.paint;

import java.nio.charset.StandardCharsets;
import java.util.Base64;

/**
 * A picture's pixels as the program reads them back in one reply: a width
 * line, a height line, then one "#RRGGBB" line per pixel, row by row, all in
 * standard Base64 (the library reads it in library/private/link/pixelpayload.cpp).
 */
public final class PixelPayload {
    private static final byte[] HEX = "0123456789ABCDEF".getBytes(StandardCharsets.US_ASCII);

    private PixelPayload() {
    }

    /** Written as bytes: a picture of 1500 by 1000 is 12 MB of text before encoding. */
    public static byte[] encode(Canvas canvas) {
        byte[] header = (canvas.width() + "\n" + canvas.height() + "\n").getBytes(StandardCharsets.US_ASCII);
        int[] pixels = canvas.pixels();
        byte[] text = new byte[header.length + 8 * pixels.length];
        System.arraycopy(header, 0, text, 0, header.length);
        int i = header.length;
        for (int p : pixels) {
            text[i] = '#';
            text[i + 1] = HEX[(p >> 20) & 0xF];
            text[i + 2] = HEX[(p >> 16) & 0xF];
            text[i + 3] = HEX[(p >> 12) & 0xF];
            text[i + 4] = HEX[(p >> 8) & 0xF];
            text[i + 5] = HEX[(p >> 4) & 0xF];
            text[i + 6] = HEX[p & 0xF];
            text[i + 7] = '\n';
            i += 8;
        }
        return Base64.getEncoder().encode(text);
    }
}
