package tvk.model;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.geom.Rectangle2D;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.function.BiConsumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * A compound's stacking order, lowest first, as the program keeps its own: an
 * object may be held twice, and the moves act on its first occurrence. And
 * which compounds hold an object: its parent, and every one it must leave
 * when it is deleted.
 */
class GCompoundTest {
    private final Model model = new Model(List.of());
    private final Map<String, GObject> objects = new HashMap<>();

    @BeforeEach
    void createObjects() {
        for (String id : List.of("a", "b", "c", "d")) {
            objects.put(id, model.put(new GRect(id, 10, 10)));
        }
    }

    /** A compound holding the objects named, in that order ("aba" holds a twice). */
    private GCompound holding(String id, String order) {
        GCompound compound = model.put(new GCompound(id));
        for (char name : order.toCharArray()) {
            compound.add(objects.get(String.valueOf(name)));
        }
        return compound;
    }

    private static String order(GCompound compound) {
        StringBuilder b = new StringBuilder();
        for (GObject o : compound.children()) {
            b.append(o.id());
        }
        return b.toString();
    }

    private static final Map<String, BiConsumer<GCompound, GObject>> MOVES = Map.of(
            "sendForward", GCompound::sendForward,
            "sendBackward", GCompound::sendBackward,
            "sendToFront", GCompound::sendToFront,
            "sendToBack", GCompound::sendToBack,
            "remove", GCompound::remove,
            "removeEvery", GCompound::removeEvery);

    static Stream<Arguments> moves() {
        return Stream.of(
                Arguments.of("abcd", "sendForward", "b", "acbd"),
                Arguments.of("abcd", "sendForward", "d", "abcd"),
                Arguments.of("abcd", "sendBackward", "c", "acbd"),
                Arguments.of("abcd", "sendBackward", "a", "abcd"),
                Arguments.of("abcd", "sendToFront", "a", "bcda"),
                Arguments.of("abcd", "sendToFront", "d", "abcd"),
                Arguments.of("abcd", "sendToBack", "d", "dabc"),
                Arguments.of("abcd", "sendToBack", "a", "abcd"),
                Arguments.of("abc", "remove", "b", "ac"),
                Arguments.of("abc", "remove", "d", "abc"),
                Arguments.of("abc", "sendToFront", "d", "abc"),
                // Held twice: each move acts on the first (lowest) occurrence.
                Arguments.of("abac", "sendToFront", "a", "baca"),
                Arguments.of("abac", "sendForward", "a", "baac"),
                Arguments.of("baca", "sendToBack", "a", "abca"),
                Arguments.of("baca", "sendBackward", "a", "abca"),
                Arguments.of("abac", "remove", "a", "bac"),
                Arguments.of("abac", "removeEvery", "a", "bc"),
                // Just below another occurrence of itself, a step up would change nothing that shows.
                Arguments.of("aab", "sendForward", "a", "aab"));
    }

    @ParameterizedTest(name = "{0}: {1} {2} gives {3}")
    @MethodSource("moves")
    void movesAsTheProgramDoes(String order, String move, String object, String expected) {
        GCompound compound = holding("c1", order);
        MOVES.get(move).accept(compound, objects.get(object));
        assertEquals(expected, order(compound));
    }

    /** Moves on the first occurrence after moves: the compound keeps track of which occurrence is first. */
    @Test
    void keepsItsOrderThroughASeriesOfMoves() {
        GCompound compound = holding("c1", "abcab");
        GObject a = objects.get("a");
        compound.sendToFront(a);
        assertEquals("bcaba", order(compound));
        compound.sendToBack(objects.get("b"));
        assertEquals("bcaba", order(compound));
        compound.sendForward(a);
        assertEquals("bcbaa", order(compound));
        compound.remove(a);
        assertEquals("bcba", order(compound));
        compound.sendBackward(a);
        assertEquals("bcab", order(compound));
    }

    @Test
    void theParentIsTheCompoundThatAddedItLastUntilTheProgramTakesItOut() {
        GObject a = objects.get("a");
        GCompound first = holding("c1", "a");
        GCompound second = holding("c2", "a");
        assertSame(second, a.parent());
        a.removeFromParent();
        assertNull(a.parent());
        assertEquals("", order(second));
        assertEquals("a", order(first));
        a.removeFromParent();
        assertEquals("a", order(first));
    }

