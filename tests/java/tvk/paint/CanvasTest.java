package tvk.paint;

import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/**
 * A canvas is filled in blocks copied from its first pixels: every pixel of
 * every size gets the colour. A region is filled clipped to the canvas,
 * wherever it lies.
 */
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

    /** A region on a 4 by 3 canvas, and the pixels of it that lie on the canvas, as [x0, x1) by [y0, y1). */
    @ParameterizedTest
    @CsvSource({
        "1, 1, 3, 2,    1, 3, 1, 2",
        "-2, -2, 2, 1,  0, 2, 0, 1",
        "2, 1, 9, 9,    2, 4, 1, 3",
        "4, 0, 5, 3,    0, 0, 0, 0",   // right of the canvas, down to its last row
        "6, 2, 9, 9,    0, 0, 0, 0",
        "0, 3, 4, 5,    0, 0, 0, 0",   // below it
        "3, 1, 1, 2,    0, 0, 0, 0",   // ends before it begins
    })
    void aRegionIsFilledClippedToTheCanvas(int x0, int y0, int x1, int y1, int inX0, int inX1, int inY0, int inY1) {
        Canvas canvas = new Canvas(4, 3);
        canvas.fill(x0, y0, x1, y1, 0x123456);
        for (int y = 0; y < 3; y++) {
            for (int x = 0; x < 4; x++) {
                boolean inside = x >= inX0 && x < inX1 && y >= inY0 && y < inY1;
                assertEquals(inside ? 0x123456 : 0xFFFFFF, canvas.pixels()[y * 4 + x], "pixel (" + x + ", " + y + ")");
            }
        }
    }

    private static void assertAll(Canvas canvas, int rgb) {
        int[] pixels = canvas.pixels();
        assertEquals(canvas.width() * canvas.height(), pixels.length);
        for (int i = 0; i < pixels.length; i++) {
            assertEquals(rgb, pixels[i], "pixel " + i);
        }
    }
}
