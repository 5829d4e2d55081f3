package tvk.view;

import tvk.model.GWindow;
import tvk.model.Model;
import tvk.model.WindowWatcher;
import tvk.paint.PixelSize;

/**
 * Where the graphics windows show: real windows on a display (Desktop) or
 * nowhere, drawn off screen alone (OffScreen). The model tells it about
 * windows as they come and go; the window commands pass on what only a shown
 * window can use. Every call but canvasSize and waitsForEvents is made under
 * the model lock.
 */
public interface Screen extends WindowWatcher {
    /** The screen a back end without a display reports. */
    PixelSize NO_DISPLAY = new PixelSize(1920, 1080);

    void setVisible(GWindow w, boolean visible);

    void setTitle(GWindow w, String title);

    void requestFocus(GWindow w);

    /** A command ran that may have changed what windows show. */
    void changed();

    /** The canvas's size as shown now (the user may have resized it); null when not shown. */
    PixelSize canvasSize(GWindow w);

    PixelSize screenSize();

    /** The program asks for events: what the user does in its windows. */
    void waitsForEvents();

    /** Null when a user can still cause events; otherwise why not, in a few words. */
    String whyNoUserInput(Model model);

}
