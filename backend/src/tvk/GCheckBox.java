package tvk;

/** Shown with its state in front of its label. */
final class GCheckBox extends GInteractor {
    boolean selected;

    GCheckBox(String id, String label) {
        super(id, label);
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
