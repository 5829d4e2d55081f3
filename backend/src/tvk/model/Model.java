package tvk.model;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import tvk.protocol.EventLine;
import tvk.protocol.EventType;
import tvk.system.Log;

/**
 * Every peer the program created, by its id text. A create for an id that
 * exists replaces the old peer; a command naming an unknown id is ignored.
 */
public final class Model {
    /** In order of creation, so that scripted input finds controls in a repeatable order. */
    private final Map<String, GObject> objects = new LinkedHashMap<>();
    /** Open windows in order of creation. */
    private final Map<String, GWindow> windows = new LinkedHashMap<>();
    /** The file of each sound whose file could be read, by the sound's id. */
    private final Map<String, String> sounds = new HashMap<>();
    private int windowsCreated;
    private final List<WindowWatcher> watchers;

    /** The watchers are told of each window in their order. */
    public Model(List<WindowWatcher> watchers) {
        this.watchers = List.copyOf(watchers);
    }

    /** Registers a new peer, retiring any old one of the same id first. */
    public <T extends GObject> T put(T object) {
        GObject old = objects.get(object.id());
        if (old != null) {
            delete(old.id());
        }
        objects.put(object.id(), object);
        return object;
    }

    public GObject object(String id) {
        GObject o = objects.get(id);
        if (o == null) {
            Log.write("no object " + id);
        }
        return o;
    }

    /** The object if it is of the kind, else null (logged). */
    public <T extends GObject> T object(String id, Class<T> kind) {
        GObject o = object(id);
        if (o != null && !kind.isInstance(o)) {
            Log.write(id + " is not a " + kind.getSimpleName());
            return null;
        }
        return kind.cast(o);
    }

    /** Whether the object is one the program has created and not deleted since. */
    public boolean holds(GObject object) {
        return object != null && objects.get(object.id()) == object;
    }

    /** The control created first among those that the text names (see GInteractor.isNamed); null when none. */
    public GInteractor controlNamed(String text) {
        for (GObject o : objects.values()) {
            if (o instanceof GInteractor control && control.isNamed(text)) {
                return control;
            }
        }
        return null;
    }

    /** Forgets the peer and takes it out of every compound and the windows' regions, so it is no longer drawn. */
    public void delete(String id) {
        GObject o = objects.remove(id);
        if (o == null) {
            return;
        }
        for (GWindow w : windows.values()) {
            w.regions().remove(o);
        }
        o.removeFromEveryCompound();
    }

    public GWindow createWindow(String id, double width, double height, String topId) {
        GWindow old = windows.get(id);
        if (old != null) {
            closeWindow(old);
        }
        GCompound top = objects.get(topId) instanceof GCompound c ? c : put(new GCompound(topId));
        GWindow w = new GWindow(id, ++windowsCreated, width, height, top);
        windows.put(id, w);
        for (WindowWatcher watcher : watchers) {
            watcher.opened(w);
        }
        return w;
    }

    /** The open window of the id; null (logged) when there is none. */
    public GWindow window(String id) {
        GWindow w = windows.get(id);
        if (w == null) {
            Log.write("no window " + id);
        }
        return w;
    }

    /** The open window of the id; null, and nothing logged, when there is none. */
    public GWindow openWindow(String id) {
        return windows.get(id);
    }

    public boolean isOpen(GWindow w) {
        return windows.get(w.id()) == w;
    }

    public boolean hasOpenWindows() {
        return !windows.isEmpty();
    }

    /** The open windows in order of creation, as a list of their own. */
    public List<GWindow> openWindows() {
        return new ArrayList<>(windows.values());
    }

    /** Forgets the window; its watchers keep its picture and take it off the screen. */
    public void closeWindow(GWindow w) {
        if (windows.remove(w.id()) != null) {
            for (WindowWatcher watcher : watchers) {
                watcher.closed(w);
            }
        }
    }

    /**
     * The user closed the window (on the display, or by the script): the program
     * is told the window closed and, when it was the last, that the last one closed.
     */
    public void closeByUser(GWindow w, EventQueue events) {
        events.add(EventLine.window(EventType.WINDOW_CLOSED, w.id()));
        closeWindow(w);
        if (windows.isEmpty()) {
            events.add(EventLine.notice(EventLine.Notice.LAST_WINDOW_CLOSED));
        }
    }

    public void closeAllWindows() {
        for (GWindow w : openWindows()) {
            closeWindow(w);
        }
    }

    /** The window numbered n (from 1), if still open. */
    public GWindow windowNumber(int n) {
        for (GWindow w : windows.values()) {
            if (w.number() == n) {
                return w;
            }
        }
        return null;
    }

    public GWindow newestWindow() {
        GWindow newest = null;
        for (GWindow w : windows.values()) {
            newest = w;
        }
        return newest;
    }

    /** A sound whose file could be read, by its id; a sound made again takes the new file. */
    public void addSound(String id, String file) {
        sounds.put(id, file);
    }

    /** The file of the sound; null when there is no such sound. */
    public String soundFile(String id) {
        return sounds.get(id);
    }

    public void deleteSound(String id) {
        sounds.remove(id);
    }
}
