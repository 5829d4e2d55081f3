package tvk.commands;

import static tvk.protocol.Command.Reply.NONE;

import java.util.List;
import tvk.commands.OnObject.Change;
import tvk.commands.OnObject.Query;
import tvk.model.GCompound;
import tvk.model.GObject;
import tvk.paint.ColorChoice;
import tvk.protocol.Args;
import tvk.protocol.Command;
import tvk.protocol.Numbers;
import tvk.system.Log;

/** Commands that apply to every kind of object, and compounds: stacking, colours, transforms, queries. */
final class ObjectCommands {
    private ObjectCommands() {
    }

    /** A change of the stacking in the compound that holds the object; an object outside any is left alone. */
    private abstract static class Restack extends Change<GObject> {
        Restack(String text) {
            super(text, "id", GObject.class);
        }

        abstract void restack(GCompound parent, GObject o);

        @Override
        final void change(GObject o, Args a) {
            if (o.parent() != null) {
                restack(o.parent(), o);
            }
        }
    }

    static final List<Command<Context>> COMMANDS = List.of(
            new Command<Context>("GCompound.create(", "id", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.model().put(new GCompound(a.id(0)));
                }
            },
            new Command<Context>("GCompound.add(", "id id", NONE) {
                @Override
                public void run(Context b, Args a) {
                    GCompound compound = b.model().object(a.id(0), GCompound.class);
                    GObject child = compound == null ? null : b.model().object(a.id(1));
                    if (child != null) {
                        compound.add(child);
                    }
                }
            },
            new Command<Context>("GObject.delete(", "id", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.model().delete(a.id(0));
                }
            },
            new Change<GObject>("GObject.remove(", "id", GObject.class) {
                @Override
                void change(GObject o, Args a) {
                    o.removeFromParent();
                }
            },
            new Restack("GObject.sendForward(") {
                @Override
                void restack(GCompound parent, GObject o) {
                    parent.sendForward(o);
                }
            },
            new Restack("GObject.sendToFront(") {
                @Override
                void restack(GCompound parent, GObject o) {
                    parent.sendToFront(o);
                }
            },
            new Restack("GObject.sendBackward(") {
                @Override
                void restack(GCompound parent, GObject o) {
                    parent.sendBackward(o);
                }
            },
            new Restack("GObject.sendToBack(") {
                @Override
                void restack(GCompound parent, GObject o) {
                    parent.sendToBack(o);
                }
            },
            new Change<GObject>("GObject.setVisible(", "id boolean", GObject.class) {
                @Override
                void change(GObject o, Args a) {
                    o.setVisible(a.bool(1));
                }
            },
            new Change<GObject>("GObject.setColor(", "id raw", GObject.class) {
                @Override
                void change(GObject o, Args a) {
                    ColorChoice colour = colour(o, a.text(1));
                    if (colour != null) {
                        o.setColor(colour);
                    }
                }
            },
            new Change<GObject>("GObject.setFillColor(", "id raw", GObject.class) {
                @Override
                void change(GObject o, Args a) {
                    ColorChoice colour = colour(o, a.text(1));
                    if (colour != null) {
                        o.setFillColor(colour);
                    }
                }
            },
            new Change<GObject>("GObject.setFilled(", "id boolean", GObject.class) {
                @Override
                void change(GObject o, Args a) {
                    o.setFilled(a.bool(1));
                }
            },
            new Change<GObject>("GObject.setLineWidth(", "id number", GObject.class) {
                @Override
                void change(GObject o, Args a) {
                    o.setLineWidth(a.number(1));
                }
            },
            new Change<GObject>("GObject.setLocation(", "id number number", GObject.class) {
                @Override
                void change(GObject o, Args a) {
                    o.setLocation(a.number(1), a.number(2));
                }
            },
            new Change<GObject>("GObject.setSize(", "id number number", GObject.class) {
                @Override
                void change(GObject o, Args a) {
                    o.setSize(a.number(1), a.number(2));
                }
            },
            new Change<GObject>("GObject.scale(", "id number number", GObject.class) {
                @Override
                void change(GObject o, Args a) {
                    o.scale(a.number(1), a.number(2));
                }
            },
            new Change<GObject>("GObject.rotate(", "id number", GObject.class) {
                @Override
                void change(GObject o, Args a) {
                    o.rotate(a.number(1));
                }
            },
            new Query<GObject>("GObject.contains(", "id number number", GObject.class, "object") {
                @Override
                String answer(GObject o, Args a) {
                    return Boolean.toString(o.contains(a.number(1), a.number(2)));
                }
            },
            new Query<GObject>("GObject.getBounds(", "id", GObject.class, "object") {
                @Override
                String answer(GObject o, Args a) {
                    return Numbers.rectangle(o.bounds());
                }
            });

    /**
     * The colour the text chooses; null for "", which keeps the old one. A text
     * that names no colour is drawn in black (logged here, said when drawn).
     */
    private static ColorChoice colour(GObject o, String text) {
        if (text.isEmpty()) {
            return null;
        }
        ColorChoice choice = ColorChoice.of(text);
        if (choice.namesNoColour()) {
            Log.write("colour of " + o.id() + " names no colour, drawn in black: " + text);
        }
        return choice;
    }
}
