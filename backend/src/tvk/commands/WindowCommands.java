package tvk.commands;

import static tvk.protocol.Command.Reply.ANSWERS;
import static tvk.protocol.Command.Reply.NONE;

import java.util.List;
import tvk.model.GObject;
import tvk.model.GWindow;
import tvk.paint.PixelSize;
import tvk.protocol.Args;
import tvk.protocol.Command;
import tvk.protocol.Numbers;

/**
 * Graphics windows: creation, drawing onto the paint layer, regions, sizes and
 * closing. The program may still name a window it has closed: such commands
 * are ignored, and queries about it get an error line.
 */
final class WindowCommands {
    private WindowCommands() {
    }

    private interface WindowChange {
        void run(Context b, GWindow w, Args a);
    }

    private interface ObjectInWindow {
        void run(GWindow w, GObject o, Args a);
    }

    /** Leaves the window as it is; the lookup before it still logs an unknown id. */
    private static final WindowChange NOTHING = (b, w, a) -> { };

    static final List<Command<Context>> COMMANDS = List.of(
            new Command<>("GWindow.create(", "id number number id", ANSWERS, (b, a) -> {
                b.model().createWindow(a.id(0), a.number(1), a.number(2), a.id(3));
                b.out().result("ok");
            }),
            new Command<>("GWindow.close(", "id", NONE, change((b, w, a) -> b.model().closeWindow(w))),
            // The program deletes every window it closes: a window already gone is no news.
            new Command<>("GWindow.delete(", "id", NONE, (b, a) -> {
                GWindow w = b.model().openWindow(a.id(0));
                if (w != null) {
                    b.model().closeWindow(w);
                }
            }),
            // Title, visibility and focus matter only to a window on the display. Every command
            // marks the windows for the next repaint, so a repaint request needs nothing more.
            new Command<>("GWindow.requestFocus(", "id", NONE, change((b, w, a) -> b.screen().requestFocus(w))),
            new Command<>("GWindow.repaint(", "id", NONE, change(NOTHING)),
            new Command<>("GWindow.clear(", "id", NONE, change((b, w, a) -> w.clear())),
            new Command<>("GWindow.setVisible(", "id boolean", NONE, change((b, w, a) -> b.screen().setVisible(w, a.bool(1)))),
            new Command<>("GWindow.setTitle(", "id quoted", NONE, change((b, w, a) -> b.screen().setTitle(w, a.text(1)))),
            new Command<>("GWindow.getCanvasWidth(", "id", ANSWERS, canvas(true)),
            new Command<>("GWindow.getCanvasHeight(", "id", ANSWERS, canvas(false)),
            new Command<>("GWindow.getScreenWidth(", "", ANSWERS,
                    (b, a) -> b.out().result(Integer.toString(b.screen().screenSize().width()))),
            new Command<>("GWindow.getScreenHeight(", "", ANSWERS,
                    (b, a) -> b.out().result(Integer.toString(b.screen().screenSize().height()))),
            // Region and alignment names the regions do not know are logged and change nothing.
            new Command<>("GWindow.setRegionAlignment(", "id raw raw", NONE,
                    change((b, w, a) -> w.regions().align(a.text(1), a.text(2)))),
            new Command<>("GWindow.addToRegion(", "id id raw", NONE, withObject((w, o, a) -> w.regions().add(a.text(2), o))),
            new Command<>("GWindow.removeFromRegion(", "id id raw", NONE,
                    withObject((w, o, a) -> w.regions().remove(a.text(2), o))),
            new Command<>("GWindow.draw(", "id id", NONE, withObject((w, o, a) -> w.draw(o))),
            Command.waiting("GWindow.exitGraphics(", "", NONE, (b, a) -> b.end()));

    private static Command.Handler<Context> change(WindowChange change) {
        return (b, a) -> {
            GWindow w = b.model().window(a.id(0));
            if (w != null) {
                change.run(b, w, a);
            }
        };
    }

    /** A change that names an object second. */
    private static Command.Handler<Context> withObject(ObjectInWindow change) {
        return change((b, w, a) -> {
            GObject o = b.model().object(a.id(1));
            if (o != null) {
                change.run(w, o, a);
            }
        });
    }

    /** The canvas's width (or height): as the user has sized it on the display, else as asked. */
    private static Command.Handler<Context> canvas(boolean width) {
        return (b, a) -> {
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
        };
    }
}
