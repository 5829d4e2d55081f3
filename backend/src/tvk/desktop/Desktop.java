package tvk.desktop;

import java.awt.Component;
import java.awt.Dimension;
import java.awt.GraphicsEnvironment;
import java.awt.HeadlessException;
import java.awt.Point;
import java.awt.Rectangle;
import java.awt.Toolkit;
import java.awt.event.ActionEvent;
import java.awt.event.ActionListener;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicBoolean;
import javax.swing.JFrame;
import javax.swing.Timer;
import tvk.model.EventQueue;
import tvk.model.GWindow;
import tvk.model.Model;
import tvk.paint.PixelSize;
import tvk.protocol.WireText;
import tvk.system.Settings;
import tvk.view.Screen;

/**
 * Real windows on the display: each graphics window is a DesktopWindow, and
 * what the user does in it reaches the event queue. Swing is used only on its
 * own thread: calls from the command thread (made under the model lock) hand
 * their work over and never wait for it, as the painting thread itself takes
 * the model lock.
 *
 * Painting is coalesced: commands only mark the windows as changed, and a
 * clock on the Swing thread repaints them at most once per screen refresh.
 */
public final class Desktop implements Screen {
    /** Milliseconds between two looks at whether the windows changed: about one screen refresh. */
    static final int REFRESH_MILLIS = 16;

    private final String programName;
    private final Map<GWindow, DesktopWindow> windows = new ConcurrentHashMap<>();
    private final AtomicBoolean changed = new AtomicBoolean();
    private Model model;
    private EventQueue events;
    /** The console when it is a window of its own, which the graphics windows keep clear of; else null. */
    private volatile ConsoleWindow console;
    /** The graphics window made visible last; Swing thread only. */
    private DesktopWindow newestShown;
    /** Made on the Swing thread with the first window; runs while the back end lives. */
    private Timer refresh;

    /** Starts the window toolkit, which the first window or the console window will need. */
    public Desktop(String programName) {
        this.programName = programName;
        SwingStart.begin();
    }

    /**
     * Null when windows can open on the display that the settings name; else why
     * not. The program's launcher has asked the display itself before this
     * process started, and says why not when it does not take windows; a back
     * end started by hand trusts DISPLAY.
     */
    public static String whyNot(Settings settings) {
        String xawt = System.getProperty("java.home") + "/lib/libawt_xawt.so";
        if (System.getProperty("os.name", "").startsWith("Linux") && !Files.exists(Paths.get(xawt))) {
            return "this Java cannot open windows (install the full JDK, Debian's default-jdk)";
        }
        return settings.displayUnusable;
    }

    /** Where the user's input goes and which lock painting takes; called before any window opens. */
    public void attach(Model model, EventQueue events) {
        this.model = model;
        this.events = events;
    }

    /** The console window, once it is open. */
    public void keepClearOf(ConsoleWindow console) {
        this.console = console;
    }

    /**
     * On the Swing thread, before the frame first shows: each graphics window
     * is placed clear of the console window, in a cascade with the others
     * (see Placement). Without a console window they go where the platform
     * puts them.
     */
    void place(JFrame frame) {
        ConsoleWindow shown = console;
        if (shown == null || !shown.isOpen()) {
            return;
        }
        List<Point> others = new ArrayList<>();
        for (DesktopWindow w : windows.values()) {
            JFrame other = w.frame();
            if (other != null && other != frame && other.isDisplayable()) {
                others.add(other.getLocation());
            }
        }
        Rectangle screen = GraphicsEnvironment.getLocalGraphicsEnvironment().getMaximumWindowBounds();
        Placement p = Placement.of(screen, shown.bounds(), frame.getSize(), !shown.placedByProgram(), others);
        shown.moveTo(p.console());
        frame.setLocation(p.window().getLocation());
    }

    boolean hasConsoleWindow() {
        return console != null;
    }

    /**
     * The program waits for events: unless a graphics window has the keyboard
     * already, or a console read waits for it, it goes to the newest graphics
     * window that has not had it yet.
     */
    @Override
    public void waitsForEvents() {
        ConsoleWindow shown = console;
        if (shown == null) {
            return;
        }
        SwingStart.later(new Runnable() {
            @Override
            public void run() {
                offerKeyboardToNewest(shown);
            }
        });
    }

