package tvk.model;

import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.geom.Rectangle2D;
import java.util.ArrayList;
import java.util.List;
import tvk.paint.ControlLook;
import tvk.paint.Size;
import tvk.protocol.EventLine;
import tvk.protocol.EventType;
import tvk.protocol.WireText;

/**
 * The first item added is selected; choosing an item it does not hold changes
 * nothing. The selection is kept by position, so items that repeat a text
 * stay apart. It shows as a raised face with the selected item and a
 * drop-down mark; on a desktop its window opens the list of its items below
 * it (above it when there is more room there), where a click chooses one.
 */
public final class GChooser extends GInteractor {
    /** The width kept for the drop-down mark at the right end of the face. */
    private static final int MARK = 18;

    /** The program's bytes, one char per byte: what it selects by and gets back. */
    private final List<String> items = new ArrayList<>();
    /** The items as they show (WireText). */
    private final List<String> shownItems = new ArrayList<>();
    private int chosen = -1;
    /** While its list is open: whether it opens upward, and the item under the pointer (-1 for none). */
    private boolean listUpward;
    private int hovered = -1;

    public GChooser(String id) {
        super(id, "");
    }

    public void addItem(String item) {
        items.add(item);
        shownItems.add(WireText.decode(item));
        if (chosen < 0) {
            chosen = 0;
        }
    }

    public void setSelectedItem(String item) {
        int at = items.indexOf(item);
        if (at >= 0) {
            chosen = at;
        }
    }

    /** The selected item; "" while there is none. */
    public String selectedItem() {
        return chosen < 0 ? "" : items.get(chosen);
    }

    public boolean hasItems() {
        return !items.isEmpty();
    }

    /** The list opens with the selected item marked, as if the pointer were on it. */
    public void listOpened(boolean upward) {
        listUpward = upward;
        hovered = chosen;
    }

    /** The item under the pointer in the open list, to be marked; -1 for none. */
    public void hover(int index) {
        hovered = index;
    }

    /** The user chose the item at the index in the list: it is selected and the chooser fires, even for the same item. */
    public EventLine choose(int index) {
        chosen = index;
        return click();
    }

    /** Its own clicks open the list, which its window handles; the face fires nothing itself. */
    @Override
    public EventLine mouse(EventType type, double u, double v) {
        return null;
    }

    private double rowHeight() {
        return textBox("", 0, 8).height();
    }

    /** The open list's box in the own frame: below the face (or above it), at least as wide. */
    Rectangle2D listBounds() {
        double rows = listHeight();
        double wide = Math.max(width(), naturalSize().width());
        return new Rectangle2D.Double(0, listUpward ? -rows : height(), wide, rows);
    }

    /** The height the open list takes. */
    public double listHeight() {
        return rowHeight() * items.size();
    }

    /** The index of the item at a point of the own frame in the open list, or -1 when the point is not on one. */
    public int itemAt(double u, double v) {
        Rectangle2D list = listBounds();
        if (!list.contains(u, v)) {
            return -1;
        }
        return Math.min(items.size() - 1, (int) ((v - list.getY()) / rowHeight()));
    }

    @Override
    Size naturalSize() {
        double widest = 0;
        for (String item : shownItems) {
            widest = Math.max(widest, textBox(item, 0, 0).width());
        }
        return new Size(widest + 30, rowHeight());
    }

    @Override
    void paint(Graphics2D g) {
        int w = ControlLook.pixels(width());
        int h = ControlLook.pixels(height());
        ControlLook.raised(g, w, h, false);
        Graphics2D text = (Graphics2D) g.create();
        text.clipRect(1, 1, Math.max(1, w - MARK - 1), h - 1);
        ControlLook.label(text, chosen < 0 ? "" : shownItems.get(chosen), ControlLook.TEXT_INSET, h, Color.BLACK);
        text.dispose();
        if (w > MARK) {
            g.setColor(ControlLook.SHADOW);
            g.drawLine(w - MARK, 3, w - MARK, h - 3);
            ControlLook.dropMark(g, w - MARK / 2, h / 2);
        }
    }

    /** Paints the open list in the own frame, over whatever lies there; the renderer paints it last. */
    public void paintList(Graphics2D g) {
        Rectangle2D list = listBounds();
        int x = (int) Math.round(list.getX());
        int y = (int) Math.round(list.getY());
        int w = ControlLook.pixels(list.getWidth());
        int row = ControlLook.pixels(rowHeight());
        ControlLook.box(g, x, y, w, row * items.size(), 0xFFFFFFFF);
        for (int i = 0; i < items.size(); i++) {
            Color ink = Color.BLACK;
            if (i == hovered) {
                g.setColor(ControlLook.HOVERED);
                g.fillRect(x + 1, y + i * row + 1, w - 1, row - 1);
                ink = Color.WHITE;
            }
            Graphics2D line = (Graphics2D) g.create();
            line.translate(x, y + i * row);
            line.clipRect(1, 0, w - 1, row);
            ControlLook.label(line, shownItems.get(i), ControlLook.TEXT_INSET, row, ink);
            line.dispose();
        }
    }
}
