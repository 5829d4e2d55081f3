package tvk.protocol;

/**
 * The sizes the back end takes from a program, each stated once. The library
 * refuses anything larger before it sends it, with the same numbers
 * (library/private/link/backendlimits.h; a test holds the two together), so a
 * program hears of a size it cannot have instead of getting a smaller one.
 */
public final class Limits {
    /** The most pixels a buffered image may hold: 4096 by 4096, 64 MiB of pixels and a reply of about 180 MB. */
    public static final long MAX_IMAGE_PIXELS = 1L << 24;

    /** The largest side of a window's canvas, and of anything painted in it on its own, in pixels (64 MiB per canvas). */
    public static final int MAX_WINDOW_SIDE = 4096;

    /** The longest command line taken, in bytes, its line feed not counted; a longer one is dropped whole. */
    public static final int MAX_COMMAND_LINE_BYTES = 256 << 20;

    private Limits() {
    }
}
