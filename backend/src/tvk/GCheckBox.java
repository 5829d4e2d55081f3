package tvk;

/** Shown with its state in front of its label. */
final class GCheckBox extends GInteractor {
    boolean selected;

    GCheckBox(String id, String label) {
        super(id, label);
    }

    /** A click ticks or clears the box before its action event goes out. */
    @Override
    GEvent click() {
        selected = !selected;
        return super.click();
    }

    @Override
    double[] naturalSize() {
        return textBox(label, 28, 8);
    }

    @Override
    String shownText() {
        return (selected ? "[x] " : "[ ] ") + label;
    }
}
