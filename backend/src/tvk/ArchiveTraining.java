package tvk;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;

/**
 * The start of the build's training run, whose loaded classes the JVM
 * writes into the class-data archive at exit: "ArchiveTraining <class list>
 * <program name>". It first loads the classes of a list written on a display
 * (those a back end showing a real window needs, which a run without one
 * cannot reach), without initialising any, then runs the back end on the
 * training commands as a program would. Names this JDK lacks are skipped.
 */
final class ArchiveTraining {
    private ArchiveTraining() {
    }

    public static void main(String[] args) throws IOException {
        load(Path.of(args[0]));
        Main.main(Arrays.copyOfRange(args, 1, args.length));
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
