package tvk.protocol;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Arrays;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The arguments of a command line, read by its declared schema: what each kind takes and what it refuses. */
class ArgsTest {
    /** The arguments of "Test.command(" followed by the text, by the schema. */
    private static Args parse(String schema, String arguments) throws Args.Malformed {
        String line = "Test.command(" + arguments;
        return Args.parse(line, line.indexOf('(') + 1, Args.schema(schema));
    }

    /** The value of each argument of a parsed line, by its kind. */
    private static List<Object> values(String schema, Args a) {
        Args.Kind[] kinds = Args.schema(schema);
        Object[] values = new Object[kinds.length];
        for (int i = 0; i < kinds.length; i++) {
            values[i] = switch (kinds[i]) {
                case ID, WINDOW -> a.id(i);
                case QUOTED, RAW -> a.text(i);
                case NUMBER -> a.number(i);
                case INTEGER -> a.integer(i);
                case BOOLEAN -> a.bool(i);
                case OPTIONS -> a.options(i);
            };
        }
        return Arrays.asList(values);
    }

    static Stream<Arguments> wellFormed() {
        return Stream.of(
                Arguments.of("", ")", List.of()),
                Arguments.of("id", "\"0x1a\")", List.of("0x1a")),
                Arguments.of("id number number", "\"0x1\", 10, -2.5)", List.of("0x1", 10.0, -2.5)),
                Arguments.of("id number", "  \"0x1\" ,  3  )", List.of("0x1", 3.0)),
                Arguments.of("number number", "1e+07, 1.0E-5)", List.of(1e7, 1e-5)),
                // Lists compare doubles with equals, which tells -0.0 from 0.0 and takes NaN as itself.
                Arguments.of("number number", "-0, 0)", List.of(-0.0, 0.0)),
                Arguments.of("number", "nan)", List.of(Double.NaN)),
                Arguments.of("number number", "inf, -inf)", List.of(Double.POSITIVE_INFINITY, Double.NEGATIVE_INFINITY)),
                Arguments.of("integer integer", "-42, 2147483647)", List.of(-42, Integer.MAX_VALUE)),
                Arguments.of("boolean boolean", "true, false)", List.of(true, false)),
                // The program's escapes: the simple ones, octal and hexadecimal codes.
                Arguments.of("quoted", "\"a\\nb\\t\\\"q\\\"\\\\\")", List.of("a\nb\t\"q\"\\")),
                Arguments.of("quoted", "\"\\101\\0\\x41\\xff\")", List.of("A\0A\u00ff")),
                // The library writes a double quote and every byte it cannot show as three octal digits;
                // a digit after them, or a hexadecimal one after two, is a character of its own.
                Arguments.of("quoted", "\"\\042q\\0421\\3779\\x41B\")", List.of("\"q\"1\u00ff9AB")),
                Arguments.of("quoted", "\"\")", List.of("")),
                // A raw text that ends the line runs to its closing "\")", double quotes and all.
                Arguments.of("id raw", "\"0x1\", \"He said \"hi\"\")", List.of("0x1", "He said \"hi\"")),
                // A raw text before another argument ends at its next double quote, and is not unescaped.
                Arguments.of("id raw raw", "\"0x1\", \"SOUTH\", \"a\\n\")", List.of("0x1", "SOUTH", "a\\n")),
                Arguments.of("quoted options quoted", "\"m\", {\"a\", \"b,c\", \"\"}, \"b,c\")",
                        List.of("m", List.of("a", "b,c", ""), "b,c")),
                Arguments.of("options", "{ })", List.of(List.of())),
                Arguments.of("options", "{ \"x\" , \"y\" })", List.of(List.of("x", "y"))),
                Arguments.of("quoted quoted integer window", "\"m\", \"t\", 1, \"\")", List.of("m", "t", 1, "")));
    }

    @ParameterizedTest(name = "{0}: {1}")
    @MethodSource("wellFormed")
    void readsEachKindOfArgument(String schema, String arguments, List<Object> expected) throws Args.Malformed {
        assertEquals(expected, values(schema, parse(schema, arguments)));
    }

    static Stream<Arguments> malformed() {
        return Stream.of(
                Arguments.of("", "1)", "expected ')'"),
                Arguments.of("", "", "expected ')'"),
                Arguments.of("id", "0x1)", "expected '\"'"),
                Arguments.of("id", "\"0x1)", "unterminated text"),
                Arguments.of("id", "\"0x1\")x", "text after the closing parenthesis"),
                Arguments.of("id", "\"0x1\"", "expected ')'"),
                Arguments.of("id id", "\"a\")", "expected ','"),
                Arguments.of("number number", "1 2)", "expected ','"),
                Arguments.of("number", ")", "missing value"),
                Arguments.of("number", "abc)", "not a number: abc"),
                Arguments.of("number", "0x10)", "not a number: 0x10"),
                Arguments.of("number", "1d)", "not a number: 1d"),
                Arguments.of("integer", "1.5)", "not an integer: 1.5"),
                Arguments.of("integer", "2147483648)", "not an integer: 2147483648"),
                Arguments.of("boolean", "yes)", "not a boolean: yes"),
                Arguments.of("boolean", "TRUE)", "not a boolean: TRUE"),
                Arguments.of("quoted", "\"abc)", "unterminated quoted text"),
                Arguments.of("quoted", "\"abc\\", "unterminated quoted text"),
                Arguments.of("id raw", "\"0x1\", \"abc)", "raw text does not end the line"),
                Arguments.of("options", "\"a\")", "expected '{'"),
                Arguments.of("options", "{\"a\" \"b\"})", "expected ','"),
                Arguments.of("options", "{\"a\",)", "expected '\"'"));
    }

    @ParameterizedTest(name = "{0}: {1}")
    @MethodSource("malformed")
    void refusesAMalformedLineSayingWhy(String schema, String arguments, String why) {
        Args.Malformed e = assertThrows(Args.Malformed.class, () -> parse(schema, arguments));
        assertTrue(e.getMessage().contains(why), () -> "\"" + e.getMessage() + "\" should say " + why);
    }
}
