package tvk.model;

import java.util.ArrayList;
import java.util.Collections;
import java.util.EnumMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import tvk.system.Log;

/**
 * The border regions of a window, outside its canvas: each holds controls and
 * labels in the order they were added, and lays them out along its side with
 * its own alignment. An object stands in at most one region of a window, as
 * a control has one place on the screen: adding it again moves it. The
 * canvas takes the middle ("CENTER"), so nothing is added there.
 */
public final class Regions {
    /** The strips around the canvas; north and south run across, west and east down. */
    public enum Side {
        NORTH, SOUTH, WEST, EAST;

        boolean across() {
            return this == NORTH || this == SOUTH;
        }
    }

    /** Where a region's row of objects sits along its side. */
    public enum Alignment { START, CENTER, END }

    private final Map<Side, List<GObject>> held = new EnumMap<>(Side.class);
    private final Map<Side, Alignment> alignments = new EnumMap<>(Side.class);

    Regions() {
        for (Side side : Side.values()) {
            held.put(side, new ArrayList<>());
            alignments.put(side, Alignment.CENTER);
        }
    }

    /** The side a region name means (any case, blanks around ignored), or null. */
    static Side side(String name) {
        String key = name.trim().toUpperCase(Locale.ROOT);
        for (Side side : Side.values()) {
            if (side.name().equals(key)) {
                return side;
            }
        }
        return null;
    }

    /** LEFT and TOP start a region, RIGHT and BOTTOM end it, CENTER centres it; null for any other name. */
    static Alignment alignment(String name) {
        return switch (name.trim().toUpperCase(Locale.ROOT)) {
            case "LEFT", "TOP" -> Alignment.START;
            case "CENTER" -> Alignment.CENTER;
            case "RIGHT", "BOTTOM" -> Alignment.END;
            default -> null;
        };
    }

    public void add(String region, GObject object) {
        Side side = known(region);
        if (side != null) {
            remove(object);
            held.get(side).add(object);
        }
    }

    public void remove(String region, GObject object) {
        Side side = known(region);
        if (side != null && !held.get(side).remove(object)) {
            Log.write(object.id() + " is not in the region " + region);
        }
    }

    /** Takes the object out of whichever region holds it (it is being deleted, or moved). */
    public void remove(GObject object) {
        for (List<GObject> objects : held.values()) {
            objects.remove(object);
        }
    }

    public void align(String region, String name) {
        Side side = known(region);
        Alignment alignment = alignment(name);
        if (alignment == null) {
            Log.write("unknown region alignment: " + name);
        } else if (side != null) {
            alignments.put(side, alignment);
        }
    }

    /** The objects the region holds, in the order they were added. */
    public List<GObject> objects(Side side) {
        return Collections.unmodifiableList(held.get(side));
    }

    public Alignment alignment(Side side) {
        return alignments.get(side);
    }

    /** Whether no region holds an object that shows. */
    public boolean showNothing() {
        for (List<GObject> objects : held.values()) {
            for (GObject o : objects) {
                if (o.isVisible()) {
                    return false;
                }
            }
        }
        return true;
    }

    private static Side known(String region) {
        Side side = side(region);
        if (side == null) {
            Log.write("unknown region: " + region
                    + (region.trim().equalsIgnoreCase("CENTER") ? " (the canvas stands there)" : ""));
        }
        return side;
    }
}
