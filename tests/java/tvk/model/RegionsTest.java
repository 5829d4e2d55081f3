package tvk.model;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import java.util.Map;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** A window's border regions: which holds what, named as the program names them. */
class RegionsTest {
    private final Regions regions = new Regions();
    private final GObject button = new GButton("b", "OK");
    private final GObject label = new GLabel("l", "text");

    private Map<Regions.Side, List<GObject>> held() {
        return Map.of(Regions.Side.NORTH, regions.objects(Regions.Side.NORTH),
                Regions.Side.SOUTH, regions.objects(Regions.Side.SOUTH),
                Regions.Side.WEST, regions.objects(Regions.Side.WEST),
                Regions.Side.EAST, regions.objects(Regions.Side.EAST));
    }

    private static Map<Regions.Side, List<GObject>> only(Regions.Side side, GObject... objects) {
        Map<Regions.Side, List<GObject>> all = new java.util.EnumMap<>(Regions.Side.class);
        for (Regions.Side s : Regions.Side.values()) {
            all.put(s, s == side ? List.of(objects) : List.of());
        }
        return all;
    }

    @Test
    void holdsObjectsInTheOrderAddedAndAnObjectInOneRegionAtMost() {
        regions.add("NORTH", button);
        regions.add("NORTH", label);
        assertEquals(only(Regions.Side.NORTH, button, label), held());
        regions.add(" south ", button);
        assertEquals(Map.of(Regions.Side.NORTH, List.of(label), Regions.Side.SOUTH, List.of(button),
                Regions.Side.WEST, List.of(), Regions.Side.EAST, List.of()), held());
    }

    @Test
    void theCanvasStandsInTheMiddleAndUnknownNamesChangeNothing() {
        regions.add("CENTER", button);
        regions.add("middle", button);
        regions.add("", button);
        assertEquals(only(null), held());
        assertTrue(regions.showNothing());
    }

    @Test
    void removesFromTheNamedRegionOnly() {
        regions.add("east", button);
        regions.remove("WEST", button);
        assertEquals(only(Regions.Side.EAST, button), held());
        regions.remove("East", button);
        assertEquals(only(null), held());
    }

    static Stream<Arguments> alignments() {
        return Stream.of(
                Arguments.of("LEFT", Regions.Alignment.START),
                Arguments.of("top", Regions.Alignment.START),
                Arguments.of(" Center ", Regions.Alignment.CENTER),
                Arguments.of("RIGHT", Regions.Alignment.END),
                Arguments.of("bottom", Regions.Alignment.END),
                // An unknown name leaves the alignment as it was, centred.
                Arguments.of("MIDDLE", Regions.Alignment.CENTER),
                Arguments.of("", Regions.Alignment.CENTER));
    }

    @ParameterizedTest(name = "\"{0}\" is {1}")
    @MethodSource("alignments")
    void alignsByTheNamesTheProgramUses(String name, Regions.Alignment expected) {
        regions.align("south", name);
        assertEquals(expected, regions.alignment(Regions.Side.SOUTH));
        assertEquals(Regions.Alignment.CENTER, regions.alignment(Regions.Side.NORTH));
    }

    @Test
    void showsNothingWhileAllItHoldsIsHidden() {
        regions.add("NORTH", button);
        button.setVisible(false);
        assertTrue(regions.showNothing());
        button.setVisible(true);
        assertFalse(regions.showNothing());
    }

    @Test
    void aDeletedObjectLeavesTheRegionsOfEveryWindow() {
        Model model = new Model(List.of());
        GWindow first = model.createWindow("w1", 100, 100, "t1");
        GWindow second = model.createWindow("w2", 100, 100, "t2");
        model.put(button);
        first.regions().add("SOUTH", button);
        second.regions().add("WEST", button);
        model.delete("b");
        assertTrue(first.regions().objects(Regions.Side.SOUTH).isEmpty());
        assertTrue(second.regions().objects(Regions.Side.WEST).isEmpty());
    }
}
