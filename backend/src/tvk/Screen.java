package tvk;

/**
 * Where the graphics windows show: real windows on a display (Desktop) or
 * nowhere, drawn off screen alone (OffScreen). The model tells it about
 * windows as they come and go; the window commands pass on what only a shown
 * window can use. Every call but canvasSize and waitsForEvents is made under
 * the model lock.
 */
interface Screen {
    /** A window was created; it shows once it is made visible. */
    void opened(GWindow w);

    /** A window was closed or replaced; its picture has been written. */
    void closed(GWindow w);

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

    /** The real windows on the display when one is reachable and not refused by a setting; else off screen. */
    static Screen choose(Settings settings) {
        if (settings.headless || settings.display == null) {
            System.setProperty("java.awt.headless", "true");
            return new OffScreen(settings.pictureDir != null);
        }
        String whyNot = Desktop.whyNot(settings);
        if (whyNot != null) {
            System.setProperty("java.awt.headless", "true");
            System.err.println("tvk.jar: " + whyNot + "; drawing windows off screen");
            return new OffScreen(settings.pictureDir != null);
        }
        System.setProperty("java.awt.headless", "false");
        return new Desktop(settings.programName);
    }
}
