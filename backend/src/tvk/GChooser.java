package tvk;

import java.util.ArrayList;
import java.util.List;

/**
 * The first item added is selected; choosing an item it does not hold changes
 * nothing. The selection is kept by position, so items that repeat a text
 * still take their turn when the user clicks through them.
 */
final class GChooser extends GInteractor {
    private final List<String> items = new ArrayList<>();
    private int chosen = -1;

    GChooser(String id) {
        super(id, "");
    }

    void addItem(String item) {
        items.add(item);
        if (chosen < 0) {
            chosen = 0;
        }
    }

    void setSelectedItem(String item) {
        int at = items.indexOf(item);
        if (at >= 0) {
            chosen = at;
        }
    }

    /** The selected item; "" while there is none. */
    String selectedItem() {
        return chosen < 0 ? "" : items.get(chosen);
    }

    /** A click selects the next item, after the last the first, and fires; an empty chooser does nothing. */
    @Override
    GEvent mouse(String name, double u, double v) {
        if (!name.equals("mouseClicked") || items.isEmpty()) {
            return null;
        }
        chosen = (chosen + 1) % items.size();
        return click();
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
