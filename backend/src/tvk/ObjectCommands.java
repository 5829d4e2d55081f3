package tvk;

import static tvk.Dispatcher.Reply.ANSWERS;
import static tvk.Dispatcher.Reply.NONE;

import java.awt.geom.Rectangle2D;
import java.util.function.Consumer;

/** Commands that apply to every kind of object: compounds, stacking, colours, transforms, queries. */
final class ObjectCommands {
    private ObjectCommands() {
    }

    static void register(Backend b) {
        Dispatcher d = b.dispatcher;
        Model m = b.model;
        d.on("GCompound.create(", "id", NONE, a -> m.put(new Compound(a.id(0))));
        d.on("GObject.delete(", "id", NONE, a -> m.delete(a.id(0)));
        d.on("GCompound.add(", "id id", NONE, a -> {
            Compound c = m.object(a.id(0), Compound.class);
            GObj o = m.object(a.id(1));
            if (c != null && o != null) {
                c.add(o);
            }
        });
        d.on("GObject.remove(", "id", NONE, a -> with(m, a.id(0), o -> {
            if (o.parent != null) {
                o.parent.remove(o);
                o.parent = null;
            }
        }));
        d.on("GObject.sendForward(", "id", NONE, a -> with(m, a.id(0), o -> {
            if (o.parent != null) {
                o.parent.sendForward(o);
            }
        }));
        d.on("GObject.sendToFront(", "id", NONE, a -> with(m, a.id(0), o -> {
            if (o.parent != null) {
                o.parent.sendToFront(o);
            }
        }));
        d.on("GObject.sendBackward(", "id", NONE, a -> with(m, a.id(0), o -> {
            if (o.parent != null) {
                o.parent.sendBackward(o);
            }
        }));
        d.on("GObject.sendToBack(", "id", NONE, a -> with(m, a.id(0), o -> {
            if (o.parent != null) {
                o.parent.sendToBack(o);
            }
        }));
        d.on("GObject.setVisible(", "id boolean", NONE, a -> with(m, a.id(0), o -> o.visible = a.bool(1)));
        d.on("GObject.setColor(", "id raw", NONE, a -> with(m, a.id(0), o -> {
            try {
                o.color = Colors.parse(a.text(1));
            } catch (IllegalArgumentException e) {
                Log.write("colour of " + o.id + " kept: " + e.getMessage());
            }
        }));
        d.on("GObject.setFillColor(", "id raw", NONE, a -> with(m, a.id(0), o -> {
            try {
                o.fillColor = Colors.parse(a.text(1));
            } catch (IllegalArgumentException e) {
                Log.write("fill colour of " + o.id + " kept: " + e.getMessage());
            }
        }));
        d.on("GObject.setFilled(", "id boolean", NONE, a -> with(m, a.id(0), o -> o.filled = a.bool(1)));
        d.on("GObject.setLineWidth(", "id number", NONE, a -> with(m, a.id(0), o -> o.lineWidth = a.number(1)));
        d.on("GObject.setLocation(", "id number number", NONE, a -> with(m, a.id(0), o -> {
            o.x = a.number(1);
            o.y = a.number(2);
        }));
        d.on("GObject.setSize(", "id number number", NONE,
                a -> with(m, a.id(0), o -> o.setSize(a.number(1), a.number(2))));
        d.on("GObject.scale(", "id number number", NONE,
                a -> with(m, a.id(0), o -> o.scale(a.number(1), a.number(2))));
        d.on("GObject.rotate(", "id number", NONE, a -> with(m, a.id(0), o -> o.rotate(a.number(1))));
        d.on("GObject.contains(", "id number number", ANSWERS, a -> {
            GObj o = m.object(a.id(0));
            if (o == null) {
                b.out.error("No such object: " + a.id(0));
            } else {
                b.out.result(Boolean.toString(o.contains(a.number(1), a.number(2))));
            }
        });
        d.on("GObject.getBounds(", "id", ANSWERS, a -> {
            GObj o = m.object(a.id(0));
            if (o == null) {
                b.out.error("No such object: " + a.id(0));
            } else {
                b.out.result(rectangle(o.bounds()));
            }
        });
    }

    /** Runs the change on the object when it exists; an unknown id is only logged. */
    static void with(Model m, String id, Consumer<GObj> change) {
        GObj o = m.object(id);
        if (o != null) {
            change.accept(o);
        }
    }

    static String rectangle(Rectangle2D r) {
        return "GRectangle(" + Numbers.format(r.getX()) + ", " + Numbers.format(r.getY()) + ", "
                + Numbers.format(r.getWidth()) + ", " + Numbers.format(r.getHeight()) + ")";
    }

    static String dimension(double width, double height) {
        return "GDimension(" + Numbers.format(width) + ", " + Numbers.format(height) + ")";
    }
}
