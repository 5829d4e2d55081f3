package tvk;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * Every peer the program created, by its id text. A create for an id that
 * exists replaces the old peer; a command naming an unknown id is ignored.
 */
final class Model {
    /** In order of creation, so that scripted input finds controls in a repeatable order. */
    final Map<String, GObj> objects = new LinkedHashMap<>();
    /** Open windows in order of creation. */
    final Map<String, Window> windows = new LinkedHashMap<>();
    private int windowsCreated;
    private final Pictures pictures;

    Model(Pictures pictures) {
        this.pictures = pictures;
    }

    /** Registers a new peer, retiring any old one of the same id first. */
    <T extends GObj> T put(T object) {
        GObj old = objects.get(object.id);
        if (old != null) {
            delete(old.id);
        }
        objects.put(object.id, object);
        return object;
    }

    GObj object(String id) {
        GObj o = objects.get(id);
        if (o == null) {
            Log.write("no object " + id);
        }
        return o;
    }

    /** The object if it is of the kind, else null (logged). */
    <T> T object(String id, Class<T> kind) {
        GObj o = object(id);
        if (o != null && !kind.isInstance(o)) {
            Log.write(id + " is not a " + kind.getSimpleName());
            return null;
        }
        return kind.cast(o);
    }

    /** Forgets the peer and takes it out of its compound, so it is no longer drawn. */
    void delete(String id) {
        GObj o = objects.remove(id);
        if (o == null) {
            return;
        }
        if (o.parent != null) {
            o.parent.children.removeIf(child -> child == o);
            o.parent = null;
        }
        for (Window w : windows.values()) {
            for (List<GObj> region : w.regions.values()) {
                region.removeIf(child -> child == o);
            }
        }
    }

    Window createWindow(String id, double width, double height, String topId) {
        Window old = windows.get(id);
        if (old != null) {
            closeWindow(old);
        }
        GObj top = objects.get(topId);
        Compound compound = top instanceof Compound ? (Compound) top : put(new Compound(topId));
        Window w = new Window(id, ++windowsCreated, width, height, compound);
        windows.put(id, w);
        return w;
    }

    Window window(String id) {
        Window w = windows.get(id);
        if (w == null) {
            Log.write("no window " + id);
        }
        return w;
    }

    /** Writes the window's picture and forgets it. */
    void closeWindow(Window w) {
        if (windows.remove(w.id) != null) {
            pictures.write(w);
        }
    }

    void closeAllWindows() {
        for (Window w : new ArrayList<>(windows.values())) {
            closeWindow(w);
        }
    }

    /** The window numbered n (from 1), if still open. */
    Window windowNumber(int n) {
        for (Window w : windows.values()) {
            if (w.number == n) {
                return w;
            }
        }
        return null;
    }

    Window newestWindow() {
        Window newest = null;
        for (Window w : windows.values()) {
            newest = w;
        }
        return newest;
    }
}
