package tvk.protocol;

/**
 * The classes of events, as the library has them: bits, so that an event
 * request's mask may combine several.
 */
public enum EventClass {
    /** The class of no event: the notices that end the program carry it. */
    NULL_CLASS(0x000),
    ACTION_CLASS(0x010),
    KEY_CLASS(0x020),
    TIMER_CLASS(0x040),
    WINDOW_CLASS(0x080),
    MOUSE_CLASS(0x100),
    /** Carried by no event: in a mask it asks for mouse clicks alone. */
    CLICK_CLASS(0x200);

    private final int bit;

    EventClass(int bit) {
        this.bit = bit;
    }

    int bit() {
        return bit;
    }

    /** Whether the mask holds this class's bit. */
    public boolean in(int mask) {
        return (mask & bit) != 0;
    }
}
