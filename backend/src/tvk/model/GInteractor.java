package tvk.model;

import java.awt.Shape;
import java.awt.geom.Rectangle2D;
import tvk.paint.Fonts;
import tvk.paint.Size;
import tvk.paint.TextMetrics;
import tvk.protocol.EventLine;
import tvk.protocol.EventType;
import tvk.protocol.WireText;

/**
 * A control whose state lives here: the program asks for it with queries.
 * Each kind paints its own look (ControlLook) in a box of the size the
 * program set, else of a size worked out from the default font. On a desktop
 * the window hands it the user's mouse and, while it has the keyboard, the keys.
 */
public abstract class GInteractor extends GObject {
    /** The program's bytes, one char per byte, which its events and the script name it by. */
    private final String label;
    /** The label as it shows (WireText). */
    private final String shownLabel;
    private String actionCommand;
    private boolean enabled = true;
    /** While the mouse holds it down with the pointer on it: a button shows it sunk. */
    private boolean pressed;
    /** While it takes the window's typing: a text shows its caret. */
    private boolean hasKeyboard;
    private double width = -1;
    private double height = -1;

    GInteractor(String id, String label) {
        super(id);
        this.label = label;
        shownLabel = WireText.decode(label);
    }

    String shownLabel() {
        return shownLabel;
    }

    public void setActionCommand(String command) {
        actionCommand = command;
    }

    /** Whether the text is its label or its action command: what a script's action step names it by. */
    boolean isNamed(String text) {
        return text.equals(label) || text.equals(actionCommand);
    }

    public boolean isEnabled() {
        return enabled;
    }

    public void setEnabled(boolean enabled) {
        this.enabled = enabled;
    }

    boolean isPressed() {
        return pressed;
    }

    void setPressed(boolean pressed) {
        this.pressed = pressed;
    }

    boolean hasKeyboard() {
        return hasKeyboard;
    }

    /** Its window gives it the keyboard, or takes it away. */
    public void setKeyboard(boolean has) {
        hasKeyboard = has;
    }

    /** A user's click on the control (real, or played by the script): the action event it fires. */
    public EventLine click() {
        return EventLine.action(id(), command());
    }

    /**
     * The user's mouse on the control, at a point of its own frame: the
     * control keeps the mouse from its press to its release. The action
     * event it fires, or null. As a button does, it is pressed while the
     * pointer is on it and fires when let go there; one that is not enabled
     * does nothing.
     */
    public EventLine mouse(EventType type, double u, double v) {
        boolean on = enabled && containsOwn(u, v);
        switch (type) {
            case MOUSE_PRESSED, MOUSE_DRAGGED -> pressed = on;
            case MOUSE_RELEASED -> {
                boolean fires = pressed && on;
                pressed = false;
                return fires ? click() : null;
            }
            default -> {
            }
        }
        return null;
    }

    /** Whether a user's click gives the control the keyboard, rather than firing it. */
    public boolean takesKeys() {
        return false;
    }

    /**
     * A character the user typed while the control has the keyboard: the
     * action event it fires, or null when the character only edits it.
     */
    public EventLine typed(char ch) {
        return null;
    }

    /** A key that types no character (an arrow, Home, End) pressed while the control has the keyboard. */
    public void keyPressed(int keyCode) {
    }

    /** The action command of its events: the one set last, else the label. */
    String command() {
        return actionCommand != null ? actionCommand : label;
    }

    @Override
    public void setSize(double w, double h) {
        width = w;
        height = h;
    }

    public double width() {
        return width >= 0 ? width : naturalSize().width();
    }

    public double height() {
        return height >= 0 ? height : naturalSize().height();
    }

    /** The size before the program sets one. */
    abstract Size naturalSize();

    /** A line of the text in the default font, with the padding given around it. */
    static Size textBox(String text, double padX, double padY) {
        TextMetrics m = Fonts.measure(Fonts.DEFAULT, text);
        return new Size(m.width() + padX, m.lineHeight() + padY);
    }

    @Override
    Shape outline() {
        return new Rectangle2D.Double(0, 0, width(), height());
    }

    /** Left and top edges inside, right and bottom edges outside. */
    @Override
    boolean containsOwn(double u, double v) {
        return u >= 0 && u < width() && v >= 0 && v < height();
    }
}
