package tvk;

import static tvk.Dispatcher.Reply.ANSWERS;
import static tvk.Dispatcher.Reply.NONE;

import java.awt.geom.Rectangle2D;

/** Commands that apply to every kind of object: compounds, stacking, colours, transforms, queries. */
final class ObjectCommands extends Dispatcher.Family {
    private static final int COMPOUND_CREATE = 0;
    private static final int DELETE = 1;
    private static final int ADD = 2;
    private static final int REMOVE = 3;
    private static final int SEND_FORWARD = 4;
    private static final int SEND_TO_FRONT = 5;
    private static final int SEND_BACKWARD = 6;
    private static final int SEND_TO_BACK = 7;
    private static final int SET_VISIBLE = 8;
    private static final int SET_COLOR = 9;
    private static final int SET_FILL_COLOR = 10;
    private static final int SET_FILLED = 11;
    private static final int SET_LINE_WIDTH = 12;
    private static final int SET_LOCATION = 13;
    private static final int SET_SIZE = 14;
    private static final int SCALE = 15;
    private static final int ROTATE = 16;
    private static final int CONTAINS = 17;
    private static final int GET_BOUNDS = 18;

    ObjectCommands(Backend b) {
        super(b);
        on("GCompound.create(", "id", NONE, COMPOUND_CREATE);
        on("GObject.delete(", "id", NONE, DELETE);
        on("GCompound.add(", "id id", NONE, ADD);
        on("GObject.remove(", "id", NONE, REMOVE);
        on("GObject.sendForward(", "id", NONE, SEND_FORWARD);
        on("GObject.sendToFront(", "id", NONE, SEND_TO_FRONT);
        on("GObject.sendBackward(", "id", NONE, SEND_BACKWARD);
        on("GObject.sendToBack(", "id", NONE, SEND_TO_BACK);
        on("GObject.setVisible(", "id boolean", NONE, SET_VISIBLE);
        on("GObject.setColor(", "id raw", NONE, SET_COLOR);
        on("GObject.setFillColor(", "id raw", NONE, SET_FILL_COLOR);
        on("GObject.setFilled(", "id boolean", NONE, SET_FILLED);
        on("GObject.setLineWidth(", "id number", NONE, SET_LINE_WIDTH);
        on("GObject.setLocation(", "id number number", NONE, SET_LOCATION);
        on("GObject.setSize(", "id number number", NONE, SET_SIZE);
        on("GObject.scale(", "id number number", NONE, SCALE);
        on("GObject.rotate(", "id number", NONE, ROTATE);
        on("GObject.contains(", "id number number", ANSWERS, CONTAINS);
        on("GObject.getBounds(", "id", ANSWERS, GET_BOUNDS);
    }

    @Override
    void run(int command, Args a) {
        Model m = b.model;
        if (command == COMPOUND_CREATE) {
            m.put(new Compound(a.id(0)));
            return;
        }
        if (command == DELETE) {
            m.delete(a.id(0));
            return;
        }
        GObj o = m.object(a.id(0));
        if (o == null) {
            if (command == CONTAINS || command == GET_BOUNDS) {
                b.out.error("No such object: " + a.id(0));
            }
            return;
        }
        Compound parent = o.parent;
        switch (command) {
            case ADD:
                GObj child = m.object(a.id(1));
                if (!(o instanceof Compound)) {
                    Log.write(o.id + " is not a compound");
                } else if (child != null) {
                    ((Compound) o).add(child);
                }
                break;
            case REMOVE:
                if (parent != null) {
                    parent.remove(o);
                    o.parent = null;
                }
                break;
            case SEND_FORWARD:
                if (parent != null) {
                    parent.sendForward(o);
                }
                break;
            case SEND_TO_FRONT:
                if (parent != null) {
                    parent.sendToFront(o);
                }
                break;
            case SEND_BACKWARD:
                if (parent != null) {
                    parent.sendBackward(o);
                }
                break;
            case SEND_TO_BACK:
                if (parent != null) {
                    parent.sendToBack(o);
                }
                break;
            case SET_VISIBLE:
                o.visible = a.bool(1);
                break;
            case SET_COLOR:
                o.color = colour(o, a.text(1), o.color);
                break;
            case SET_FILL_COLOR:
                o.fillColor = colour(o, a.text(1), o.fillColor);
                break;
            case SET_FILLED:
                o.filled = a.bool(1);
                break;
            case SET_LINE_WIDTH:
                o.lineWidth = a.number(1);
                break;
            case SET_LOCATION:
                o.x = a.number(1);
                o.y = a.number(2);
                break;
            case SET_SIZE:
                o.setSize(a.number(1), a.number(2));
                break;
            case SCALE:
                o.scale(a.number(1), a.number(2));
                break;
            case ROTATE:
                o.rotate(a.number(1));
                break;
            case CONTAINS:
                b.out.result(Boolean.toString(o.contains(a.number(1), a.number(2))));
                break;
            case GET_BOUNDS:
                b.out.result(rectangle(o.bounds()));
                break;
            default:
                break;
        }
    }

    /** The colour of the text; a text that names no colour leaves the old one (and is logged). */
    private static Integer colour(GObj o, String text, Integer old) {
        try {
            return Colors.parse(text);
        } catch (IllegalArgumentException e) {
            Log.write("colour of " + o.id + " kept: " + e.getMessage());
            return old;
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
