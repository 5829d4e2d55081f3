package tvk.desktop;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.awt.Dimension;
import java.awt.Point;
import java.awt.Rectangle;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Where a graphics window goes beside the console window: clear of it where
 * the screen has room, the console giving way when it may, the program's
 * other windows in a cascade. Frames included, on a 1280 by 1024 screen
 * unless a case says otherwise.
 */
class PlacementTest {
    private static final Rectangle SCREEN = new Rectangle(0, 0, 1280, 1024);
    private static final Rectangle CONSOLE = new Rectangle(0, 0, 640, 400);
    private static final Dimension SMALL = new Dimension(300, 200);
    /** The checkerboard's 800 by 600 with its frame. */
    private static final Dimension BOARD = new Dimension(802, 627);

    private static Point at(int x, int y) {
        return new Point(x, y);
    }

    static Stream<Arguments> cases() {
        return Stream.of(
                Arguments.of("the first beside the console", SCREEN, CONSOLE, SMALL, true, List.of(),
                        CONSOLE, at(640, 0)),
                Arguments.of("the second a step along", SCREEN, CONSOLE, SMALL, true, List.of(at(640, 0)),
                        CONSOLE, at(670, 30)),
                Arguments.of("the third two steps along", SCREEN, CONSOLE, SMALL, true,
                        List.of(at(670, 30), at(640, 0)), CONSOLE, at(700, 60)),
                Arguments.of("a place freed is taken again", SCREEN, CONSOLE, SMALL, true, List.of(at(670, 30)),
                        CONSOLE, at(640, 0)),
                Arguments.of("a window the user moved a little still holds its place", SCREEN, CONSOLE, SMALL, true,
                        List.of(at(643, 5)), CONSOLE, at(670, 30)),
                Arguments.of("beside a console that stands a step along the screen", SCREEN,
                        new Rectangle(30, 30, 640, 400), SMALL, true, List.of(), new Rectangle(30, 30, 640, 400),
                        at(670, 30)),
                Arguments.of("below, with the console a little shorter", SCREEN, CONSOLE, BOARD, true, List.of(),
                        new Rectangle(0, 0, 640, 397), at(0, 397)),
                Arguments.of("the second board below too, a step across", SCREEN, new Rectangle(0, 0, 640, 397), BOARD,
                        true, List.of(at(0, 397)), new Rectangle(0, 0, 640, 397), at(30, 397)),
                Arguments.of("beside, with the console narrower", new Rectangle(0, 0, 1280, 700),
                        new Rectangle(0, 0, 640, 600), new Dimension(802, 500), true, List.of(),
                        new Rectangle(0, 0, 478, 600), at(478, 0)),
                // A console the program placed keeps its place: no room either way.
                Arguments.of("at the right edge over the console", SCREEN, CONSOLE, BOARD, false, List.of(),
                        CONSOLE, at(478, 0)),
                Arguments.of("at the right edge, a step down", SCREEN, CONSOLE, BOARD, false, List.of(at(478, 0)),
                        CONSOLE, at(478, 30)),
                // Beside the console a 600 by 1000 window has 40 pixels of room across and 24 down.
                Arguments.of("a step as far as the screen's corner", SCREEN, CONSOLE, new Dimension(600, 1000), true,
                        List.of(at(640, 0)), CONSOLE, at(670, 24)),
                Arguments.of("every place held: the first", SCREEN, CONSOLE, new Dimension(600, 1000), true,
                        List.of(at(640, 0), at(670, 24)), CONSOLE, at(640, 0)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("cases")
    void eachWindowStandsClearOfTheConsoleWhereTheScreenHasRoom(String name, Rectangle screen, Rectangle console,
            Dimension window, boolean consoleGivesWay, List<Point> others, Rectangle expectedConsole,
            Point expectedWindow) {
        Placement p = Placement.of(screen, console, window, consoleGivesWay, others);
        assertEquals(expectedConsole, p.console(), "the console");
        assertEquals(new Rectangle(expectedWindow, window), p.window(), "the window");
    }
}
