package tvk.desktop;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.stream.Stream;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * The console window's text with the kind of each character beside it,
 * kept to its size: the kinds stay with their characters when the oldest
 * text goes.
 */
class TranscriptTest {
    private static final Transcript.Kind P = Transcript.Kind.PROGRAM;
    private static final Transcript.Kind E = Transcript.Kind.ERROR;
    private static final Transcript.Kind T = Transcript.Kind.TYPED;

    /** One piece appended: its text and kind. */
    private record Piece(String text, Transcript.Kind kind) {
    }

    /** A letter per character of the text: p, e or t for its kind. */
    private static String kinds(Transcript t) {
        StringBuilder b = new StringBuilder();
        for (int i = 0; i < t.getDocument().getLength(); i++) {
            b.append(Character.toLowerCase(t.kindAt(i).name().charAt(0)));
        }
        return b.toString();
    }

    /** Where each run of one kind ends, read run by run from the start as the painting reads them. */
    private static String runEnds(Transcript t) {
        StringBuilder b = new StringBuilder();
        int length = t.getDocument().getLength();
        for (int at = 0; at < length;) {
            at = Math.min(length, t.kindEnd(at));
            b.append(at).append(' ');
        }
        return b.toString().trim();
    }

    static Stream<Arguments> cases() {
        return Stream.of(
                Arguments.of("runs of each kind", 100,
                        new Piece[] {new Piece("ab", P), new Piece("cd", E), new Piece("e\n", T), new Piece("f", P)},
                        "abcde\nf", "ppeettp", "2 4 6 7"),
                Arguments.of("a kind appended twice is one run", 100,
                        new Piece[] {new Piece("ab", E), new Piece("cd", E), new Piece("", P), new Piece("e", P)},
                        "abcde", "eeeep", "4 5"),
                Arguments.of("the oldest characters go, their kinds with them", 5,
                        new Piece[] {new Piece("abcdef", P), new Piece("XYZ", E)}, "efXYZ", "ppeee", "2 5"),
                Arguments.of("a run that went whole is forgotten", 4,
                        new Piece[] {new Piece("ab", E), new Piece("cd", T), new Piece("efg", P)}, "defg", "tppp",
                        "1 4"),
                Arguments.of("the text cut at a run's start", 3,
                        new Piece[] {new Piece("ab", E), new Piece("cde", T)}, "cde", "ttt", "3"));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("cases")
    void eachCharacterKeepsItsKind(String name, int size, Piece[] pieces, String text, String kinds, String ends)
            throws Exception {
        Transcript t = new Transcript(size);
        for (Piece p : pieces) {
            t.append(p.text(), p.kind());
        }
        assertEquals(text, t.getText(), name);
        assertEquals(kinds, kinds(t), name);
        assertEquals(ends, runEnds(t), name);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("cases")
    void clearingForgetsTheKinds(String name, int size, Piece[] pieces, String text, String kinds, String ends) {
        Transcript t = new Transcript(size);
        for (Piece p : pieces) {
            t.append(p.text(), p.kind());
        }
        t.clear();
        t.append("xy", T);
        assertEquals("xy", t.getText(), name);
        assertEquals("tt", kinds(t), name);
    }
}
