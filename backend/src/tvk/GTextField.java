package tvk;

/** One line of text; its natural width is the given number of "m" widths. */
final class GTextField extends GInteractor {
    final int columns;
    String text = "";

    GTextField(String id, int columns) {
        super(id, "");
        this.columns = columns;
    }

    /** A click only lets the user type into the field; ENTER is what fires it. */
    @Override
    boolean takesKeys() {
        return true;
    }

    /** Printable characters are added at the end, BackSpace takes the last one away, ENTER fires the field. */
    @Override
    GEvent typed(char ch) {
        if (ch == '\n' || ch == '\r') {
            return click();
        }
        text = edited(text, ch);
        return null;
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