    /** On the Swing thread: see waitsForEvents(). */
    private void offerKeyboardToNewest(ConsoleWindow shown) {
        DesktopWindow newest = newestShown;
        if (newest == null || !windows.containsValue(newest) || !shown.isOpen() || shown.waitsForLine()) {
            return;
        }
        for (DesktopWindow w : windows.values()) {
            if (w.hasKeyboard()) {
                return;
            }
        }
        newest.offerKeyboard(shown);
    }

    Model model() {
        return model;
    }

    EventQueue events() {
        return events;
    }

    String programName() {
        return programName;
    }

    /**
     * The frame of the window that the id names, for a dialog over it; null for
     * an empty or unknown id. Called on the command thread.
     */
    public Component frameOf(String windowId) {
        GWindow w;
        synchronized (model) {
            w = model.openWindow(windowId);
        }
        DesktopWindow shown = w == null ? null : windows.get(w);
        return shown == null ? null : shown.frame();
    }

    @Override
    public void opened(GWindow w) {
        DesktopWindow shown = new DesktopWindow(this, w);
        windows.put(w, shown);
        SwingStart.later(new Runnable() {
            @Override
            public void run() {
                startRefresh();
                shown.build();
            }
        });
    }

    @Override
    public void closed(GWindow w) {
        DesktopWindow shown = windows.remove(w);
        if (shown != null) {
            SwingStart.later(new Runnable() {
                @Override
                public void run() {
                    shown.dispose();
                }
            });
        }
    }

    @Override
    public void setVisible(GWindow w, boolean visible) {
        onShown(w, new WindowWork() {
            @Override
            public void run(DesktopWindow shown) {
                shown.setVisible(visible);
                if (visible) {
                    newestShown = shown;
                }
            }
        });
    }

    /** The title is the program's bytes; the window shows what they spell. */
    @Override
    public void setTitle(GWindow w, String title) {
        String text = WireText.decode(title);
        onShown(w, new WindowWork() {
            @Override
            public void run(DesktopWindow shown) {
                shown.setTitle(text);
            }
        });
    }

    @Override
    public void requestFocus(GWindow w) {
        onShown(w, new WindowWork() {
            @Override
            public void run(DesktopWindow shown) {
                shown.requestFocus();
            }
        });
    }

    @Override
    public void changed() {
        changed.lazySet(true);
    }

    @Override
    public PixelSize canvasSize(GWindow w) {
        DesktopWindow shown = windows.get(w);
        return shown == null ? null : shown.canvasSize();
    }

    @Override
    public PixelSize screenSize() {
        try {
            Dimension d = Toolkit.getDefaultToolkit().getScreenSize();
            return new PixelSize(d.width, d.height);
        } catch (HeadlessException | java.awt.AWTError e) {
            return NO_DISPLAY;
        }
    }

    @Override
    public String whyNoUserInput(Model model) {
        return model.hasOpenWindows() ? null : "no window is open";
    }

    private interface WindowWork {
        void run(DesktopWindow shown);
    }

    /** Runs the work on the Swing thread, after the window's own building, which was handed over first. */
    private void onShown(GWindow w, WindowWork work) {
        DesktopWindow shown = windows.get(w);
        if (shown != null) {
            SwingStart.later(new Runnable() {
                @Override
                public void run() {
                    work.run(shown);
                }
            });
        }
    }

    private void startRefresh() {
        if (refresh != null) {
            return;
        }
        refresh = new Timer(REFRESH_MILLIS, new ActionListener() {
            @Override
            public void actionPerformed(ActionEvent e) {
                repaintChanged();
            }
        });
        refresh.start();
    }

    /** On the Swing thread, at each tick of the refresh clock. */
    private void repaintChanged() {
        if (changed.getAndSet(false)) {
            for (DesktopWindow shown : windows.values()) {
                shown.repaint();
            }
        }
    }
}
