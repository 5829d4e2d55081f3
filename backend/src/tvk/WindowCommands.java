package tvk;

import static tvk.Dispatcher.Reply.ANSWERS;
import static tvk.Dispatcher.Reply.NONE;

/** Graphics windows: creation, drawing onto the paint layer, regions, sizes and closing. */
final class WindowCommands {
    /** The screen a headless back end reports, in pixels. */
    static final int SCREEN_WIDTH = 1920;
    static final int SCREEN_HEIGHT = 1080;

    private WindowCommands() {
    }

    static void register(Backend b) {
        Dispatcher d = b.dispatcher;
        Model m = b.model;
        d.on("GWindow.create(", "id number number id", ANSWERS, a -> {
            m.createWindow(a.id(0), a.number(1), a.number(2), a.id(3));
            b.out.result("ok");
        });
        d.on("GWindow.close(", "id", NONE, a -> {
            Window w = m.window(a.id(0));
            if (w != null) {
                m.closeWindow(w);
            }
        });
        d.on("GWindow.delete(", "id", NONE, a -> {
            Window w = m.windows.get(a.id(0));
            if (w != null) {
                m.closeWindow(w);
            }
        });
        d.on("GWindow.requestFocus(", "id", NONE, a -> m.window(a.id(0)));
        d.on("GWindow.repaint(", "id", NONE, a -> m.window(a.id(0)));
        d.on("GWindow.clear(", "id", NONE, a -> {
            Window w = m.window(a.id(0));
            if (w != null) {
                w.top.removeAll();
                w.clearLayer();
            }
        });
        d.on("GWindow.setVisible(", "id boolean", NONE, a -> {
            Window w = m.window(a.id(0));
            if (w != null) {
                w.visible = a.bool(1);
            }
        });
        d.on("GWindow.setTitle(", "id quoted", NONE, a -> {
            Window w = m.window(a.id(0));
            if (w != null) {
                w.title = a.text(1);
            }
        });
        d.on("GWindow.getCanvasWidth(", "id", ANSWERS, a -> {
            Window w = m.window(a.id(0));
            answerSize(b, w, w == null ? 0 : w.width, a.id(0));
        });
        d.on("GWindow.getCanvasHeight(", "id", ANSWERS, a -> {
            Window w = m.window(a.id(0));
            answerSize(b, w, w == null ? 0 : w.height, a.id(0));
        });
        d.on("GWindow.getScreenWidth(", "", ANSWERS, a -> b.out.result(Integer.toString(SCREEN_WIDTH)));
        d.on("GWindow.getScreenHeight(", "", ANSWERS, a -> b.out.result(Integer.toString(SCREEN_HEIGHT)));
        d.on("GWindow.setRegionAlignment(", "id raw raw", NONE, a -> m.window(a.id(0)));
        d.on("GWindow.addToRegion(", "id id raw", NONE, a -> {
            Window w = m.window(a.id(0));
            GObj o = m.object(a.id(1));
            if (w != null && o != null) {
                w.addToRegion(o, a.text(2));
            }
        });
        d.on("GWindow.removeFromRegion(", "id id raw", NONE, a -> {
            Window w = m.window(a.id(0));
            GObj o = m.object(a.id(1));
            if (w != null && o != null) {
                w.removeFromRegion(o, a.text(2));
            }
        });
        d.on("GWindow.draw(", "id id", NONE, a -> {
            Window w = m.window(a.id(0));
            GObj o = m.object(a.id(1));
            if (w != null && o != null) {
                w.draw(o);
            }
        });
        d.onBlocking("GWindow.exitGraphics(", "", NONE, a -> b.end());
    }

    private static void answerSize(Backend b, Window w, double size, String id) {
        if (w == null) {
            b.out.error("No such window: " + id);
        } else {
            b.out.result(Numbers.format(size));
        }
    }
}
