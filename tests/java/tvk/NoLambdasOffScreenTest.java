package tvk;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Enumeration;
import java.util.List;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;
import org.junit.jupiter.api.Test;

/**
 * The back end's code outside the desktop makes no lambdas or method
 * references: each would bring the JVM's method-handle machinery into the
 * start of every program (the package tvk says why). A class that makes one
 * names the JDK's lambda factory among its constants.
 */
class NoLambdasOffScreenTest {
    private static final byte[] LAMBDA_FACTORY =
            "java/lang/invoke/LambdaMetafactory".getBytes(StandardCharsets.US_ASCII);

    /** The classes of the jar (the property tvk.jar names) that name the lambda factory. */
    private static List<String> classesMakingLambdas() throws IOException {
        String jar = System.getProperty("tvk.jar");
        if (jar == null) {
            throw new IllegalStateException("the property tvk.jar names no jar");
        }
        List<String> found = new ArrayList<>();
        try (JarFile file = new JarFile(jar)) {
            Enumeration<JarEntry> entries = file.entries();
            while (entries.hasMoreElements()) {
                JarEntry entry = entries.nextElement();
                if (entry.getName().endsWith(".class")
                        && contains(file.getInputStream(entry).readAllBytes(), LAMBDA_FACTORY)) {
                    found.add(entry.getName());
                }
            }
        }
        return found;
    }

    private static boolean contains(byte[] bytes, byte[] part) {
        outer:
        for (int i = 0; i + part.length <= bytes.length; i++) {
            for (int j = 0; j < part.length; j++) {
                if (bytes[i + j] != part[j]) {
                    continue outer;
                }
            }
            return true;
        }
        return false;
    }

    @Test
    void onlyTheDesktopsCodeMakesLambdas() throws IOException {
        List<String> found = classesMakingLambdas();
        // The window toolkit's code is written with them: the search finds what it looks for.
        assertFalse(found.stream().noneMatch(name -> name.startsWith("tvk/desktop/")),
                () -> "no desktop class makes a lambda; the search finds nothing: " + found);
        List<String> offScreen = new ArrayList<>(found);
        offScreen.removeIf(name -> name.startsWith("tvk/desktop/"));
        assertEquals(List.of(), offScreen);
    }
}
