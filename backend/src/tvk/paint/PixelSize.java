package tvk.paint;

/** A width and a height in whole pixels: of a screen, a canvas, a strip's object. */
public record PixelSize(int width, int height) {
}
