package tvk.desktop;

import java.awt.Dimension;
import java.awt.Point;
import java.awt.Rectangle;
import java.util.List;

/**
 * Where a graphics window goes so that it leaves the console window in
 * sight: beside it, else below it, where the screen has room for both.
 * A console window at its own first size and place gives way where that
 * makes the room: it grows shorter, down to MIN_HEIGHT, for the window to
 * fit below it, else narrower, down to MIN_WIDTH, for it to fit beside it.
 * Without room either way the window goes to the screen's right edge, over
 * as little of the console as it can.
 *
 * The program's other windows cascade from there, each CASCADE pixels right
 * of and below the one before, as far as the screen has room on that side of
 * the console: a window takes the first place of the cascade that no other
 * window holds (one within half a step of it, as the user may have moved it
 * a little), and the first place again when every place is held.
 *
 * @param console where the console window is to stand (the same as before when it does not give way)
 * @param window where the graphics window is to stand
 */
record Placement(Rectangle console, Rectangle window) {
    /** The console keeps at least this many pixels of height: some lines and its input line. */
    static final int MIN_HEIGHT = 240;
    /** The console keeps at least this many pixels of width: a line of some forty characters. */
    static final int MIN_WIDTH = 400;
    /** Between two windows of a cascade, across and down: a title bar shows above the next one. */
    static final int CASCADE = 30;

    /**
     * All in screen pixels, frames included; the screen is the part that
     * windows may take, and others holds the top-left corners of the
     * program's other graphics windows.
     */
    static Placement of(Rectangle screen, Rectangle console, Dimension window, boolean consoleGivesWay,
            List<Point> others) {
        Rectangle beside = new Rectangle(new Point(console.x + console.width, console.y), window);
        Rectangle below = new Rectangle(new Point(console.x, console.y + console.height), window);
        if (screen.contains(beside)) {
            return cascaded(screen, console, beside, others);
        }
        if (screen.contains(below)) {
            return cascaded(screen, console, below, others);
        }
        if (consoleGivesWay) {
            int height = screen.y + screen.height - window.height - console.y;
            Rectangle shorter = new Rectangle(console.x, console.y, console.width, height);
            below.y = console.y + height;
            if (height >= MIN_HEIGHT && screen.contains(below)) {
                return cascaded(screen, shorter, below, others);
            }
            int width = screen.x + screen.width - window.width - console.x;
            Rectangle narrower = new Rectangle(console.x, console.y, width, console.height);
            beside.x = console.x + width;
            if (width >= MIN_WIDTH && screen.contains(beside)) {
                return cascaded(screen, narrower, beside, others);
            }
        }
        int x = Math.max(screen.x, screen.x + screen.width - window.width);
        return cascaded(screen, console, new Rectangle(new Point(x, console.y), window), others);
    }

    /**
     * The first place of the cascade that starts at the window given and no
     * other window holds. Each place moves right and down from the first, as
     * far as the screen lets it on each side: so it stays as clear of the
     * console as the first.
     */
    private static Placement cascaded(Rectangle screen, Rectangle console, Rectangle first, List<Point> others) {
        int lastX = Math.max(first.x, screen.x + screen.width - first.width);
        int lastY = Math.max(first.y, screen.y + screen.height - first.height);
        Point previous = null;
        for (int step = 0;; step++) {
            Point place = new Point(Math.min(first.x + step * CASCADE, lastX),
                    Math.min(first.y + step * CASCADE, lastY));
            if (previous != null && near(place, previous)) {
                // The cascade has reached the screen's corner: every place is held.
                return new Placement(console, first);
            }
            if (!held(place, others)) {
                return new Placement(console, new Rectangle(place, first.getSize()));
            }
            previous = place;
        }
    }

    private static boolean held(Point place, List<Point> others) {
        for (Point p : others) {
            if (near(p, place)) {
                return true;
            }
        }
        return false;
    }

    /** Within half a step: one place of the cascade. */
    private static boolean near(Point a, Point b) {
        return Math.abs(a.x - b.x) < CASCADE / 2 && Math.abs(a.y - b.y) < CASCADE / 2;
    }
}
