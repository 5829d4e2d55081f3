package tvk.paint;

/**
 * A colour text as the program chose it for an object, ready to draw with:
 * its packed colour, or black for a text that names no colour, which is
 * said when the object is first drawn with it.
 */
public final class ColorChoice {
    private final int argb;
    /** The text as the program gave it when it names no colour; null otherwise. */
    private final String unknown;

    private ColorChoice(int argb, String unknown) {
        this.argb = argb;
        this.unknown = unknown;
    }

    /** The choice a non-empty colour text makes. */
    public static ColorChoice of(String text) {
        try {
            return new ColorChoice(Colors.parse(text), null);
        } catch (IllegalArgumentException e) {
            return new ColorChoice(Colors.BLACK, text);
        }
    }

    public boolean namesNoColour() {
        return unknown != null;
    }

    /** The packed 0xAARRGGBB colour to draw with now. */
    public int drawn() {
        if (unknown != null) {
            Colors.drawnInBlack(unknown);
        }
        return argb;
    }
}
