package tvk.commands;

import static tvk.commands.Handlers.change;
import static tvk.commands.Handlers.query;
import static tvk.protocol.Command.Reply.ANSWERS;
import static tvk.protocol.Command.Reply.NONE;

import java.util.List;
import java.util.function.BiConsumer;
import java.util.function.Consumer;
import tvk.model.GCompound;
import tvk.model.GObject;
import tvk.paint.Colors;
import tvk.protocol.Command;
import tvk.protocol.Numbers;
import tvk.system.Log;

/** Commands that apply to every kind of object, and compounds: stacking, colours, transforms, queries. */
final class ObjectCommands {
    private ObjectCommands() {
    }

    static final List<Command<Context>> COMMANDS = List.of(
            new Command<>("GCompound.create(", "id", NONE, (b, a) -> b.model().put(new GCompound(a.id(0)))),
            new Command<>("GCompound.add(", "id id", NONE, (b, a) -> {
                GCompound compound = b.model().object(a.id(0), GCompound.class);
                GObject child = compound == null ? null : b.model().object(a.id(1));
                if (child != null) {
                    compound.add(child);
                }
            }),
            new Command<>("GObject.delete(", "id", NONE, (b, a) -> b.model().delete(a.id(0))),
            new Command<>("GObject.remove(", "id", NONE, change(GObject.class, (o, a) -> o.removeFromParent())),
            new Command<>("GObject.sendForward(", "id", NONE, inParent(GCompound::sendForward)),
            new Command<>("GObject.sendToFront(", "id", NONE, inParent(GCompound::sendToFront)),
            new Command<>("GObject.sendBackward(", "id", NONE, inParent(GCompound::sendBackward)),
            new Command<>("GObject.sendToBack(", "id", NONE, inParent(GCompound::sendToBack)),
            new Command<>("GObject.setVisible(", "id boolean", NONE, change(GObject.class, (o, a) -> o.setVisible(a.bool(1)))),
            new Command<>("GObject.setColor(", "id raw", NONE,
                    change(GObject.class, (o, a) -> setColour(o, a.text(1), o::setColor))),
            new Command<>("GObject.setFillColor(", "id raw", NONE,
                    change(GObject.class, (o, a) -> setColour(o, a.text(1), o::setFillColor))),
            new Command<>("GObject.setFilled(", "id boolean", NONE, change(GObject.class, (o, a) -> o.setFilled(a.bool(1)))),
            new Command<>("GObject.setLineWidth(", "id number", NONE,
                    change(GObject.class, (o, a) -> o.setLineWidth(a.number(1)))),
            new Command<>("GObject.setLocation(", "id number number", NONE,
                    change(GObject.class, (o, a) -> o.setLocation(a.number(1), a.number(2)))),
            new Command<>("GObject.setSize(", "id number number", NONE,
                    change(GObject.class, (o, a) -> o.setSize(a.number(1), a.number(2)))),
            new Command<>("GObject.scale(", "id number number", NONE,
                    change(GObject.class, (o, a) -> o.scale(a.number(1), a.number(2)))),
            new Command<>("GObject.rotate(", "id number", NONE, change(GObject.class, (o, a) -> o.rotate(a.number(1)))),
            new Command<>("GObject.contains(", "id number number", ANSWERS,
                    query(GObject.class, "object", (o, a) -> Boolean.toString(o.contains(a.number(1), a.number(2))))),
            new Command<>("GObject.getBounds(", "id", ANSWERS,
                    query(GObject.class, "object", (o, a) -> Numbers.rectangle(o.bounds()))));

    /** A change of the stacking in the compound that holds the object; an object outside any is left alone. */
    private static Command.Handler<Context> inParent(BiConsumer<GCompound, GObject> change) {
        return change(GObject.class, (o, a) -> {
            if (o.parent() != null) {
                change.accept(o.parent(), o);
            }
        });
    }

    /** Sets the colour the text names; a text that names no colour leaves the old one (and is logged). */
    private static void setColour(GObject o, String text, Consumer<Integer> set) {
        Integer colour;
        try {
            colour = Colors.parse(text);
        } catch (IllegalArgumentException e) {
            Log.write("colour of " + o.id() + " kept: " + e.getMessage());
            return;
        }
        set.accept(colour);
    }
}
