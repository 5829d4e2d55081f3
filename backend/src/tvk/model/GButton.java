package tvk.model;

import java.awt.Color;
import java.awt.Graphics2D;
import tvk.paint.ControlLook;
import tvk.paint.Size;

/** A raised face with its label in the middle; it sinks while the mouse holds it down. */
public final class GButton extends GInteractor {
    public GButton(String id, String label) {
        super(id, label);
    }

    @Override
    Size naturalSize() {
        return textBox(shownLabel(), 28, 10);
    }

    @Override
    void paint(Graphics2D g) {
        int w = ControlLook.pixels(width());
        int h = ControlLook.pixels(height());
        boolean down = isPressed() && isEnabled();
        ControlLook.raised(g, w, h, down);
        // A pressed label moves with the face, one pixel down and to the right.
        int shift = down ? 1 : 0;
        double x = Math.max(ControlLook.TEXT_INSET, (w - ControlLook.width(shownLabel())) / 2);
        ControlLook.label(g, shownLabel(), x + shift, h + 2 * shift,
                isEnabled() ? Color.BLACK : ControlLook.DISABLED_TEXT);
    }
}
