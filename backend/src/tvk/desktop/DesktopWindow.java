package tvk.desktop;

import java.awt.Color;
import java.awt.Dimension;
import java.awt.Graphics;
import java.awt.Point;
import java.awt.event.ActionEvent;
import java.awt.event.ActionListener;
import java.awt.event.ComponentAdapter;
import java.awt.event.ComponentEvent;
import java.awt.event.KeyEvent;
import java.awt.event.KeyListener;
import java.awt.event.MouseEvent;
import java.awt.event.MouseListener;
import java.awt.event.MouseMotionListener;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.awt.geom.AffineTransform;
import java.awt.geom.NoninvertibleTransformException;
import java.awt.geom.Point2D;
import java.util.ArrayDeque;
import javax.swing.JComponent;
import javax.swing.JFrame;
import javax.swing.Timer;
import javax.swing.WindowConstants;
import tvk.model.GChooser;
import tvk.model.GInteractor;
import tvk.model.GObject;
import tvk.model.GWindow;
import tvk.model.Model;
import tvk.paint.Canvas;
import tvk.paint.PixelSize;
import tvk.protocol.EventLine;
import tvk.protocol.EventType;
import tvk.render.Renderer;
import tvk.render.WindowLayout;

/**
 * One graphics window on the display: a top-level frame whose content is the
 * canvas, painted from the window's picture as the Renderer makes it, so the
 * screen shows exactly the pixels of the saved picture. The user's mouse, key
 * and window actions become the events of the link, in canvas coordinates.
 * Everything but canvasSize runs on the Swing thread.
 */
final class DesktopWindow {
    /** How often, and how far apart, a window asks for the keyboard it is given (see askForKeyboard). */
    private static final int KEYBOARD_TRIES = 10;
    private static final int KEYBOARD_RETRY_MILLIS = 100;

    private final Desktop desktop;
    private final GWindow window;
    private final String id;
    private JFrame frame;
    private View view;
    /** The content's size as shown, read by size queries from the command thread. */
    private volatile int shownWidth;
    private volatile int shownHeight;
    private volatile boolean resizedByUser;
    /**
     * The content sizes this window asked of the window manager, oldest first:
     * the display applies them later, perhaps after a newer one was asked, so a
     * resize to one of them is not the user's.
     */
    private final ArrayDeque<Dimension> asked = new ArrayDeque<>();
    /** What the regions add around the canvas, as last laid out. */
    private volatile int regionsWidth;
    private volatile int regionsHeight;
    /** The control the mouse was pressed on, which has the mouse until it is let go; Swing thread only. */
    private GInteractor grabbed;
    /** The control the user last clicked that takes typing, until a click elsewhere; Swing thread only. */
    private GInteractor typingInto;
    /** Whether the window has been given the keyboard from the console window once already. */
    private boolean keyboardOffered;
    /** Whether the window has had the keyboard since it was built; Swing thread only. */
    private boolean hadKeyboard;
    /** From a press made while a chooser's list was open until that press ends: the list takes the mouse. */
    private boolean listHasMouse;
    /** From Escape closing a chooser's list until the key is let go: the key is the list's. */
    private boolean listHasEscape;
    /** A copy of the paint layer, taken under the model lock and shown after it is let go. */
    private Canvas copy;

    DesktopWindow(Desktop desktop, GWindow window) {
        this.desktop = desktop;
        this.window = window;
        this.id = window.id();
        shownWidth = window.layer().width();
        shownHeight = window.layer().height();
    }

    /** Null until the user resizes the window: until then the size is the one asked. */
    PixelSize canvasSize() {
        return resizedByUser ? new PixelSize(shownWidth - regionsWidth, shownHeight - regionsHeight) : null;
    }

    /** The top-level frame once built (on the Swing thread); null before. */
    JFrame frame() {
        return frame;
    }

    void build() {
        frame = new JFrame(desktop.programName());
        frame.setDefaultCloseOperation(WindowConstants.DO_NOTHING_ON_CLOSE);
        view = new View();
        asked.addLast(new Dimension(window.layer().width(), window.layer().height()));
        view.setPreferredSize(asked.peekLast());
        view.setFocusable(true);
        view.addMouseListener(view);
        view.addMouseMotionListener(view);
        view.addKeyListener(view);
        view.addComponentListener(new ComponentAdapter() {
            @Override
            public void componentResized(ComponentEvent e) {
                resized();
            }
        });
        frame.addWindowListener(new WindowAdapter() {
            @Override
            public void windowClosing(WindowEvent e) {
                userClosed();
            }
        });
        frame.addWindowFocusListener(new WindowAdapter() {
            @Override
            public void windowGainedFocus(WindowEvent e) {
                hadKeyboard = true;
            }
        });
        // Beside a console window the keyboard stays where it is when the
        // window shows: with the console when the program goes on to read a
        // line there, and given to the window when it waits for events.
        frame.setAutoRequestFocus(!desktop.hasConsoleWindow());
        frame.add(view);
        frame.pack();
        desktop.place(frame);
    }

