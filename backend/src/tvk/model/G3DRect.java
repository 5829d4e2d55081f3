package tvk.model;

import java.awt.Graphics2D;

/** A bevelled rectangle: light on the top and left edges when raised, dark there when lowered. */
public final class G3DRect extends GRect {
    private boolean raised;

    public G3DRect(String id, double width, double height, boolean raised) {
        super(id, width, height);
        this.raised = raised;
    }

    public void setRaised(boolean raised) {
        this.raised = raised;
    }

    @Override
    void paint(Graphics2D g) {
        int w = (int) width();
        int h = (int) height();
        if (isFilled()) {
            use(g, areaColor());
            g.fill3DRect(0, 0, w, h, raised);
        }
        use(g, lineColor());
        g.draw3DRect(0, 0, w, h, raised);
    }
}
