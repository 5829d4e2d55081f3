package tvk.desktop;

import java.awt.Dimension;
import java.awt.Point;
import java.awt.Rectangle;

/**
 * Where the first graphics window goes so that it leaves the console window
 * in sight: beside it, else below it, where the screen has room for both.
 * A console window at its own first size and place gives way where that
 * makes the room: it grows shorter, down to MIN_HEIGHT, for the window to
 * fit below it, else narrower, down to MIN_WIDTH, for it to fit beside it.
 * Without room either way the window goes to the screen's right edge, over
 * as little of the console as it can.
 *
 * @param console where the console window is to stand (the same as before when it does not give way)
 * @param window where the graphics window is to stand
 */
record Placement(Rectangle console, Rectangle window) {
    /** The console keeps at least this many pixels of height: some lines and its input line. */
    static final int MIN_HEIGHT = 240;
    /** The console keeps at least this many pixels of width: a line of some forty characters. */
    static final int MIN_WIDTH = 400;

    /** All in screen pixels, frames included; the screen is the part that windows may take. */
    static Placement of(Rectangle screen, Rectangle console, Dimension window, boolean consoleGivesWay) {
        Rectangle beside = new Rectangle(new Point(console.x + console.width, console.y), window);
        Rectangle below = new Rectangle(new Point(console.x, console.y + console.height), window);
        if (screen.contains(beside)) {
            return new Placement(console, beside);
        }
        if (screen.contains(below)) {
            return new Placement(console, below);
        }
        if (consoleGivesWay) {
            int height = screen.y + screen.height - window.height - console.y;
            Rectangle shorter = new Rectangle(console.x, console.y, console.width, height);
            below.y = console.y + height;
            if (height >= MIN_HEIGHT && screen.contains(below)) {
                return new Placement(shorter, below);
            }
            int width = screen.x + screen.width - window.width - console.x;
            Rectangle narrower = new Rectangle(console.x, console.y, width, console.height);
            beside.x = console.x + width;
            if (width >= MIN_WIDTH && screen.contains(beside)) {
                return new Placement(narrower, beside);
            }
        }
        int x = Math.max(screen.x, screen.x + screen.width - window.width);
        return new Placement(console, new Rectangle(new Point(x, console.y), window));
    }
}
