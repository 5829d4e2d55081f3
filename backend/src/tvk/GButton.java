package tvk;

final class GButton extends GInteractor {
    GButton(String id, String label) {
        super(id, label);
    }

    @Override
    double[] naturalSize() {
        return textBox(label, 28, 10);
    }
}
