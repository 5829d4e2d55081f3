package tvk;

import java.awt.Graphics2D;
import java.awt.Shape;
import java.awt.geom.AffineTransform;
import java.awt.geom.Rectangle2D;
import java.util.ArrayList;
import java.util.List;

/**
 * Holds other objects in stacking order: index 0 is drawn first. The list is
 * kept as the program keeps its own: an object may be held twice, and the
 * moves act on its first occurrence in the compound that last added it.
 */
final class Compound extends GObj {
    final List<GObj> children = new ArrayList<>();

    Compound(String id) {
        super(id);
    }

    /** Adds the child on top; a compound that holds this one (or is it) is refused, since it would hold itself. */
    void add(GObj child) {
        if (child instanceof Compound && ((Compound) child).holds(this)) {
            Log.write("refused to add " + child.id + " to " + id + ": it would hold itself");
            return;
        }
        children.add(child);
        child.parent = this;
    }

    /** Whether the object is this compound or lies somewhere inside it. */
    boolean holds(GObj object) {
        if (object == this) {
            return true;
        }
        for (GObj child : children) {
            if (child == object || (child instanceof Compound && ((Compound) child).holds(object))) {
                return true;
            }
        }
        return false;
    }

    /** Takes out the first occurrence, as the program does. */
    void remove(GObj child) {
        int i = indexOf(child);
        if (i >= 0) {
            children.remove(i);
        }
    }

    void removeAll() {
        for (GObj child : children) {
            if (child.parent == this) {
                child.parent = null;
            }
        }
        children.clear();
    }

    private int indexOf(GObj child) {
        for (int i = 0; i < children.size(); i++) {
            if (children.get(i) == child) {
                return i;
            }
        }
        return -1;
    }

    void sendForward(GObj child) {
        int i = indexOf(child);
        if (i >= 0 && i < children.size() - 1) {
            children.remove(i);
            children.add(i + 1, child);
        }
    }

    void sendToFront(GObj child) {
        int i = indexOf(child);
        if (i >= 0 && i < children.size() - 1) {
            children.remove(i);
            children.add(child);
        }
    }

    void sendBackward(GObj child) {
        int i = indexOf(child);
        if (i > 0) {
            children.remove(i);
            children.add(i - 1, child);
        }
    }

    void sendToBack(GObj child) {
        int i = indexOf(child);
        if (i > 0) {
            children.remove(i);
            children.add(0, child);
        }
    }

    @Override
    Shape outline() {
        Rectangle2D all = null;
        for (GObj child : children) {
            Rectangle2D b = child.bounds();
            if (all == null) {
                all = b;
            } else {
                all.add(b);
            }
        }
        return all;
    }

    @Override
    void paintOwn(Graphics2D g) {
        AffineTransform here = g.getTransform();
        for (GObj child : new ArrayList<>(children)) {
            child.paint(g, here);
        }
    }

    @Override
    boolean containsOwn(double u, double v) {
        for (GObj child : children) {
            if (child.contains(u, v)) {
                return true;
            }
        }
        return false;
    }
}
