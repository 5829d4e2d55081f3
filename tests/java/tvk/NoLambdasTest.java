package tvk;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Enumeration;
import java.util.List;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;
import org.junit.jupiter.api.Test;

/**
 * The back end makes no lambdas or method references, and concatenates
 * strings without method handles: each would bring the JVM's method-handle
 * machinery, or one more of its classes made at run time, into the start of
 * every program (the package tvk says why). A class that does either names
 * the JDK's factory for it among its constants.
 */
class NoLambdasTest {
    private static final List<byte[]> FACTORIES = List.of(
            "java/lang/invoke/LambdaMetafactory".getBytes(StandardCharsets.US_ASCII),
            "java/lang/invoke/StringConcatFactory".getBytes(StandardCharsets.US_ASCII));

    private static boolean namesAFactory(byte[] classFile) {
        for (byte[] factory : FACTORIES) {
            if (contains(classFile, factory)) {
                return true;
            }
        }
        return false;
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
    void theSearchFindsALambda() throws IOException {
        // This test's own class makes lambdas (the messages of its assertions).
        try (InputStream own = NoLambdasTest.class.getResourceAsStream("NoLambdasTest.class")) {
            assertTrue(namesAFactory(own.readAllBytes()));
        }
    }

    @Test
    void noClassOfTheBackEndUsesMethodHandleFactories() throws IOException {
        String jar = System.getProperty("tvk.jar");
        if (jar == null) {
            throw new IllegalStateException("the property tvk.jar names no jar");
        }
        List<String> checked = new ArrayList<>();
        List<String> found = new ArrayList<>();
        try (JarFile file = new JarFile(jar)) {
            Enumeration<JarEntry> entries = file.entries();
            while (entries.hasMoreElements()) {
                JarEntry entry = entries.nextElement();
                if (!entry.getName().endsWith(".class")) {
                    continue;
                }
                checked.add(entry.getName());
                try (InputStream in = file.getInputStream(entry)) {
                    if (namesAFactory(in.readAllBytes())) {
                        found.add(entry.getName());
                    }
                }
            }
        }
        assertTrue(checked.contains("tvk/commands/ObjectCommands.class")
                && checked.contains("tvk/desktop/Desktop.class"), () -> "too few classes read: " + checked);
        assertEquals(List.of(), found);
    }
}
