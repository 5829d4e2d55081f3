package tvk;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * The start of the build's training run, whose loaded classes the JVM writes
 * into the class-data archive at exit. The run is the back end's own launch
 * ("java -D" + CLASS_LIST + "=<class list> -jar tvk.jar <program name>"), so
 * that what the launcher itself loads for the jar is archived too; it first
 * loads the classes of a list written on a display (those a back end showing
 * a real window needs, which a run without one cannot reach), without
 * initialising any, then runs the back end on the training commands as a
 * program would. Names this JDK lacks are skipped.
 */
final class ArchiveTraining {
    /** The system property that names the class list; no launch of a program sets it. */
    static final String CLASS_LIST = "tvk.archiveTrainingClasses";

    private ArchiveTraining() {
    }

    /** Loads the listed classes when this run is the training run. */
    static void loadListedClasses() {
        String list = System.getProperty(CLASS_LIST);
        if (list == null) {
            return;
        }
        try {
            load(Path.of(list));
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    /** Lines are class names with slashes; "#" comments and "@" entries are not classes. */
    private static void load(Path list) throws IOException {
        ClassLoader loader = ArchiveTraining.class.getClassLoader();
        for (String line : Files.readAllLines(list, StandardCharsets.UTF_8)) {
            if (line.isEmpty() || line.startsWith("#") || line.startsWith("@")) {
                continue;
            }
            String name = line.split(" ", 2)[0].replace('/', '.');
            try {
                Class.forName(name, false, loader);
            } catch (ClassNotFoundException | LinkageError missing) {
                // Listed by another JDK, or the back end no longer has it.
            }
        }
    }
}
