package tvk.protocol;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.awt.geom.Rectangle2D;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;

/** Numbers as the program's stream writes them, and as the back end answers them. */
class NumbersTest {
    static Stream<Arguments> written() {
        return Stream.of(
                Arguments.of("0", 0.0),
                Arguments.of("-0", -0.0),
                Arguments.of("42", 42.0),
                Arguments.of("-7", -7.0),
                Arguments.of("+5", 5.0),
                Arguments.of("123456789012345", 123456789012345.0),
                Arguments.of("12345678901234567", 12345678901234567.0),
                Arguments.of("0.5", 0.5),
                Arguments.of("-2.5", -2.5),
                Arguments.of(".25", 0.25),
                Arguments.of("1e+07", 1e7),
                Arguments.of("1.23457e+06", 1.23457e6),
                Arguments.of("1E-05", 1e-5),
                Arguments.of("1e309", Double.POSITIVE_INFINITY),
                // The C++ stream's words for the special values, and Java's.
                Arguments.of("nan", Double.NaN),
                Arguments.of("-nan", Double.NaN),
                Arguments.of("inf", Double.POSITIVE_INFINITY),
                Arguments.of("-inf", Double.NEGATIVE_INFINITY),
                Arguments.of("Infinity", Double.POSITIVE_INFINITY),
                Arguments.of("NaN", Double.NaN));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("written")
    void readsWhatTheProgramWrites(String text, double expected) throws Args.Malformed {
        // assertEquals on Double objects tells -0.0 from 0.0.
        assertEquals(Double.valueOf(expected), Numbers.parse(text));
    }

    /** Java's own number syntax goes further than the program's: hexadecimal, type suffixes, blanks. */
    @ParameterizedTest
    @ValueSource(strings = {"", "-", "+", "abc", "1x", "0x10", "0x1p3", "1d", "1f", "1,5", "--1", "1e", "e5", " 1",
        "1 ", "in", "nanx"})
    void refusesWhatIsNoNumber(String text) {
        assertThrows(Args.Malformed.class, () -> Numbers.parse(text));
    }

    static Stream<Arguments> answered() {
        return Stream.of(
                Arguments.of(100.0, "100"),
                Arguments.of(-3.0, "-3"),
                Arguments.of(-0.0, "0"),
                Arguments.of(0.1, "0.1"),
                Arguments.of(1.0 / 3.0, "0.333333333"),
                Arguments.of(2.0 / 3.0, "0.666666667"),
                // A rotation by 90 degrees leaves such dust: far below a pixel, it is not answered.
                Arguments.of(100.00000000000001, "100"),
                Arguments.of(1e-10, "0"),
                Arguments.of(-1e-10, "0"),
                Arguments.of(123456.789, "123456.789"),
                // Plain decimals, never an exponent: the program reads them with its own conversion.
                Arguments.of(1e15, "1000000000000000"),
                Arguments.of(1e20, "100000000000000000000"),
                Arguments.of(Double.NaN, "nan"),
                Arguments.of(Double.POSITIVE_INFINITY, "inf"),
                Arguments.of(Double.NEGATIVE_INFINITY, "-inf"));
    }

    @ParameterizedTest(name = "{0} as {1}")
    @MethodSource("answered")
    void answersInPlainDecimals(double value, String expected) {
        assertEquals(expected, Numbers.format(value));
    }

    @Test
    void answersRectanglesAndSizesInTheFormsTheProgramReads() {
        assertEquals("GRectangle(1, 2.5, 3, 0.1)", Numbers.rectangle(new Rectangle2D.Double(1, 2.5, 3, 0.1)));
        assertEquals("GDimension(640, 480.5)", Numbers.dimension(640, 480.5));
    }
}
