package tvk.model;

import java.awt.Graphics2D;
import java.awt.Shape;
import java.awt.geom.AffineTransform;
import java.awt.geom.Point2D;
import java.awt.geom.Rectangle2D;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Collections;
import java.util.IdentityHashMap;
import java.util.Iterator;
import java.util.List;
import java.util.Map;
import java.util.Set;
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
 *
 * Compounds may nest as deep as a program makes them. Painting, measuring
 * and hit-testing open nested compounds on lists of their own rather than by
 * calls within calls, so no depth runs out of the thread's stack, and the
 * check that refuses a compound holding itself costs the same at every level.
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

    /**
     * Whether the object is this compound or lies somewhere inside it. Two
     * walks take turns, one object at a time: down from this compound through
     * what it holds, and up from the object through what holds it. Either
     * alone finds a way between the two, so the answer is known as soon as
     * either has run out: the check costs about twice the smaller side. A deep
     * nesting built from the outside in (the object new and empty) or from the
     * inside out (this compound new and held by none) so costs the same at
     * every level, where a walk down alone would cost all that is held below.
     */
    boolean holds(GObject object) {
        if (object == this) {
            return true;
        }
        Walk down = new Walk(this, true);
        Walk up = new Walk(object, false);
        while (true) {
            GObject below = down.next();
            if (below == null) {
                return false;
            }
            if (below == object) {
                return true;
            }
            GObject above = up.next();
            if (above == null) {
                return false;
            }
            if (above == this) {
                return true;
            }
        }
    }

    /** A walk from one object over the compounds, down through what each holds or up through what holds it. */
    private static final class Walk {
        private final boolean down;
        /** Compounds reached whose own neighbours the walk has not taken yet. */
        private final ArrayDeque<GObject> unopened = new ArrayDeque<>();
        private final Set<GObject> reached = Collections.newSetFromMap(new IdentityHashMap<GObject, Boolean>());
        private Iterator<? extends GObject> neighbours = Collections.emptyIterator();

        Walk(GObject from, boolean down) {
            this.down = down;
            unopened.add(from);
            reached.add(from);
        }

        /** The next object one step further, or null once the walk has taken every step it can. */
        GObject next() {
            while (!neighbours.hasNext()) {
                GObject o = unopened.poll();
                if (o == null) {
                    return null;
                }
                neighbours = down ? ((GCompound) o).slots.keySet().iterator() : o.holders().iterator();
            }
            GObject o = neighbours.next();
            if (o instanceof GCompound && reached.add(o)) {
                unopened.add(o);
            }
            return o;
        }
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

    /**
     * The box of the children in this compound's frame; null without any. A
     * nested compound is measured before the compound that holds it, each
     * once, however often it is held.
     */
    @Override
    Shape outline() {
        Map<GCompound, Rectangle2D> boxes = new IdentityHashMap<>();
        ArrayDeque<GCompound> todo = new ArrayDeque<>();
        todo.push(this);
        while (!todo.isEmpty()) {
            GCompound c = todo.peek();
            if (boxes.containsKey(c)) {
                todo.pop();     // listed again through another compound that holds it, and measured since
                continue;
            }
            boolean ready = true;
            for (Slot s = c.lowest; s != null; s = s.above) {
                if (s.object instanceof GCompound inner && !boxes.containsKey(inner)) {
                    todo.push(inner);
                    ready = false;
                }
            }
            if (ready) {
                todo.pop();
                boxes.put(c, c.childrenBox(boxes));
            }
        }
        return boxes.get(this);
    }

    /** The box of the children, the boxes of the nested compounds among them already measured. */
    private Rectangle2D childrenBox(Map<GCompound, Rectangle2D> boxes) {
        Rectangle2D all = null;
        for (Slot s = lowest; s != null; s = s.above) {
            Rectangle2D b = s.object instanceof GCompound c ? c.boundsOf(boxes.get(c)) : s.object.bounds();
            if (all == null) {
                all = b;
            } else {
                all.add(b);
            }
        }
        return all;
    }

    /** An object still to paint, with the frame it is placed in: that of the compound that holds it. */
    private static final class Pending {
        final GObject object;
        final AffineTransform frame;

        Pending(GObject object, AffineTransform frame) {
            this.object = object;
            this.frame = frame;
        }
    }

    /** The children, first to last, each placed in this compound's frame, and so on down the nested compounds. */
    @Override
    void paint(Graphics2D g) {
        AffineTransform own = g.getTransform();
        ArrayDeque<Pending> todo = new ArrayDeque<>();
        pushChildren(todo, own);
        while (!todo.isEmpty()) {
            Pending p = todo.pop();
            if (p.object instanceof GCompound c) {
                if (c.isVisible()) {
                    AffineTransform frame = new AffineTransform(p.frame);
                    frame.concatenate(c.placement());
                    c.pushChildren(todo, frame);
                }
            } else {
                g.setTransform(p.frame);
                p.object.paintPlaced(g);
            }
        }
        g.setTransform(own);
    }

    /** Puts the children on the list, in the frame given, so that the lowest comes off it first. */
    private void pushChildren(ArrayDeque<Pending> todo, AffineTransform frame) {
        for (Slot s = highest; s != null; s = s.below) {
            todo.push(new Pending(s.object, frame));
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

    /** An object still to test, with the point to test it at, in the frame of the compound that holds it. */
    private static final class Probe {
        final GObject object;
        final double x;
        final double y;

        Probe(GObject object, double x, double y) {
            this.object = object;
            this.x = x;
            this.y = y;
        }
    }

    /** Whether a child, or an object held further down, lies on a point of this compound's frame. */
    @Override
    boolean containsOwn(double u, double v) {
        ArrayDeque<Probe> todo = new ArrayDeque<>();
        pushProbes(todo, u, v);
        while (!todo.isEmpty()) {
            Probe p = todo.pop();
            if (p.object instanceof GCompound c) {
                Point2D own = c.ownPoint(p.x, p.y);
                if (own != null) {
                    c.pushProbes(todo, own.getX(), own.getY());
                }
            } else if (p.object.contains(p.x, p.y)) {
                return true;
            }
        }
        return false;
    }

    private void pushProbes(ArrayDeque<Probe> todo, double u, double v) {
        for (Slot s = lowest; s != null; s = s.above) {
            todo.push(new Probe(s.object, u, v));
        }
    }
}
