package tvk;

import java.util.ArrayList;
import java.util.List;

/** The first item added is selected; choosing an item it does not hold changes nothing. */
final class GChooser extends GInteractor {
    private final List<String> items = new ArrayList<>();
    private String selected;

    GChooser(String id) {
        super(id, "");
    }

    void addItem(String item) {
        items.add(item);
        if (selected == null) {
            selected = item;
        }
    }

    void setSelectedItem(String item) {
        if (items.contains(item)) {
            selected = item;
        }
    }

    /** The selected item; "" while there is none. */
    String selectedItem() {
        return selected == null ? "" : selected;
    }

    @Override
    double[] naturalSize() {
        double widest = 0;
        double height = textBox("", 0, 8)[1];
        for (String item : items) {
            widest = Math.max(widest, textBox(item, 0, 0)[0]);
        }
        return new double[] {widest + 30, height};
    }

    @Override
    String shownText() {
        return selectedItem();
    }
}
