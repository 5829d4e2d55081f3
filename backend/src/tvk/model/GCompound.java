package tvk.model;

import java.awt.Graphics2D;
import java.awt.Shape;
import java.awt.geom.Rectangle2D;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.IdentityHashMap;
import java.util.List;
import java.util.Map;
import tvk.system.Log;

/**
 * Holds other objects in stacking order: the lowest is drawn first. The order
 * is kept as the program keeps its own: an object may be held twice, and the
 * moves act on its first (lowest) occurrence in the compound that last added it.
 * Each held object is told as it is added and when its last occurrence goes,
 * so that it knows its parent and every compound that holds it.
 *
 * The order is a chain of slots, one per occurrence, and each held object
 * knows its own slots, so adding, removing, deleting and moving one object
 * cost the same however many others the compound holds: a program that takes
 * down a window of many thousand objects one by one is not slowed to a crawl.
 */
public final class GCompound extends GObject {
    /** One occurrence of an object in the stacking order. */
    private static final class Slot {
        final GObject object;
        Slot below;
        Slot above;

        Slot(GObject object) {
            this.object = object;
        }
    }

    private Slot lowest;
    private Slot highest;
    /** Each held object's slots, lowest first. */
    private final Map<GObject, ArrayDeque<Slot>> slots = new IdentityHashMap<>();

    public GCompound(String id) {
        super(id);
    }

    /** Adds the child on top; a compound that holds this one (or is it) is refused, since it would hold itself. */
    public void add(GObject child) {
        if (child instanceof GCompound c && c.holds(this)) {
            Log.write("refused to add " + child.id() + " to " + id() + ": it would hold itself");
            return;
        }
        Slot slot = new Slot(child);
        insertAbove(slot, highest);
        ArrayDeque<Slot> own = slots.get(child);
        if (own == null) {
            own = new ArrayDeque<>(1);
            slots.put(child, own);
        }
        own.addLast(slot);
        child.addedTo(this);
    }

    /** Whether the object is this compound or lies somewhere inside it. */
    boolean holds(GObject object) {
        if (object == this || slots.containsKey(object)) {
            return true;
        }
        for (GObject child : slots.keySet()) {
            if (child instanceof GCompound c && c.holds(object)) {
                return true;
            }
        }
        return false;
    }

    public boolean isEmpty() {
        return lowest == null;
    }

    /** The held objects, lowest first; an object held twice is listed twice. */
    List<GObject> children() {
        List<GObject> children = new ArrayList<>();
        for (Slot s = lowest; s != null; s = s.above) {
            children.add(s.object);
        }
        return children;
    }

    /** Takes out the first occurrence, as the program does. */
    void remove(GObject child) {
        ArrayDeque<Slot> own = slots.get(child);
        if (own == null) {
            return;
        }
        unlink(own.pollFirst());
        if (own.isEmpty()) {
            slots.remove(child);
            child.releasedBy(this);
        }
    }

    /** Takes out every occurrence: the object is gone. */
    void removeEvery(GObject child) {
        ArrayDeque<Slot> own = slots.remove(child);
        if (own != null) {
            for (Slot slot : own) {
                unlink(slot);
            }
            child.releasedBy(this);
        }
    }

    void removeAll() {
        for (GObject child : slots.keySet()) {
            child.releasedBy(this);
        }
        slots.clear();
        lowest = null;
        highest = null;
    }

    /**
     * One place up. When the object lies just below another occurrence of
     * itself, trading the two would change nothing that shows, and the slots
     * keep their order.
     */
    public void sendForward(GObject child) {
        Slot s = first(child);
        if (s != null && s.above != null && s.above.object != child) {
            Slot above = s.above;
            unlink(s);
            insertAbove(s, above);
        }
    }

    public void sendToFront(GObject child) {
        Slot s = first(child);
        if (s != null && s != highest) {
            unlink(s);
            insertAbove(s, highest);
            ArrayDeque<Slot> own = slots.get(child);
            own.pollFirst();
            own.addLast(s);
        }
    }

    /** One place down; the first occurrence has no other of the same object below it. */
    public void sendBackward(GObject child) {
        Slot s = first(child);
        if (s != null && s.below != null) {
            Slot newBelow = s.below.below;
            unlink(s);
            insertAbove(s, newBelow);
        }
    }

    public void sendToBack(GObject child) {
        Slot s = first(child);
        if (s != null && s != lowest) {
            unlink(s);
            insertAbove(s, null);
        }
    }

    private Slot first(GObject child) {
        ArrayDeque<Slot> own = slots.get(child);
        return own == null ? null : own.peekFirst();
    }

    /** Puts the slot just above the other one; above null means at the bottom. */
    private void insertAbove(Slot slot, Slot other) {
        slot.below = other;
        slot.above = other == null ? lowest : other.above;
        if (slot.below == null) {
            lowest = slot;
        } else {
            slot.below.above = slot;
        }
        if (slot.above == null) {
            highest = slot;
        } else {
            slot.above.below = slot;
        }
    }

    private void unlink(Slot slot) {
        if (slot.below == null) {
            lowest = slot.above;
        } else {
            slot.below.above = slot.above;
        }
        if (slot.above == null) {
            highest = slot.below;
        } else {
            slot.above.below = slot.below;
        }
        slot.below = null;
        slot.above = null;
    }

    @Override
    Shape outline() {
        Rectangle2D all = null;
        for (Slot s = lowest; s != null; s = s.above) {
            Rectangle2D b = s.object.bounds();
            if (all == null) {
                all = b;
            } else {
                all.add(b);
            }
        }
        return all;
    }

    /** The children, first to last, each placed in this compound's frame. */
    @Override
    void paint(Graphics2D g) {
        for (GObject child : children()) {
            child.paintPlaced(g);
        }
    }

    /** The visible child on top at a point of this compound's frame; null when none lies there. */
    public GObject topmostAt(double u, double v) {
        for (Slot s = highest; s != null; s = s.below) {
            if (s.object.isVisible() && s.object.contains(u, v)) {
                return s.object;
            }
        }
        return null;
    }

    @Override
    boolean containsOwn(double u, double v) {
        for (Slot s = lowest; s != null; s = s.above) {
            if (s.object.contains(u, v)) {
                return true;
            }
        }
        return false;
    }
}
