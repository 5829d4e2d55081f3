package tvk.model;

import java.awt.Graphics2D;
import tvk.paint.ControlLook;
import tvk.paint.Size;
import tvk.protocol.EventLine;
import tvk.protocol.EventType;

/**
 * A knob on a groove across the box: the knob's middle stands at the value,
 * from the lowest value at the left end of the groove to the highest at its
 * right end. The value stays within the bounds, whichever order they were given in.
 */
public final class GSlider extends GInteractor {
    private final int low;
    private final int high;
    private int value;
    /** Where on the knob the mouse took it, from the knob's middle; while the mouse holds it. */
    private double heldAt;

    public GSlider(String id, int min, int max, int value) {
        super(id, "");
        low = Math.min(min, max);
        high = Math.max(min, max);
        setValue(value);
    }

    public int value() {
        return value;
    }

    public void setValue(int v) {
        value = Math.max(low, Math.min(high, v));
    }

    private int knobWidth() {
        return Math.min(ControlLook.KNOB_WIDTH, ControlLook.pixels(width()));
    }

    /** The middle of the knob at each end of its run. */
    private double runStart() {
        return knobWidth() / 2;
    }

    /** The knob covers the box's pixels from its left outline to its right one, both included. */
    private double runLength() {
        return Math.max(0, ControlLook.pixels(width()) - 2 * runStart());
    }

    /** The middle of the knob for a value. */
    double knobAt(int v) {
        double along = high == low ? 0 : ((double) v - low) / ((double) high - low);
        return runStart() + along * runLength();
    }

    /**
     * Pressing on the knob takes hold of it where it was pressed, and dragging
     * moves it from there; pressing elsewhere on the box brings the knob's
     * middle to the pointer first. Each change of the value fires the slider.
     */
    @Override
    public EventLine mouse(EventType type, double u, double v) {
        if (type == EventType.MOUSE_PRESSED) {
            double offset = u - knobAt(value);
            heldAt = Math.abs(offset) <= knobWidth() / 2.0 ? offset : 0;
            setPressed(true);
        } else if (type != EventType.MOUSE_DRAGGED) {
            setPressed(isPressed() && type != EventType.MOUSE_RELEASED);
            return null;
        }
        int old = value;
        double along = runLength() > 0 ? Math.max(0, Math.min(1, (u - heldAt - runStart()) / runLength())) : 0;
        setValue((int) Math.round(low + along * ((double) high - low)));
        return value != old ? click() : null;
    }

    @Override
    Size naturalSize() {
        return new Size(200, 24);
    }

    @Override
    void paint(Graphics2D g) {
        int w = ControlLook.pixels(width());
        int h = ControlLook.pixels(height());
        int knob = knobWidth();
        int start = (int) runStart();
        ControlLook.groove(g, start, start + (int) Math.round(runLength()), h);
        int left = (int) Math.round(knobAt(value)) - knob / 2;
        Graphics2D face = (Graphics2D) g.create();
        face.translate(left, 0);
        ControlLook.raised(face, knob - 1, h, isPressed());
        face.dispose();
    }
}
