package tvk.paint;

/** How a text measures in a font, in pixels: the line it stands on and its width. */
public record TextMetrics(double ascent, double descent, double leading, double width) {
    /** From the top of one line to the top of the next. */
    public double lineHeight() {
        return ascent + descent + leading;
    }
}