    @Test
    void aDeletedObjectLeavesEveryCompoundThatHoldsIt() {
        GCompound first = holding("c1", "abab");
        GCompound second = holding("c2", "ca");
        model.delete("a");
        assertEquals("bb", order(first));
        assertEquals("c", order(second));
        assertNull(objects.get("a").parent());
    }

    @Test
    void takingEverythingOutLetsEachObjectGo() {
        GCompound compound = holding("c1", "aab");
        compound.removeAll();
        assertEquals("", order(compound));
        assertNull(objects.get("a").parent());
        assertNull(objects.get("b").parent());
    }

    @Test
    void refusesToHoldItself() {
        GCompound outer = holding("c1", "a");
        GCompound inner = holding("c2", "b");
        outer.add(inner);
        inner.add(outer);
        inner.add(inner);
        assertEquals("b", order(inner));
        assertSame(outer, inner.parent());
        assertNull(outer.parent());
    }

    /** Whether the compound took the object: it refuses one that would make it hold itself. */
    private static boolean taken(GCompound into, GObject added) {
        int before = into.children().size();
        into.add(added);
        return into.children().size() > before;
    }

    /**
     * The check looks down from the added compound and up from the receiving one
     * by turns: a chain back to the receiver is found from either end, whichever
     * side is deeper or wider, and a compound held by several closes no chain.
     */
    @Test
    void findsAChainBackToTheReceiverHoweverItsSidesDiffer() {
        int depth = 8;
        List<GCompound> chain = new ArrayList<>();
        GCompound shared = holding("shared", "ab");
        for (int i = 0; i < depth; i++) {
            chain.add(model.put(new GCompound("chain" + i)));
        }
        for (int i = 0; i < depth; i++) {
            if (i + 1 < depth) {
                chain.get(i).add(chain.get(i + 1));
            }
            chain.get(i).add(shared);
        }
        GCompound above = model.put(new GCompound("above"));
        GCompound alsoAbove = model.put(new GCompound("alsoAbove"));
        above.add(chain.get(0));
        alsoAbove.add(chain.get(0));
        List<String> wrong = new ArrayList<>();
        for (int into = 0; into < depth; into++) {
            for (int added = 0; added < depth; added++) {
                boolean refused = !taken(chain.get(into), chain.get(added));
                if (refused != (added <= into)) {
                    wrong.add("chain" + added + " into chain" + into + (refused ? " refused" : " taken"));
                }
            }
            if (taken(shared, chain.get(into))) {
                wrong.add("chain" + into + " into shared taken");
            }
        }
        if (taken(chain.get(depth - 1), alsoAbove)) {
            wrong.add("alsoAbove into the deepest taken");
        }
        if (!taken(above, alsoAbove)) {
            wrong.add("alsoAbove into above refused");
        }
        assertEquals(List.of(), wrong);
    }

    /**
     * Compounds nested far deeper than the thread's stack would take calls
     * within calls are still measured and hit-tested: each is placed at (1, 2)
     * in the one that holds it, and the deepest, scaled by 2, holds a 10 by 10
     * rectangle at its origin.
     */
    @Test
    void aNestingOfTenThousandIsMeasuredAndHitTested() {
        int depth = 10000;
        GCompound outermost = model.put(new GCompound("c0"));
        GCompound deepest = outermost;
        for (int i = 1; i < depth; i++) {
            GCompound inner = model.put(new GCompound("c" + i));
            inner.setLocation(1, 2);
            deepest.add(inner);
            deepest = inner;
        }
        deepest.scale(2, 2);
        deepest.add(objects.get("a"));
        double x = depth - 1;
        double y = 2 * (depth - 1);
        assertEquals(new Rectangle2D.Double(x, y, 20, 20), outermost.bounds());
        assertTrue(outermost.contains(x + 15, y + 15));
        assertFalse(outermost.contains(x + 25, y + 15));
        assertFalse(outermost.contains(x - 1, y));
    }

    @Test
    void theObjectOnTopAtAPointIsTheHighestVisibleOne() {
        GCompound compound = holding("c1", "abc");
        List<String> found = new ArrayList<>();
        found.add(compound.topmostAt(5, 5).id());
        objects.get("c").setVisible(false);
        found.add(compound.topmostAt(5, 5).id());
        compound.sendToFront(objects.get("a"));
        found.add(compound.topmostAt(5, 5).id());
        assertEquals(List.of("c", "b", "a"), found);
        assertNull(compound.topmostAt(50, 50));
    }
}
