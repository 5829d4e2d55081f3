package tvk.offscreen;

import tvk.model.GWindow;
import tvk.model.Model;
import tvk.paint.PixelSize;
import tvk.system.Settings;
import tvk.view.Screen;

/** No display: windows are drawn off screen only, and kept as pictures when a folder is set. */
public final class OffScreen implements Screen {
    private final boolean picturesKept;
    private boolean told;

    public OffScreen(boolean picturesKept) {
        this.picturesKept = picturesKept;
    }

    /** The first window tells, once, how to keep what would otherwise be drawn for nobody. */
    @Override
    public void opened(GWindow w) {
        if (!picturesKept && !told) {
            told = true;
            System.err.println("tvk.jar: no display, so windows are drawn off screen; set " + Settings.PICTURE_DIR
                    + "=<folder> to keep each window's picture there");
        }
    }

    @Override
    public void closed(GWindow w) {
    }

    @Override
    public void setVisible(GWindow w, boolean visible) {
    }

    @Override
    public void setTitle(GWindow w, String title) {
    }

    @Override
    public void requestFocus(GWindow w) {
    }

    @Override
    public void changed() {
    }

    @Override
    public PixelSize canvasSize(GWindow w) {
        return null;
    }

    @Override
    public PixelSize screenSize() {
        return NO_DISPLAY;
    }

    @Override
    public void waitsForEvents() {
    }

    @Override
    public String whyNoUserInput(Model model) {
        return "there is no display";
    }
}
