package tvk.render;

import java.awt.geom.Rectangle2D;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import tvk.model.GObject;
import tvk.model.GWindow;
import tvk.model.Regions;
import tvk.paint.PixelSize;
import tvk.protocol.Limits;

/**
 * Where the parts of a window's content stand, in whole pixels: the canvas,
 * with the region strips around it. North and south span the whole width
 * above and below; west and east take the left and right edges between them.
 * A strip is as thick as its thickest object plus a margin on each side, and
 * a strip with nothing to show takes no room, so a window whose regions are
 * empty is its canvas alone. The content is cut to Limits.MAX_WINDOW_SIDE a side.
 */
public final class WindowLayout {
    /** Between a strip's edges and its objects, in pixels. */
    static final int MARGIN = 4;
    /** Between neighbours in a strip. */
    static final int GAP = 6;

    /** An object of a region and the box it is given: its bounds' top-left corner goes to (x, y). */
    public record Placed(GObject object, int x, int y, int width, int height) {
    }

    public final int width;
    public final int height;
    public final int canvasX;
    public final int canvasY;
    private final List<Placed> placed = new ArrayList<>();

    /** The visible objects of one region with their sizes, and what the row of them needs. */
    private static final class Strip {
        final List<GObject> objects = new ArrayList<>();
        final List<PixelSize> sizes = new ArrayList<>();
        long length;
        int crossing;

        Strip(List<GObject> held, boolean across) {
            for (GObject o : held) {
                if (!o.isVisible()) {
                    continue;
                }
                Rectangle2D b = o.bounds();
                PixelSize size = new PixelSize(pixels(b.getWidth()), pixels(b.getHeight()));
                length += (objects.isEmpty() ? 0 : GAP) + (across ? size.width() : size.height());
                crossing = Math.max(crossing, across ? size.height() : size.width());
                objects.add(o);
                sizes.add(size);
            }
        }

        /** The room it takes across its side; none when it shows nothing. */
        int thickness() {
            return objects.isEmpty() ? 0 : crossing + 2 * MARGIN;
        }

        /** The room its row needs along its side. */
        long needs() {
            return objects.isEmpty() ? 0 : length + 2 * MARGIN;
        }
    }

    private WindowLayout(GWindow w) {
        Regions regions = w.regions();
        Strip north = new Strip(regions.objects(Regions.Side.NORTH), true);
        Strip south = new Strip(regions.objects(Regions.Side.SOUTH), true);
        Strip west = new Strip(regions.objects(Regions.Side.WEST), false);
        Strip east = new Strip(regions.objects(Regions.Side.EAST), false);
        canvasX = west.thickness();
        canvasY = north.thickness();
        int middle = cut(Math.max(w.layer().height(), Math.max(west.needs(), east.needs())));
        width = cut(Math.max((long) west.thickness() + w.layer().width() + east.thickness(),
                Math.max(north.needs(), south.needs())));
        height = cut((long) north.thickness() + middle + south.thickness());
        placeAcross(north, regions.alignment(Regions.Side.NORTH), 0);
        placeAcross(south, regions.alignment(Regions.Side.SOUTH), canvasY + middle);
        placeDown(west, regions.alignment(Regions.Side.WEST), 0, middle);
        placeDown(east, regions.alignment(Regions.Side.EAST), width - east.thickness(), middle);
    }

    public static WindowLayout of(GWindow w) {
        return new WindowLayout(w);
    }

    /** The objects of the regions that show, each with its box, region by region. */
    public List<Placed> placed() {
        return Collections.unmodifiableList(placed);
    }

    /** A row from left to right in the strip whose top edge is at y, each object centred on the row. */
    private void placeAcross(Strip strip, Regions.Alignment alignment, int y) {
        long x = start(alignment, 0, width, strip.length);
        for (int i = 0; i < strip.objects.size(); i++) {
            PixelSize size = strip.sizes.get(i);
            place(strip.objects.get(i), x, y + MARGIN + (strip.crossing - size.height()) / 2, size);
            x += size.width() + GAP;
        }
    }

    /** A column from top to bottom in the strip whose left edge is at x, between north and south. */
    private void placeDown(Strip strip, Regions.Alignment alignment, int x, int middle) {
        long y = start(alignment, canvasY, middle, strip.length);
        for (int i = 0; i < strip.objects.size(); i++) {
            PixelSize size = strip.sizes.get(i);
            place(strip.objects.get(i), x + MARGIN + (strip.crossing - size.width()) / 2, y, size);
            y += size.height() + GAP;
        }
    }

    private void place(GObject o, long x, long y, PixelSize size) {
        if (x < width && y < height) {
            placed.add(new Placed(o, (int) x, (int) y, size.width(), size.height()));
        }
    }

    /** Where a row of the length begins in the span [from, from + span); a row too long begins at the margin. */
    private static long start(Regions.Alignment alignment, long from, long span, long length) {
        long slack = Math.max(0, span - 2 * MARGIN - length);
        return from + MARGIN + switch (alignment) {
            case START -> 0;
            case CENTER -> slack / 2;
            case END -> slack;
        };
    }

    /** Whole pixels, the last one of an outline included; nothing for a size that is not a number. */
    private static int pixels(double size) {
        if (!(size >= 0)) {
            return 0;
        }
        return (int) Math.min(Limits.MAX_WINDOW_SIDE, Math.ceil(size)) + 1;
    }

    private static int cut(long side) {
        return (int) Math.max(1, Math.min(Limits.MAX_WINDOW_SIDE, side));
    }
}