    void setVisible(boolean visible) {
        frame.setVisible(visible);
        if (visible) {
            view.requestFocusInWindow();
        }
    }

    /**
     * The keyboard moves from the console window to this one, the first time
     * the program waits for events while it is shown; never again, so the
     * user can take it back to the console.
     */
    void offerKeyboard(ConsoleWindow console) {
        if (keyboardOffered || !frame.isVisible()) {
            return;
        }
        keyboardOffered = true;
        frame.setAutoRequestFocus(true);
        askForKeyboard(console, KEYBOARD_TRIES);
    }

    /**
     * A window that has only just shown may not be on the screen yet when
     * it asks, and the request is lost: it asks again a little later, a few
     * times, until it has had the keyboard (the user may take it away at
     * once) or a console read has come to want it.
     */
    private void askForKeyboard(ConsoleWindow console, int tries) {
        frame.toFront();
        view.requestFocus();
        Timer again = new Timer(KEYBOARD_RETRY_MILLIS, new ActionListener() {
            @Override
            public void actionPerformed(ActionEvent e) {
                if (tries > 1 && frame.isDisplayable() && !hadKeyboard && !console.waitsForLine()) {
                    askForKeyboard(console, tries - 1);
                }
            }
        });
        again.setRepeats(false);
        again.start();
    }

    /** Whether the window has the keyboard now. */
    boolean hasKeyboard() {
        return frame != null && frame.isActive();
    }

    void setTitle(String title) {
        frame.setTitle(title);
    }

    void requestFocus() {
        frame.toFront();
        view.requestFocusInWindow();
    }

    /**
     * Shows the content as it is now. Until the user sizes the window, it grows
     * or shrinks to hold what the program placed in its regions, as its picture does.
     */
    void repaint() {
        if (!resizedByUser) {
            fitContent();
        }
        view.repaint();
    }

    private void fitContent() {
        int width;
        int height;
        synchronized (desktop.model()) {
            WindowLayout layout = window.regions().showNothing() ? null : WindowLayout.of(window);
            width = layout == null ? window.layer().width() : layout.width;
            height = layout == null ? window.layer().height() : layout.height;
        }
        if (width != shownWidth || height != shownHeight) {
            // Set first, so that the layout this causes is not taken for the user's resizing.
            shownWidth = width;
            shownHeight = height;
            regionsWidth = width - window.layer().width();
            regionsHeight = height - window.layer().height();
            asked.addLast(new Dimension(width, height));
            view.setPreferredSize(new Dimension(width, height));
            frame.pack();
        }
    }

    void dispose() {
        frame.dispose();
    }

    /** The window closed by the user: the program hears it as the back end's scripted close would say it. */
    private void userClosed() {
        Model model = desktop.model();
        synchronized (model) {
            if (model.isOpen(window)) {
                model.closeByUser(window, desktop.events());
            }
        }
    }

    /** A size other than the one last shown is news to the program; the first layout is not. */
    private void resized() {
        int width = view.getWidth();
        int height = view.getHeight();
        Dimension now = new Dimension(width, height);
        if (asked.contains(now)) {
            while (!asked.peekFirst().equals(now)) {
                asked.removeFirst();
            }
            return;
        }
        if (width != shownWidth || height != shownHeight) {
            shownWidth = width;
            shownHeight = height;
            resizedByUser = true;
            desktop.events().add(EventLine.window(EventType.WINDOW_RESIZED, id));
            view.repaint();
        }
    }

    /** Where the canvas lies in the window's content: beside its regions when something shows in them. */
    private Point canvasOrigin() {
        if (window.regions().showNothing()) {
            return new Point(0, 0);
        }
        WindowLayout layout = WindowLayout.of(window);
        return new Point(layout.canvasX, layout.canvasY);
    }

