package tvk;

import java.awt.Graphics2D;
import java.awt.Shape;
import java.awt.geom.Rectangle2D;
import java.util.ArrayList;
import java.util.List;

/**
 * Holds other objects in stacking order: index 0 is drawn first. The list is
 * kept as the program keeps its own: an object may be held twice, and the
 * moves act on its first occurrence in the compound that last added it.
 */
final class GCompound extends GObject {
    final List<GObject> children = new ArrayList<>();

    GCompound(String id) {
        super(id);
    }

    /** Adds the child on top; a compound that holds this one (or is it) is refused, since it would hold itself. */
    void add(GObject child) {
        if (child instanceof GCompound c && c.holds(this)) {
            Log.write("refused to add " + child.id + " to " + id + ": it would hold itself");
            return;
        }
        children.add(child);
        child.parent = this;
    }

    /** Whether the object is this compound or lies somewhere inside it. */
    boolean holds(GObject object) {
        if (object == this) {
            return true;
        }
        for (GObject child : children) {
            if (child == object || (child instanceof GCompound c && c.holds(object))) {
                return true;
            }
        }
        return false;
    }

    /** Takes out the first occurrence, as the program does. */
    void remove(GObject child) {
        int i = indexOf(child);
        if (i >= 0) {
            children.remove(i);
        }
    }

    void removeAll() {
        for (GObject child : children) {
            if (child.parent == this) {
                child.parent = null;
            }
        }
        children.clear();
    }

    private int indexOf(GObject child) {
        for (int i = 0; i < children.size(); i++) {
            if (children.get(i) == child) {
                return i;
            }
        }
        return -1;
    }

    void sendForward(GObject child) {
        int i = indexOf(child);
        if (i >= 0 && i < children.size() - 1) {
            children.remove(i);
            children.add(i + 1, child);
        }
    }

    void sendToFront(GObject child) {
        int i = indexOf(child);
        if (i >= 0 && i < children.size() - 1) {
            children.remove(i);
            children.add(child);
        }
    }

    void sendBackward(GObject child) {
        int i = indexOf(child);
        if (i > 0) {
            children.remove(i);
            children.add(i - 1, child);
        }
    }

    void sendToBack(GObject child) {
        int i = indexOf(child);
        if (i > 0) {
            children.remove(i);
            children.add(0, child);
        }
    }

    @Override
    Shape outline() {
        Rectangle2D all = null;
        for (GObject child : children) {
            Rectangle2D b = child.bounds();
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
        for (GObject child : new ArrayList<>(children)) {
            Renderer.paint(g, child);
        }
    }

    @Override
    boolean containsOwn(double u, double v) {
        for (GObject child : children) {
            if (child.contains(u, v)) {
                return true;
            }
        }
        return false;
    }
}
