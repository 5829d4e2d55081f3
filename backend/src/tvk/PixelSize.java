package tvk;

/** A width and a height in whole pixels: of a screen, a canvas, a strip's object. */
record PixelSize(int width, int height) {
}
