package tvk.render;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import tvk.model.GObject;
import tvk.model.GRect;
import tvk.model.GWindow;
import tvk.model.Model;
import tvk.protocol.Limits;

/**
 * Where the parts of a window's content stand: the canvas, and the region
 * strips around it. A strip is as thick as its thickest object plus a margin
 * of 4 on each side, neighbours stand 6 apart, and an object of w by h takes
 * w + 1 by h + 1 pixels (its outline's last pixels included).
 */
class WindowLayoutTest {
    private final Model model = new Model(List.of());
    private int objectsMade;

    /** A window whose canvas is 100 by 50. */
    private GWindow window(double width) {
        return model.createWindow("w" + objectsMade++, width, 50, "top" + objectsMade++);
    }

    private GObject rect(double width, double height) {
        return model.put(new GRect("r" + objectsMade++, width, height));
    }

    private static WindowLayout.Placed at(GObject o, int x, int y, int width, int height) {
        return new WindowLayout.Placed(o, x, y, width, height);
    }

    /** Width, height and the canvas's place, then each placed object. */
    private static void assertLayout(WindowLayout layout, int width, int height, int canvasX, int canvasY,
            WindowLayout.Placed... placed) {
        assertEquals(List.of(width, height, canvasX, canvasY),
                List.of(layout.width, layout.height, layout.canvasX, layout.canvasY));
        assertEquals(List.of(placed), layout.placed());
    }

    @Test
    void withNothingInTheRegionsTheContentIsTheCanvas() {
        assertLayout(WindowLayout.of(window(100)), 100, 50, 0, 0);
    }

    /**
     * The row is 21 + 6 + 31 = 58 long and 15 high, each object on its middle:
     * 100 - 8 - 58 = 34 to spare, on both sides when centred.
     */
    @ParameterizedTest(name = "{0}")
    @CsvSource({"CENTER, 21, 48", "RIGHT, 38, 65", "LEFT, 4, 31"})
    void aSouthRowStandsBelowTheCanvasWhereItsAlignmentPutsIt(String alignment, int smallX, int largeX) {
        GWindow w = window(100);
        GObject small = rect(20, 10);
        GObject large = rect(30, 14);
        w.regions().add("SOUTH", small);
        w.regions().add("SOUTH", large);
        w.regions().align("SOUTH", alignment);
        assertLayout(WindowLayout.of(w), 100, 50 + 23, 0, 0, at(small, smallX, 56, 21, 11),
                at(large, largeX, 54, 31, 15));
    }

    @Test
    void westAndEastColumnsStandBesideTheCanvas() {
        GWindow w = window(100);
        GObject west = rect(20, 10);
        GObject east = rect(30, 14);
        w.regions().add("WEST", west);
        w.regions().add("EAST", east);
        // West is 21 + 8 wide, east 31 + 8; each column is centred on the canvas's height.
        assertLayout(WindowLayout.of(w), 29 + 100 + 39, 50, 29, 0, at(west, 4, 19, 21, 11),
                at(east, 133, 17, 31, 15));
    }

    @Test
    void aRowLongerThanTheCanvasWidensTheContent() {
        GWindow w = window(100);
        GObject[] row = {rect(50, 10), rect(50, 10), rect(50, 10)};
        for (GObject o : row) {
            w.regions().add("NORTH", o);
        }
        // 3 * 51 + 2 * 6 = 165, with the margins 173; the canvas goes below the 19 high strip.
        assertLayout(WindowLayout.of(w), 173, 19 + 50, 0, 19, at(row[0], 4, 4, 51, 11), at(row[1], 61, 4, 51, 11),
                at(row[2], 118, 4, 51, 11));
    }

    @Test
    void hiddenObjectsTakeNoRoom() {
        GWindow w = window(100);
        GObject hidden = rect(20, 10);
        hidden.setVisible(false);
        w.regions().add("SOUTH", hidden);
        assertLayout(WindowLayout.of(w), 100, 50, 0, 0);
    }

    @Test
    void theContentIsCutToTheLargestSide() {
        GWindow w = window(5000);
        GObject west = rect(20, 10);
        w.regions().add("WEST", west);
        assertLayout(WindowLayout.of(w), Limits.MAX_WINDOW_SIDE, 50, 29, 0, at(west, 4, 19, 21, 11));
    }
}
