package tvk;

/** One line of text; its natural width is the given number of "m" widths. */
final class GTextField extends GInteractor {
    final int columns;
    String text = "";

    GTextField(String id, int columns) {
        super(id, "");
        this.columns = columns;
    }

    @Override
    double[] naturalSize() {
        double[] m = Fonts.measure(Fonts.DEFAULT, "m");
        return new double[] {Math.max(0, columns) * m[3] + 8, m[0] + m[1] + m[2] + 8};
    }

    @Override
    String shownText() {
        return text;
    }
}
