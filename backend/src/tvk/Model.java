package tvk;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.Map;

/**
 * Every peer the program created, by its id text. A create for an id that
 * exists replaces the old peer; a command naming an unknown id is ignored.
 */
final class Model {
    /** In order of creation, so that scripted input finds controls in a repeatable order. */
    final Map<String, GObject> objects = new LinkedHashMap<>();
    /** Open windows in order of creation. */
    final Map<String, GWindow> windows = new LinkedHashMap<>();
    /** The file of each sound whose file could be read, by the sound's id. */
    final Map<String, String> sounds = new HashMap<>();
    private int windowsCreated;
    private final Pictures pictures;
    private final Screen screen;

    Model(Pictures pictures, Screen screen) {
        this.pictures = pictures;
        this.screen = screen;
    }

    /** Registers a new peer, retiring any old one of the same id first. */
    <T extends GObject> T put(T object) {
        GObject old = objects.get(object.id);
        if (old != null) {
            delete(old.id);
        }
        objects.put(object.id, object);
        return object;
    }

    GObject object(String id) {
        GObject o = objects.get(id);
        if (o == null) {
            Log.write("no object " + id);
        }
        return o;
    }

    /** The object if it is of the kind, else null (logged). */
    <T extends GObject> T object(String id, Class<T> kind) {
        GObject o = object(id);
        if (o != null && !kind.isInstance(o)) {
            Log.write(id + " is not a " + kind.getSimpleName());
            return null;
        }
        return kind.cast(o);
    }

    /** Forgets the peer and takes it out of its compound and the windows' regions, so it is no longer drawn. */
    void delete(String id) {
        GObject o = objects.remove(id);
        if (o == null) {
            return;
        }
        for (GWindow w : windows.values()) {
            w.regions.remove(o);
        }
        if (o.parent != null) {
            o.parent.removeEvery(o);
            o.parent = null;
        }
    }

    GWindow createWindow(String id, double width, double height, String topId) {
        GWindow old = windows.get(id);
        if (old != null) {
            closeWindow(old);
        }
        GCompound top = objects.get(topId) instanceof GCompound c ? c : put(new GCompound(topId));
        GWindow w = new GWindow(id, ++windowsCreated, width, height, top);
        windows.put(id, w);
        screen.opened(w);
        return w;
    }

    GWindow window(String id) {
        GWindow w = windows.get(id);
        if (w == null) {
            Log.write("no window " + id);
        }
        return w;
    }

    /** Writes the window's picture and forgets it. */
    void closeWindow(GWindow w) {
        if (windows.remove(w.id) != null) {
            pictures.write(w);
            screen.closed(w);
        }
    }

    /**
     * The user closed the window (on the display, or by the script): the program
     * is told the window closed and, when it was the last, that the last one closed.
     */
    void closeByUser(GWindow w, EventQueue events) {
        events.add(EventLine.window(EventType.WINDOW_CLOSED, w.id));
        closeWindow(w);
        if (windows.isEmpty()) {
            events.add(EventLine.notice(EventLine.Notice.LAST_WINDOW_CLOSED));
        }
    }

    void closeAllWindows() {
        for (GWindow w : new ArrayList<>(windows.values())) {
            closeWindow(w);
        }
    }

    /** The window numbered n (from 1), if still open. */
    GWindow windowNumber(int n) {
        for (GWindow w : windows.values()) {
            if (w.number == n) {
                return w;
            }
        }
        return null;
    }

    GWindow newestWindow() {
        GWindow newest = null;
        for (GWindow w : windows.values()) {
            newest = w;
        }
        return newest;
    }
}
