package tvk;

/** The value stays within the bounds, whichever order they were given in. */
final class GSlider extends GInteractor {
    final int low;
    final int high;
    int value;

    GSlider(String id, int min, int max, int value) {
        super(id, "");
        low = Math.min(min, max);
        high = Math.max(min, max);
        setValue(value);
    }

    void setValue(int v) {
        value = Math.max(low, Math.min(high, v));
    }

    /**
     * Pressing or dragging sets the value from where the pointer is across the
     * box, the left edge the lowest and the right edge the highest, and fires
     * the slider; a drag that leaves the value as it was fires nothing.
     */
    @Override
    GEvent mouse(String name, double u, double v) {
        boolean pressed = name.equals("mousePressed");
        if (!pressed && !name.equals("mouseDragged")) {
            return null;
        }
        int old = value;
        double along = width() > 1 ? Math.max(0, Math.min(1, u / (width() - 1))) : 0;
        setValue((int) Math.round(low + along * ((double) high - low)));
        return pressed || value != old ? click() : null;
    }

    @Override
    double[] naturalSize() {
        return new double[] {200, 24};
    }

    @Override
    String shownText() {
        return Integer.toString(value);
    }
}
