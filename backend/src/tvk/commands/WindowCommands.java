package tvk.commands;

import static tvk.protocol.Command.Reply.ANSWERS;
import static tvk.protocol.Command.Reply.NONE;
import static tvk.protocol.Command.Runs.WAITING;

import java.util.List;
import tvk.model.GObject;
import tvk.model.GWindow;
import tvk.paint.PixelSize;
import tvk.protocol.Args;
import tvk.protocol.Command;
import tvk.protocol.Limits;
import tvk.protocol.Numbers;

/**
 * Graphics windows: creation, drawing onto the paint layer, regions, sizes and
 * closing. The program may still name a window it has closed: such commands
 * are ignored, and queries about it get an error line.
 */
final class WindowCommands {
    private WindowCommands() {
    }

    /** A command that changes the window the first argument names; a window closed or never made is left alone. */
    private abstract static class WindowChange extends Command<Context> {
        WindowChange(String text, String schema) {
            super(text, schema, NONE);
        }

        abstract void change(Context b, GWindow w, Args a);

        @Override
        public final void run(Context b, Args a) {
            GWindow w = b.model().window(a.id(0));
            if (w != null) {
                change(b, w, a);
            }
        }
    }

    /** A change of the window that names an object second. */
    private abstract static class ObjectInWindow extends WindowChange {
        ObjectInWindow(String text, String schema) {
            super(text, schema);
        }

        abstract void changeWith(GWindow w, GObject o, Args a);

        @Override
        final void change(Context b, GWindow w, Args a) {
            GObject o = b.model().object(a.id(1));
            if (o != null) {
                changeWith(w, o, a);
            }
        }
    }

    static final List<Command<Context>> COMMANDS = List.of(
            // A canvas larger than a side can be is refused rather than cut: the program
            // would report a size its window does not have.
            new Command<Context>("GWindow.create(", "id number number id", ANSWERS) {
                @Override
                public void run(Context b, Args a) {
                    double width = a.number(1);
                    double height = a.number(2);
                    if (width > Limits.MAX_WINDOW_SIDE || height > Limits.MAX_WINDOW_SIDE) {
                        b.out().result("A window may be at most " + Limits.MAX_WINDOW_SIDE + " pixels a side, not "
                                + Numbers.format(width) + " by " + Numbers.format(height));
                        return;
                    }
                    b.model().createWindow(a.id(0), width, height, a.id(3));
                    b.out().result("ok");
                }
            },
            new WindowChange("GWindow.close(", "id") {
                @Override
                void change(Context b, GWindow w, Args a) {
                    b.model().closeWindow(w);
                }
            },
            // The program deletes every window it closes: a window already gone is no news.
            new Command<Context>("GWindow.delete(", "id", NONE) {
                @Override
                public void run(Context b, Args a) {
                    GWindow w = b.model().openWindow(a.id(0));
                    if (w != null) {
                        b.model().closeWindow(w);
                    }
                }
            },
            // Title, visibility and focus matter only to a window on the display. Every command
            // marks the windows for the next repaint, so a repaint request needs nothing more
            // (the lookup still logs an unknown id).
            new WindowChange("GWindow.requestFocus(", "id") {
                @Override
                void change(Context b, GWindow w, Args a) {
                    b.screen().requestFocus(w);
                }
            },
            new WindowChange("GWindow.repaint(", "id") {
                @Override
                void change(Context b, GWindow w, Args a) {
                }
            },
            new WindowChange("GWindow.clear(", "id") {
                @Override
                void change(Context b, GWindow w, Args a) {
                    w.clear();
                }
            },
            new WindowChange("GWindow.setVisible(", "id boolean") {
                @Override
                void change(Context b, GWindow w, Args a) {
                    b.screen().setVisible(w, a.bool(1));
                }
            },
            new WindowChange("GWindow.setTitle(", "id quoted") {
                @Override
                void change(Context b, GWindow w, Args a) {
                    b.screen().setTitle(w, a.text(1));
                }
            },
            new CanvasSize("GWindow.getCanvasWidth(", true),
            new CanvasSize("GWindow.getCanvasHeight(", false),
            new Command<Context>("GWindow.getScreenWidth(", "", ANSWERS) {
                @Override
                public void run(Context b, Args a) {
                    b.out().result(Integer.toString(b.screen().screenSize().width()));
                }
            },
            new Command<Context>("GWindow.getScreenHeight(", "", ANSWERS) {
                @Override
                public void run(Context b, Args a) {
                    b.out().result(Integer.toString(b.screen().screenSize().height()));
                }
            },
            // Region and alignment names the regions do not know are logged and change nothing.
            new WindowChange("GWindow.setRegionAlignment(", "id raw raw") {
                @Override
                void change(Context b, GWindow w, Args a) {
                    w.regions().align(a.text(1), a.text(2));
                }
            },
            new ObjectInWindow("GWindow.addToRegion(", "id id raw") {
                @Override
                void changeWith(GWindow w, GObject o, Args a) {
                    w.regions().add(a.text(2), o);
                }
            },
            new ObjectInWindow("GWindow.removeFromRegion(", "id id raw") {
                @Override
                void changeWith(GWindow w, GObject o, Args a) {
                    w.regions().remove(a.text(2), o);
                }
            },
            new ObjectInWindow("GWindow.draw(", "id id") {
                @Override
                void changeWith(GWindow w, GObject o, Args a) {
                    w.draw(o);
                }
            },
            new Command<Context>("GWindow.exitGraphics(", "", NONE, WAITING) {
                @Override
                public void run(Context b, Args a) {
                    b.end();
                }
            });

    /** The canvas's width (or height): as the user has sized it on the display, else as asked. */
    private static final class CanvasSize extends Command<Context> {
        private final boolean width;

        CanvasSize(String text, boolean width) {
            super(text, "id", ANSWERS);
            this.width = width;
        }

        @Override
        public void run(Context b, Args a) {
            GWindow w = b.model().window(a.id(0));
            if (w == null) {
                b.out().error("No such window: " + a.id(0));
                return;
            }
            PixelSize shown = b.screen().canvasSize(w);
            if (shown != null) {
                b.out().result(Numbers.format(width ? shown.width() : shown.height()));
            } else {
                b.out().result(Numbers.format(width ? w.width() : w.height()));
            }
        }
    }
}
