package tvk;

import tvk.desktop.Desktop;
import tvk.offscreen.OffScreen;
import tvk.system.Log;
import tvk.system.Settings;
import tvk.view.Screen;

/**
 * tvk.jar: the back end that draws a program's console and graphics windows.
 * Started by the program as "java -jar tvk.jar <program name>", it reads one
 * command per line on standard input and answers on the descriptor that
 * TVK_REPLY_FD names, or on standard output when none is named.
 */
public final class Main {
    private Main() {
    }

    public static void main(String[] args) {
        ArchiveTraining.loadListedClasses();
        Settings settings = new Settings(System.getenv(), args);
        Log.open(settings.logFile);
        // Decided before any window code runs: Java fixes its display mode on first use.
        new Backend(settings, chooseScreen(settings)).run();
    }

    /** The real windows on the display when one is reachable and not refused by a setting; else off screen. */
    private static Screen chooseScreen(Settings settings) {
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
