package tvk;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.PrintWriter;
import java.io.StringWriter;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeMap;
import java.util.TreeSet;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.spi.ToolProvider;
import org.junit.jupiter.api.Test;

/**
 * The back end's packages depend on each other one way only: the JDK's jdeps
 * reads the dependencies of the built classes (the jar the property tvk.jar
 * names), and no group of packages may reach each other in a circle.
 */
class PackageCyclesTest {
    /** Each package of the back end with the other packages of the back end it uses. */
    private static Map<String, Set<String>> packageDependencies() {
        String jar = System.getProperty("tvk.jar");
        if (jar == null) {
            throw new IllegalStateException("the property tvk.jar names no jar");
        }
        StringWriter out = new StringWriter();
        StringWriter err = new StringWriter();
        int status = ToolProvider.findFirst("jdeps").orElseThrow()
                .run(new PrintWriter(out), new PrintWriter(err), "-verbose:package", "-filter:none", jar);
        assertEquals(0, status, () -> "jdeps failed: " + err);
        Map<String, Set<String>> uses = new TreeMap<>();
        // "   tvk.model    -> tvk.paint    tvk.jar"
        Matcher edge = Pattern.compile("^\\s+(tvk(?:\\.\\w+)*)\\s+->\\s+(tvk(?:\\.\\w+)*)\\s", Pattern.MULTILINE)
                .matcher(out.toString());
        while (edge.find()) {
            uses.computeIfAbsent(edge.group(1), p -> new TreeSet<>());
            if (!edge.group(1).equals(edge.group(2))) {
                uses.get(edge.group(1)).add(edge.group(2));
            }
        }
        return uses;
    }

    /** The groups of more than one package that reach each other (Tarjan's strongly connected components). */
    static List<Set<String>> cycles(Map<String, Set<String>> uses) {
        return new Object() {
            final Map<String, Integer> index = new HashMap<>();
            final Map<String, Integer> low = new HashMap<>();
            final Deque<String> stack = new ArrayDeque<>();
            final Set<String> onStack = new TreeSet<>();
            final List<Set<String>> found = new ArrayList<>();

            List<Set<String>> run() {
                for (String p : uses.keySet()) {
                    if (!index.containsKey(p)) {
                        visit(p);
                    }
                }
                return found;
            }

            void visit(String p) {
                index.put(p, index.size());
                low.put(p, index.get(p));
                stack.push(p);
                onStack.add(p);
                for (String q : uses.getOrDefault(p, Set.of())) {
                    if (!index.containsKey(q)) {
                        visit(q);
                        low.put(p, Math.min(low.get(p), low.get(q)));
                    } else if (onStack.contains(q)) {
                        low.put(p, Math.min(low.get(p), index.get(q)));
                    }
                }
                if (low.get(p).equals(index.get(p))) {
                    Set<String> group = new TreeSet<>();
                    String q;
                    do {
                        q = stack.pop();
                        onStack.remove(q);
                        group.add(q);
                    } while (!q.equals(p));
                    if (group.size() > 1) {
                        found.add(group);
                    }
                }
            }
        }.run();
    }

    @Test
    void findsACircleWhereThereIsOne() {
        Map<String, Set<String>> uses = Map.of("a", Set.of("b"), "b", Set.of("c"), "c", Set.of("a"), "d", Set.of("a"));
        assertEquals(List.of(Set.of("a", "b", "c")), cycles(uses));
        assertEquals(List.of(), cycles(Map.of("a", Set.of("b"), "b", Set.of("c"), "d", Set.of("a", "c"))));
    }

    @Test
    void noPackagesOfTheBackEndDependOnEachOtherInACircle() {
        Map<String, Set<String>> uses = packageDependencies();
        assertTrue(uses.size() > 5, () -> "jdeps found too few packages: " + uses.keySet());
        assertEquals(List.of(), cycles(uses), () -> "packages in a circle; each uses: " + uses);
    }
}