    /**
     * The control under a point: one placed in a region at (x, y) of the window's
     * content, else the one on top of the canvas at its point (u, v); null when none.
     */
    private GInteractor controlAt(int x, int y, double u, double v) {
        if (!window.regions().showNothing()) {
            for (WindowLayout.Placed p : WindowLayout.of(window).placed()) {
                if (p.object() instanceof GInteractor control && x >= p.x() && y >= p.y() && x < p.x() + p.width()
                        && y < p.y() + p.height()) {
                    return control;
                }
            }
        }
        boolean onCanvas = u >= 0 && v >= 0 && u < window.layer().width() && v < window.layer().height();
        GObject top = onCanvas && window.top().isVisible() ? window.top().topmostAt(u, v) : null;
        return top instanceof GInteractor control ? control : null;
    }

    /** Whether a control is there and the program has not deleted it since; under the model lock. */
    private boolean alive(GInteractor control) {
        return desktop.model().holds(control);
    }

    /** A point of the window's content in the control's own frame; null when the control does not show or is flattened. */
    private Point2D ownPoint(GInteractor control, int x, int y) {
        AffineTransform frame = Renderer.frameOf(window, control);
        try {
            return frame == null ? null : frame.inverseTransform(new Point2D.Double(x, y), null);
        } catch (NoninvertibleTransformException e) {
            return null;
        }
    }

    /** Gives the keyboard to a control that takes typing, or to the window itself (null). */
    private void typeInto(GInteractor control) {
        if (typingInto != null) {
            typingInto.setKeyboard(false);
        }
        typingInto = control;
        if (control != null) {
            control.setKeyboard(true);
        }
    }

    /**
     * Opens the chooser's list below it, or above it when it does not fit
     * below and there is more room above; the window's content ends where its
     * picture ends.
     */
    private void openList(GChooser chooser) {
        AffineTransform frame = Renderer.frameOf(window, chooser);
        if (frame == null) {
            return;
        }
        int contentHeight = window.regions().showNothing() ? window.layer().height() : WindowLayout.of(window).height;
        double below = contentHeight - frame.transform(new Point2D.Double(0, chooser.height()), null).getY();
        double above = frame.transform(new Point2D.Double(0, 0), null).getY();
        chooser.listOpened(chooser.listHeight() > below && above > below);
        window.setOpenList(chooser);
    }

    private void closeList() {
        window.setOpenList(null);
    }

    /**
     * Escape pressed while a chooser's list is open closes it; that key, its
     * typed character and its release included, is the list's alone.
     */
    private boolean listTakesKey(EventType type, KeyEvent e) {
        if (type == EventType.KEY_PRESSED && e.getKeyCode() == KeyEvent.VK_ESCAPE && window.openList() != null) {
            closeList();
            repaint();
            listHasEscape = true;
            return true;
        }
        if (!listHasEscape) {
            return false;
        }
        listHasEscape = type != EventType.KEY_RELEASED;
        return type == EventType.KEY_TYPED || e.getKeyCode() == KeyEvent.VK_ESCAPE;
    }

    /**
     * The mouse while a chooser's list is open, and for the rest of a press
     * made while it was: a press off the list closes it (a press on the
     * chooser too), a release on an item chooses that item, and the pointer
     * marks the item it is on. Neither the program nor the other controls hear
     * of it. False when the list has no part in the event.
     */
    private boolean listMouse(EventType type, int x, int y) {
        GChooser chooser = window.openList();
        boolean open = chooser != null && alive(chooser);
        if (!open) {
            closeList();
        }
        if (type == EventType.MOUSE_PRESSED) {
            listHasMouse = open;
        } else if (type == EventType.MOUSE_MOVED && !open) {
            listHasMouse = false;
        }
        if (!open && !listHasMouse) {
            return false;
        }
        if (open) {
            Point2D own = ownPoint(chooser, x, y);
            int item = own == null ? -1 : chooser.itemAt(own.getX(), own.getY());
            switch (type) {
                case MOUSE_PRESSED -> {
                    if (item < 0) {
                        closeList();
                    }
                }
                case MOUSE_RELEASED -> {
                    if (item >= 0) {
                        desktop.events().add(chooser.choose(item));
                        closeList();
                    }
                }
                case MOUSE_MOVED, MOUSE_DRAGGED -> chooser.hover(item);
                default -> {
                }
            }
            repaint();
        }
        if (type == EventType.MOUSE_RELEASED) {
            grabbed = null;
        } else if (type == EventType.MOUSE_CLICKED) {
            listHasMouse = false;
        }
        return true;
    }

