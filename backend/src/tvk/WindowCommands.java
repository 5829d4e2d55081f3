package tvk;

import static tvk.Dispatcher.Reply.ANSWERS;
import static tvk.Dispatcher.Reply.NONE;

/** Graphics windows: creation, drawing onto the paint layer, regions, sizes and closing. */
final class WindowCommands extends Dispatcher.Family {
    /** The screen a headless back end reports, in pixels. */
    static final int SCREEN_WIDTH = 1920;
    static final int SCREEN_HEIGHT = 1080;

    private static final int CREATE = 0;
    private static final int CLOSE = 1;
    private static final int DELETE = 2;
    private static final int REQUEST_FOCUS = 3;
    private static final int REPAINT = 4;
    private static final int CLEAR = 5;
    private static final int SET_VISIBLE = 6;
    private static final int SET_TITLE = 7;
    private static final int CANVAS_WIDTH = 8;
    private static final int CANVAS_HEIGHT = 9;
    private static final int SCREEN_WIDTH_QUERY = 10;
    private static final int SCREEN_HEIGHT_QUERY = 11;
    private static final int REGION_ALIGNMENT = 12;
    private static final int ADD_TO_REGION = 13;
    private static final int REMOVE_FROM_REGION = 14;
    private static final int DRAW = 15;
    private static final int EXIT = 16;

    WindowCommands(Backend b) {
        super(b);
        on("GWindow.create(", "id number number id", ANSWERS, CREATE);
        on("GWindow.close(", "id", NONE, CLOSE);
        on("GWindow.delete(", "id", NONE, DELETE);
        on("GWindow.requestFocus(", "id", NONE, REQUEST_FOCUS);
        on("GWindow.repaint(", "id", NONE, REPAINT);
        on("GWindow.clear(", "id", NONE, CLEAR);
        on("GWindow.setVisible(", "id boolean", NONE, SET_VISIBLE);
        on("GWindow.setTitle(", "id quoted", NONE, SET_TITLE);
        on("GWindow.getCanvasWidth(", "id", ANSWERS, CANVAS_WIDTH);
        on("GWindow.getCanvasHeight(", "id", ANSWERS, CANVAS_HEIGHT);
        on("GWindow.getScreenWidth(", "", ANSWERS, SCREEN_WIDTH_QUERY);
        on("GWindow.getScreenHeight(", "", ANSWERS, SCREEN_HEIGHT_QUERY);
        on("GWindow.setRegionAlignment(", "id raw raw", NONE, REGION_ALIGNMENT);
        on("GWindow.addToRegion(", "id id raw", NONE, ADD_TO_REGION);
        on("GWindow.removeFromRegion(", "id id raw", NONE, REMOVE_FROM_REGION);
        on("GWindow.draw(", "id id", NONE, DRAW);
        onBlocking("GWindow.exitGraphics(", "", NONE, EXIT);
    }

    @Override
    void run(int command, Args a) {
        Model m = b.model;
        if (command == CREATE) {
            m.createWindow(a.id(0), a.number(1), a.number(2), a.id(3));
            b.out.result("ok");
            return;
        }
        if (command == SCREEN_WIDTH_QUERY || command == SCREEN_HEIGHT_QUERY) {
            b.out.result(Integer.toString(command == SCREEN_WIDTH_QUERY ? SCREEN_WIDTH : SCREEN_HEIGHT));
            return;
        }
        if (command == EXIT) {
            b.end();
            return;
        }
        // The program may still name a window it has closed; such commands are ignored.
        Window w = command == DELETE ? m.windows.get(a.id(0)) : m.window(a.id(0));
        if (w == null) {
            if (command == CANVAS_WIDTH || command == CANVAS_HEIGHT) {
                b.out.error("No such window: " + a.id(0));
            }
            return;
        }
        switch (command) {
            case CLOSE:
            case DELETE:
                m.closeWindow(w);
                break;
            case CLEAR:
                w.top.removeAll();
                w.clearLayer();
                break;
            case SET_VISIBLE:
                w.visible = a.bool(1);
                break;
            case SET_TITLE:
                w.title = a.text(1);
                break;
            case CANVAS_WIDTH:
                b.out.result(Numbers.format(w.width));
                break;
            case CANVAS_HEIGHT:
                b.out.result(Numbers.format(w.height));
                break;
            case ADD_TO_REGION:
            case REMOVE_FROM_REGION:
            case DRAW:
                GObj o = m.object(a.id(1));
                if (o == null) {
                    break;
                }
                if (command == DRAW) {
                    w.draw(o);
                } else if (command == ADD_TO_REGION) {
                    w.addToRegion(o, a.text(2));
                } else {
                    w.removeFromRegion(o, a.text(2));
                }
                break;
            default:
                // focus, repaint and region alignment change nothing without a display
                break;
        }
    }
}
