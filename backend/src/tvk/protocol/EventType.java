package tvk.protocol;

import static tvk.protocol.EventClass.ACTION_CLASS;
import static tvk.protocol.EventClass.KEY_CLASS;
import static tvk.protocol.EventClass.MOUSE_CLASS;
import static tvk.protocol.EventClass.TIMER_CLASS;
import static tvk.protocol.EventClass.WINDOW_CLASS;

/**
 * The kinds of events, as the library has them: each is its class's bit plus
 * a small number, and has the name its event lines begin with.
 */
public enum EventType {
    ACTION_PERFORMED(ACTION_CLASS, 1, "actionPerformed"),
    KEY_PRESSED(KEY_CLASS, 1, "keyPressed"),
    KEY_RELEASED(KEY_CLASS, 2, "keyReleased"),
    KEY_TYPED(KEY_CLASS, 3, "keyTyped"),
    TIMER_TICKED(TIMER_CLASS, 1, "timerTicked"),
    WINDOW_CLOSED(WINDOW_CLASS, 1, "windowClosed"),
    WINDOW_RESIZED(WINDOW_CLASS, 2, "windowResized"),
    MOUSE_CLICKED(MOUSE_CLASS, 1, "mouseClicked"),
    MOUSE_PRESSED(MOUSE_CLASS, 2, "mousePressed"),
    MOUSE_RELEASED(MOUSE_CLASS, 3, "mouseReleased"),
    MOUSE_MOVED(MOUSE_CLASS, 4, "mouseMoved"),
    MOUSE_DRAGGED(MOUSE_CLASS, 5, "mouseDragged");

    private final EventClass eventClass;
    private final int value;
    private final String wireName;

    EventType(EventClass eventClass, int number, String wireName) {
        this.eventClass = eventClass;
        this.value = eventClass.bit() + number;
        this.wireName = wireName;
    }

    EventClass eventClass() {
        return eventClass;
    }

    /** The library's number for the type. */
    int value() {
        return value;
    }

    /** The name an event line of this type begins with. */
    String wireName() {
        return wireName;
    }

    /** Whether an event request with the mask takes events of this type: by their class, and clicks by the click class too. */
    boolean selectedBy(int mask) {
        return eventClass.in(mask) || (this == MOUSE_CLICKED && EventClass.CLICK_CLASS.in(mask));
    }
}
