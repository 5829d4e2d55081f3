package tvk.paint;

import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** A canvas is filled in blocks copied from its first pixels: every pixel of every size gets the colour. */
class CanvasTest {
    @ParameterizedTest
    @CsvSource({"1, 1", "255, 1", "256, 1", "257, 1", "100, 3", "513, 2", "800, 600", "1, 4096"})
    void everyPixelOfANewOrRefilledCanvasHasTheColour(int width, int height) {
        Canvas canvas = new Canvas(width, height);
        assertAll(canvas, 0xFFFFFF);
        canvas.set(width - 1, height - 1, 0x123456);
        canvas.fillAll(0xABCDEF);
        assertAll(canvas, 0xABCDEF);
    }

    private static void assertAll(Canvas canvas, int rgb) {
        int[] pixels = canvas.pixels();
        assertEquals(canvas.width() * canvas.height(), pixels.length);
        for (int i = 0; i < pixels.length; i++) {
            assertEquals(rgb, pixels[i], "pixel " + i);
        }
    }
}
