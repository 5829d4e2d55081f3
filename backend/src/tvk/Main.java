package tvk;

/**
 * tvk.jar: the back end that draws a program's console and graphics windows.
 * Started by the program as "java -jar tvk.jar <program name>", it reads one
 * command per line on standard input and answers on standard output.
 */
public final class Main {
    private Main() {
    }

    public static void main(String[] args) {
        // No display is used: windows are drawn off screen and kept as pictures.
        System.setProperty("java.awt.headless", "true");
        Settings settings = new Settings(System.getenv(), args);
        Log.open(settings.logFile);
        new Backend(settings).run();
    }
}
