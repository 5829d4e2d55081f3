package tvk.paint;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.nio.charset.StandardCharsets;
import java.util.Base64;
import org.junit.jupiter.api.Test;

/**
 * The pixel payload as the library reads it: each channel's two hex digits in
 * place, high digit first. Channels whose digits differ (0x12, 0xA5) catch a
 * digit taken from the wrong nibble, which 00 and FF alone never show; the
 * alpha byte of a pixel is not part of the text.
 */
class PixelPayloadTest {
    @Test
    void eachPixelIsItsChannelsInHexRowByRow() {
        Canvas canvas = new Canvas(3, 2);
        int[] colours = {0x123456, 0xA5B6C7, 0x0F0E0D, 0x89ABCD, 0xFEDCBA, 0x7F8001};
        for (int i = 0; i < colours.length; i++) {
            canvas.set(i % 3, i / 3, 0xFF000000 | colours[i]);
        }
        String text = new String(Base64.getDecoder().decode(PixelPayload.encode(canvas)), StandardCharsets.US_ASCII);
        assertEquals("3\n2\n#123456\n#A5B6C7\n#0F0E0D\n#89ABCD\n#FEDCBA\n#7F8001\n", text);
    }
}