    /** The picture of the window as it is now, taken under the model lock; the layer itself is copied. */
    private Canvas picture() {
        synchronized (desktop.model()) {
            Canvas picture = Renderer.picture(window);
            if (picture != window.layer()) {
                return picture;
            }
            if (copy == null) {
                copy = new Canvas(picture.width(), picture.height());
            }
            copy.copyFrom(picture);
            return copy;
        }
    }

    private final class View extends JComponent implements MouseListener, MouseMotionListener, KeyListener {
        private static final long serialVersionUID = 1L;

        @Override
        protected void paintComponent(Graphics g) {
            Canvas picture = picture();
            g.setColor(Color.WHITE);
            g.fillRect(0, 0, getWidth(), getHeight());
            g.drawImage(picture.image(), 0, 0, null);
        }

        /**
         * A mouse event on the canvas reaches the program in canvas coordinates;
         * one on a control is the control's: a press on a chooser opens its list,
         * and one on a control that takes typing gives it the keyboard.
         */
        private void mouse(EventType type, MouseEvent e) {
            synchronized (desktop.model()) {
                if (listMouse(type, e.getX(), e.getY())) {
                    return;
                }
                Point canvasAt = canvasOrigin();
                double x = e.getX() - canvasAt.x;
                double y = e.getY() - canvasAt.y;
                GInteractor control = alive(grabbed) ? grabbed : controlAt(e.getX(), e.getY(), x, y);
                if (type == EventType.MOUSE_PRESSED) {
                    grabbed = control;
                    typeInto(control != null && control.takesKeys() ? control : null);
                    if (control instanceof GChooser chooser && chooser.isEnabled() && chooser.hasItems()) {
                        openList(chooser);
                    }
                } else if (type == EventType.MOUSE_RELEASED) {
                    grabbed = null;
                }
                if (control != null) {
                    Point2D own = ownPoint(control, e.getX(), e.getY());
                    EventLine fired = own == null ? null : control.mouse(type, own.getX(), own.getY());
                    if (fired != null) {
                        desktop.events().add(fired);
                    }
                    repaint();
                } else if (x >= 0 && y >= 0 && x < window.layer().width() && y < window.layer().height()) {
                    desktop.events().add(EventLine.mouse(type, id, e.getModifiersEx(), x, y));
                }
            }
        }

        /**
         * While a control has the keyboard, the keys are its own: typed ones edit
         * or fire it, the arrows, Home and End move its caret, and none reaches
         * the program as a key event of the window. Escape closes an open list.
         */
        private void key(EventType type, KeyEvent e) {
            synchronized (desktop.model()) {
                if (listTakesKey(type, e)) {
                    return;
                }
                if (!alive(typingInto) || !typingInto.takesKeys()) {
                    typeInto(null);
                }
                if (typingInto == null) {
                    desktop.events().add(EventLine.key(type, id, e.getModifiersEx(), e.getKeyChar(), e.getKeyCode()));
                    return;
                }
                if (type == EventType.KEY_TYPED && e.getKeyChar() != KeyEvent.CHAR_UNDEFINED) {
                    EventLine fired = typingInto.typed(e.getKeyChar());
                    if (fired != null) {
                        desktop.events().add(fired);
                    }
                } else if (type == EventType.KEY_PRESSED) {
                    typingInto.keyPressed(e.getKeyCode());
                }
            }
            repaint();
        }

        @Override
        public void mousePressed(MouseEvent e) {
            requestFocusInWindow();
            mouse(EventType.MOUSE_PRESSED, e);
        }

        @Override
        public void mouseReleased(MouseEvent e) {
            mouse(EventType.MOUSE_RELEASED, e);
        }

        @Override
        public void mouseClicked(MouseEvent e) {
            mouse(EventType.MOUSE_CLICKED, e);
        }

        @Override
        public void mouseMoved(MouseEvent e) {
            mouse(EventType.MOUSE_MOVED, e);
        }

        @Override
        public void mouseDragged(MouseEvent e) {
            mouse(EventType.MOUSE_DRAGGED, e);
        }

        @Override
        public void mouseEntered(MouseEvent e) {
        }

        @Override
        public void mouseExited(MouseEvent e) {
        }

        @Override
        public void keyPressed(KeyEvent e) {
            key(EventType.KEY_PRESSED, e);
        }

        @Override
        public void keyReleased(KeyEvent e) {
            key(EventType.KEY_RELEASED, e);
        }

        @Override
        public void keyTyped(KeyEvent e) {
            key(EventType.KEY_TYPED, e);
        }
    }
}
