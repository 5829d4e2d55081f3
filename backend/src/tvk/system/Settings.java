package tvk.system;

import java.util.Map;

/** The environment variables that steer the back end. */
public final class Settings {
    /** Folder that receives a PNG picture of each graphics window. */
    public static final String PICTURE_DIR = "TVK_PICTURE_DIR";
    /** File of dialog answers and user events, read in order. */
    public static final String SCRIPT = "TVK_SCRIPT";
    /** File that the back end's own log is appended to. */
    static final String LOG = "TVK_LOG";
    /** "in,out": the inherited descriptors of the program's own standard input and output. */
    static final String CONSOLE_FDS = "TVK_CONSOLE_FDS";
    /** The inherited descriptor on which the back end says that the program's output is delivered. */
    static final String DELIVERY_FD = "TVK_DELIVERY_FD";
    /**
     * The inherited descriptor that the replies go to. Without it (a back end
     * started by hand) they go to standard output; the launcher names one of
     * their own, so that nothing the JVM writes on standard output can reach them.
     */
    static final String REPLY_FD = "TVK_REPLY_FD";
    /** The inherited descriptor on which the back end tells a program that reads no line of a notice that ends it. */
    static final String NOTICE_FD = "TVK_NOTICE_FD";
    /** "terminal": on a desktop too, the console stays the program's own terminal rather than a window. */
    static final String CONSOLE = "TVK_CONSOLE";
    /** Any value but "", "0" or "false": draw off screen even when a display is there. */
    static final String HEADLESS = "TVK_HEADLESS";
    /** The X display that real windows open on. */
    static final String DISPLAY = "DISPLAY";
    /** Set by the launcher, which asks the display first: why windows cannot open on it. */
    static final String DISPLAY_UNUSABLE = "TVK_DISPLAY_UNUSABLE";
    /** The user's own folder for files that live while the user's programs run. */
    static final String RUNTIME_DIR = "XDG_RUNTIME_DIR";
    /** The folder for temporary files, when not /tmp. */
    static final String TEMP_DIR = "TMPDIR";

    public final String pictureDir;
    public final String scriptFile;
    public final String logFile;
    public final int consoleInFd;
    public final int consoleOutFd;
    /** -1 when the launcher gave none. */
    public final int deliveryFd;
    /** -1 when the launcher gave none: the replies then go to standard output. */
    public final int replyFd;
    /** -1 when the launcher gave none. */
    public final int noticeFd;
    public final boolean terminalConsole;
    public final String programName;
    public final boolean headless;
    public final String display;
    /** Why the display takes no windows, as the launcher found; null when it does or nobody asked. */
    public final String displayUnusable;
    /** Null when not set, as the two below. */
    public final String runtimeDir;
    public final String tempDir;

    public Settings(Map<String, String> env, String[] args) {
        pictureDir = nonEmpty(env.get(PICTURE_DIR));
        scriptFile = nonEmpty(env.get(SCRIPT));
        logFile = nonEmpty(env.get(LOG));
        String off = nonEmpty(env.get(HEADLESS));
        headless = off != null && !off.equals("0") && !off.equalsIgnoreCase("false");
        display = nonEmpty(env.get(DISPLAY));
        displayUnusable = nonEmpty(env.get(DISPLAY_UNUSABLE));
        runtimeDir = nonEmpty(env.get(RUNTIME_DIR));
        tempDir = nonEmpty(env.get(TEMP_DIR));
        int[] fds = parseFds(env.get(CONSOLE_FDS));
        consoleInFd = fds[0];
        consoleOutFd = fds[1];
        deliveryFd = parseFd(DELIVERY_FD, env.get(DELIVERY_FD));
        replyFd = parseFd(REPLY_FD, env.get(REPLY_FD));
        noticeFd = parseFd(NOTICE_FD, env.get(NOTICE_FD));
        terminalConsole = "terminal".equals(env.get(CONSOLE));
        // The name starts picture file names, so it may hold no folder separator.
        programName = args.length > 0 && !args[0].isEmpty() ? args[0].replace('/', '_') : "tvk";
    }

    private static String nonEmpty(String s) {
        return s == null || s.isEmpty() ? null : s;
    }

    /** "5" gives 5; anything unreadable gives -1. The setting's name is for the log. */
    static int parseFd(String name, String text) {
        if (text == null) {
            return -1;
        }
        try {
            int fd = Integer.parseInt(text.trim());
            if (fd >= 0) {
                return fd;
            }
        } catch (NumberFormatException e) {
            // falls through to "none"
        }
        Log.write("ignored " + name + "=" + text);
        return -1;
    }

    /** "3,4" gives {3, 4}; anything unreadable gives {-1, -1} (no console descriptors). */
    static int[] parseFds(String text) {
        if (text == null) {
            return new int[] {-1, -1};
        }
        String[] parts = text.split(",");
        try {
            if (parts.length == 2) {
                int in = Integer.parseInt(parts[0].trim());
                int out = Integer.parseInt(parts[1].trim());
                if (in >= 0 && out >= 0) {
                    return new int[] {in, out};
                }
            }
        } catch (NumberFormatException e) {
            // falls through to "none"
        }
        Log.write("ignored " + CONSOLE_FDS + "=" + text);
        return new int[] {-1, -1};
    }
}
