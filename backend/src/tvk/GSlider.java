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

    @Override
    double[] naturalSize() {
        return new double[] {200, 24};
    }

    @Override
    String shownText() {
        return Integer.toString(value);
    }
}
