package tvk.model;

import java.awt.Color;
import java.awt.Graphics2D;
import tvk.paint.ControlLook;
import tvk.paint.Size;
import tvk.protocol.EventLine;

/**
 * A tick box with its label after it, on whatever lies behind: the box holds
 * a tick while the check box is selected and greys while the mouse holds it down.
 */
public final class GCheckBox extends GInteractor {
    /** Between the left edge and the tick box, and between the box and the label. */
    private static final int GAP = 3;

    private boolean selected;

    public GCheckBox(String id, String label) {
        super(id, label);
    }

    public boolean isSelected() {
        return selected;
    }

    public void setSelected(boolean selected) {
        this.selected = selected;
    }

    /** A click ticks or clears the box before its action event goes out. */
    @Override
    public EventLine click() {
        selected = !selected;
        return super.click();
    }

    @Override
    Size naturalSize() {
        return textBox(shownLabel(), 28, 8);
    }

    @Override
    void paint(Graphics2D g) {
        int h = ControlLook.pixels(height());
        int side = Math.max(1, Math.min(ControlLook.TICK_BOX, h - 2));
        int top = (h - side) / 2;
        ControlLook.box(g, GAP, top, side, side, isPressed() ? ControlLook.PRESSED_FACE.getRGB() : 0xFFFFFFFF);
        if (selected) {
            ControlLook.tick(g, GAP, top, side);
        }
        ControlLook.label(g, shownLabel(), GAP + side + 2 * GAP, h,
                isEnabled() ? Color.BLACK : ControlLook.DISABLED_TEXT);
    }
}
