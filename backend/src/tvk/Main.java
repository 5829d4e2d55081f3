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
        Settings settings = new Settings(System.getenv(), args);
        Log.open(settings.logFile);
        // Decided before any window code runs: Java fixes its display mode on first use.
        new Backend(settings, Screen.choose(settings)).run();
    }
}
