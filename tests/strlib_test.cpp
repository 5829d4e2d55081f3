/*
 * Checks the conversions between values and text, the string operations, and the writing and
 * reading of quoted strings. Many tests walk a table of cases and name the failing text; errors
 * are compared by message through errorOf. Number parsing is checked a second time against
 * formatted stream input by way of streamAccepts. Quoting is checked in each direction by itself
 * and then as a round trip, where the output of written() is fed to readQuotedString.
 */
#include "strlib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/error_of.h"

namespace {

// Copies the pieces into a std::vector, so that one expected list serves both split and
// stringSplit.
std::vector<std::string> piecesOf(const Vector<std::string>& v) {
    std::vector<std::string> out;
    for (const std::string& s : v) out.push_back(s);
    return out;
}

// ---- Values to text ----

TEST(StrlibToText, IntegersAndLongs) {
    EXPECT_EQ(integerToString(0), "0");
    EXPECT_EQ(integerToString(-42), "-42");
    // The smallest int has no positive counterpart, so a conversion that negated first would
    // overflow.
    EXPECT_EQ(integerToString(std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(longToString(std::numeric_limits<long>::max()), "9223372036854775807");
    EXPECT_EQ(longToString(std::numeric_limits<long>::min()), "-9223372036854775808");
}

TEST(StrlibToText, RealsUseSixSignificantDigitsAndUpperCase) {
    struct Case { double value; const char* text; };
    // 123456.7 rounds to six digits and stays plain as 123457, while 1234567.0 would need seven
    // and turns to an exponent. At the small end 0.0001 is still plain and 0.00001 is not. 1e300 *
    // 1e10 overflows to infinity.
    const Case cases[] = {
        {3.0, "3"}, {0.5, "0.5"}, {1.5, "1.5"}, {100.0, "100"}, {-2.5, "-2.5"},
        {123456.7, "123457"}, {1234567.0, "1.23457E+06"}, {1e20, "1E+20"},
        {0.00001, "1E-05"}, {0.0001, "0.0001"}, {1.0 / 3, "0.333333"}, {-0.0, "-0"},
        {1e300 * 1e10, "INF"}, {-1e300 * 1e10, "-INF"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {-std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {std::nan(""), "NAN"},
        {-std::numeric_limits<double>::max(), "-1.79769E+308"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(realToString(c.value), c.text) << "value " << c.value;
    }
    // Whether this NaN has its sign bit set depends on the platform, so the text must not show the
    // sign.
    double zero = 0.0;
    EXPECT_EQ(realToString(zero / zero), "NAN") << "the default NaN, which printf writes as -NAN";
}

TEST(StrlibToText, BoolsAndChars) {
    EXPECT_EQ(boolToString(true), "true");
    EXPECT_EQ(boolToString(false), "false");
    EXPECT_EQ(boolToString(7), "true");
    EXPECT_EQ(boolToString(0), "false");
    EXPECT_EQ(charToString('x'), "x");
    // The count is needed because a plain "\0" literal would give an empty string, not one null
    // byte.
    EXPECT_EQ(charToString('\0'), std::string(1, '\0'));
}

// ---- Text to values ----

TEST(StrlibFromText, IntegersAcceptBlanksAroundOneNumber) {
    struct Case { std::string text; int value; };
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, even
    // with a minus before it.
    const Case cases[] = {
        {" 42 ", 42}, {"+7", 7}, {"-7", -7}, {"007", 7}, {"\t\n-0\r\v\f", 0},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stringToInteger(c.text), c.value) << "\"" << c.text << "\"";
        EXPECT_TRUE(stringIsInteger(c.text)) << "\"" << c.text << "\"";
    }
}

TEST(StrlibFromText, BadIntegersFailWithTheTextAsGiven) {
    // The length 2 keeps the null byte in the text. "\xA0" and "5" are separate literals because a
    // hex escape would otherwise take the 5 as a further digit.
    const std::string bad[] = {
        "12x", "12 34", "0x10", "1.5", "", "   ", "2147483648", "-2147483649", "+", "-",
        "+-5", "- 5", "5-", "x12", "1e3", std::string("1\0", 2), "\xA0" "5",
    };
    for (const auto& text : bad) {
        // The message must repeat the text untrimmed: three blanks appear as three blanks between
        // the parentheses.
        EXPECT_EQ(errorOf([&] { stringToInteger(text); }),
                  "stringToInteger: Illegal integer format (" + text + ")");
        EXPECT_FALSE(stringIsInteger(text)) << "\"" << text << "\"";
    }
    EXPECT_EQ(errorOf([] { stringToInteger("12x"); }), "stringToInteger: Illegal integer format (12x)");
}

TEST(StrlibFromText, LongsHaveSixtyFourBitsAndTheirOwnMessage) {
    EXPECT_EQ(stringToLong("2147483648"), 2147483648L);
    EXPECT_EQ(stringToLong(" -9223372036854775808 "), std::numeric_limits<long>::min());
    EXPECT_TRUE(stringIsLong("9223372036854775807"));
    EXPECT_FALSE(stringIsLong("9223372036854775808"));
    EXPECT_EQ(errorOf([] { stringToLong("x"); }), "stringToInteger: Illegal long format (x)");
}

TEST(StrlibFromText, Reals) {
    struct Case { std::string text; double value; };
    // A number too small for a double is accepted as 0, as 1e-400 shows, whereas one too large,
    // such as 1e400 in the next test, is refused.
    const Case cases[] = {
        {"1e3", 1000}, {".5", 0.5}, {"5.", 5}, {" -2.5 ", -2.5}, {"+.25", 0.25}, {"1E+2", 100},
        {"0.1", 0.1}, {"1e-400", 0.0}, {"4.9e-324", 4.9e-324}, {"-0", -0.0},
        {"1.7976931348623157e308", 1.7976931348623157e308},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stringToReal(c.text), c.value) << "\"" << c.text << "\"";
        EXPECT_TRUE(stringIsReal(c.text) && stringIsDouble(c.text)) << "\"" << c.text << "\"";
    }
    // -0.0 compares equal to 0.0, so the table cannot show a lost sign.
    EXPECT_TRUE(std::signbit(stringToReal("-0")));
}

TEST(StrlibFromText, BadRealsFail) {
    // Words for infinity and NaN and hexadecimal reals are forms that C's strtod takes; here they
    // must be refused.
    const std::string bad[] = {
        "1e400", "-1e400", "inf", "nan", "-inf", "infinity", "1e", "1e+", ".", "-.", "0x1p3",
        "1.5.3", "e5", ".e5", "", " ", "1 2", "+-1", "1,5",
    };
    for (const auto& text : bad) {
        EXPECT_EQ(errorOf([&] { stringToReal(text); }),
                  "stringToReal: Illegal floating-point format (" + text + ")");
        EXPECT_FALSE(stringIsReal(text)) << "\"" << text << "\"";
        EXPECT_FALSE(stringIsDouble(text)) << "\"" << text << "\"";
    }
}

// The parse rule stated with the standard stream, checked against a table
// of awkward texts: both must accept the same texts and read the same values.
template <typename Number>
bool streamAccepts(const std::string& text, Number& value) {
    // The added blank lets a number at the end of the text stop at a character instead of at the
    // end of input. Skipping blanks then reaches the end only if nothing else is left: "12"
    // passes, but "1 2" stops at the 2 and is refused.
    std::istringstream in(text + " ");
    in >> value;
    // Overflow also sets the fail state, so 2147483648 is refused as an int and accepted where
    // long has 64 bits.
    if (in.fail()) return false;
    in >> std::ws;
    return in.eof();
}

TEST(StrlibFromText, NumbersAgreeWithFormattedStreamInput) {
    const std::string texts[] = {
        "0", "-0", "+0", "00", "12", " 12", "12 ", "1 2", "+", "-", "++1", "--1", "+-1", "-+1",
        "9", "99999999999", "-99999999999", "2147483647", "2147483648", "-2147483648", "-2147483649",
        "9223372036854775807", "9223372036854775808", "-9223372036854775809",
        "1.", ".1", "1.e5", "1e05", "1E-5", "1e+", "1e-", "1e", "e1", ".", "..1", "1..",
        "0.30000000000000004", "123456789012345678901234567890", "2.2250738585072014e-308",
        "2.4703282292062328e-324", "1e-330", "1.8e308", "-1.8e308", "0x1A", "0b1", "1f", "1d", "1L",
        "inf", "NAN", "\t7\n", "7\x80", "\v-3.5e2\f",
    };
    for (const auto& text : texts) {
        int expectedInt = 0;
        long expectedLong = 0;
        double expectedReal = 0;
        bool intOk = streamAccepts(text, expectedInt);
        bool longOk = streamAccepts(text, expectedLong);
        bool realOk = streamAccepts(text, expectedReal);
        // Stops on a disagreement, because the conversions below would raise an error for a text
        // that the library refuses.
        ASSERT_EQ(stringIsInteger(text), intOk) << "int \"" << text << "\"";
        ASSERT_EQ(stringIsLong(text), longOk) << "long \"" << text << "\"";
        ASSERT_EQ(stringIsReal(text), realOk) << "real \"" << text << "\"";
        // On overflow the stream stores the limit of the type, so the values are worth comparing
        // only when the text was accepted.
        if (intOk) {
            EXPECT_EQ(stringToInteger(text), expectedInt) << "\"" << text << "\"";
        }
        if (longOk) {
            EXPECT_EQ(stringToLong(text), expectedLong) << "\"" << text << "\"";
        }
        if (realOk) {
            EXPECT_EQ(stringToReal(text), expectedReal) << "\"" << text << "\"";
        }
    }
}

TEST(StrlibFromText, BoolsAreTheWordsTrueAndFalse) {
    // Blanks around the word are allowed here, though stringIsBool below refuses the same text.
    EXPECT_TRUE(stringToBool(" true "));
    EXPECT_FALSE(stringToBool("false"));
    const std::string bad[] = {"True", "1", "0", "truex", "tru", "", "true false"};
    for (const auto& text : bad) {
        EXPECT_EQ(errorOf([&] { stringToBool(text); }), "stringToBool: Illegal bool format (" + text + ")");
    }
    EXPECT_TRUE(stringIsBool("true"));
    EXPECT_TRUE(stringIsBool("false"));
    EXPECT_FALSE(stringIsBool(" true ")) << "no blanks allowed";
    EXPECT_FALSE(stringIsBool("1"));
}

TEST(StrlibFromText, CharIsTheOneNonBlankByte) {
    EXPECT_EQ(stringToChar(" x "), 'x');
    // This byte is negative where char is signed, and it must still count as a character that is
    // not blank.
    EXPECT_EQ(stringToChar("\xE9"), '\xE9');
    for (const std::string text : {"", "  ", "xy", " x y "}) {
        EXPECT_EQ(errorOf([&] { stringToChar(text); }),
                  "stringToChar: string must contain exactly 1 non-whitespace character") << "\"" << text << "\"";
    }
}

// ---- Operations ----

TEST(StrlibOperations, TrimRemovesCLocaleBlanksOnly) {
    struct Case { std::string text; std::string trimmed; };
    const Case cases[] = {
        {"\t a b \n", "a b"}, {"   ", ""}, {"", ""}, {"x", "x"}, {"\v\f\rx\r", "x"},
        {"\xA0x\xA0", "\xA0x\xA0"},   // a non-breaking space byte is no blank
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trim(c.text), c.trimmed) << "\"" << c.text << "\"";
    }
}

TEST(StrlibOperations, CaseMappingTouchesAsciiLettersOnly) {
    EXPECT_EQ(toUpperCase("a1\xC3\xA9z"), "A1\xC3\xA9Z");
    // "@" (64) and "[" (91) lie just outside the letters 65 to 90, so a range one too wide at
    // either end would change them.
    EXPECT_EQ(toLowerCase("AbC\xC9@["), "abc\xC9@[");
    std::string allBytes;
    for (int b = 128; b < 256; b++) allBytes += static_cast<char>(b);
    EXPECT_EQ(toUpperCase(allBytes), allBytes);
    EXPECT_EQ(toLowerCase(allBytes), allBytes);
    EXPECT_TRUE(equalsIgnoreCase("ABC", "abc"));
    EXPECT_FALSE(equalsIgnoreCase("abc", "abcd"));
    EXPECT_FALSE(equalsIgnoreCase("\xC9", "\xE9")) << "no case for bytes above 127";
    // These two differ by 32, just like a capital and its small letter, so folding case without
    // first checking for a letter would make them equal.
    EXPECT_FALSE(equalsIgnoreCase("[", "{"));
}

TEST(StrlibOperations, PrefixesAndSuffixes) {
    struct Case { std::string text; std::string part; bool starts; bool ends; };
    const Case cases[] = {
        {"abc", "", true, true}, {"abc", "ab", true, false}, {"abc", "bc", false, true},
        {"ab", "abc", false, false}, {"", "", true, true}, {"abc", "abc", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(startsWith(c.text, c.part), c.starts) << c.text << " / " << c.part;
        EXPECT_EQ(endsWith(c.text, c.part), c.ends) << c.text << " / " << c.part;
    }
    // An empty text has no first or last character to compare, so the answer must be false.
    EXPECT_FALSE(startsWith("", 'a'));
    EXPECT_FALSE(endsWith("", 'a'));
    EXPECT_TRUE(startsWith("ab", 'a'));
    EXPECT_TRUE(endsWith("ab", 'b'));
    EXPECT_FALSE(endsWith("ab", 'a'));
}

TEST(StrlibOperations, IndexOf) {
    struct Case { std::string text; std::string search; int start; int index; };
    // An empty search is found at the start index as long as that is not past the end: in "abc"
    // index 3 gives 3 and index 4 gives -1. A negative start finds nothing, even for "a" at index
    // 0.
    const Case cases[] = {
        {"abcabc", "c", 3, 5}, {"abcabc", "c", 0, 2}, {"abc", "", 3, 3}, {"abc", "", 4, -1},
        {"abc", "a", -1, -1}, {"abc", "bcd", 1, -1}, {"abc", "x", 0, -1}, {"aaa", "aa", 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stringIndexOf(c.text, c.search, c.start), c.index)
            << c.text << " / " << c.search << " from " << c.start;
    }
}

TEST(StrlibOperations, ReplaceResumesAfterEachReplacement) {
    struct Case { std::string text; std::string old; std::string repl; int limit; std::string result; int count; };
    // A limit of -1 means no limit and 0 means no replacement. In the "aa" row the text put in is
    // not searched again; otherwise replacing "a" by "aa" would go on for ever.
    const Case cases[] = {
        {"a.b.c", ".", "/", 1, "a/b.c", 1},
        {"a.b.c", ".", "/", -1, "a/b/c", 2},
        {"a.b.c", ".", "/", 0, "a.b.c", 0},
        {"aa", "a", "aa", -1, "aaaa", 2},
        {"xyz", "y", "", -1, "xz", 1},
        {"abc", "", "-", 2, "--abc", 2},      // each insertion after the one before
        {"abc", "", "-", -1, "abc", 0},       // unbounded empty search: nothing replaced
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        // The version in place returns the count and changes its argument, while stringReplace
        // returns the new text; both must agree on the result.
        EXPECT_EQ(stringReplaceInPlace(text, c.old, c.repl, c.limit), c.count) << c.text << " " << c.limit;
        EXPECT_EQ(text, c.result) << c.text << " " << c.limit;
        EXPECT_EQ(stringReplace(c.text, c.old, c.repl, c.limit), c.result) << c.text << " " << c.limit;
    }
}

TEST(StrlibOperations, SplitKeepsInnerEmptyPiecesButNoEmptyLastOne) {
    struct Case { std::string text; std::string delimiter; int limit; std::vector<std::string> pieces; };
    // The limit counts cuts, not pieces: a limit of 1 splits "a,b,c" into "a" and "b,c". Only an
    // empty piece at the very end is dropped, so "," gives one empty piece and "" gives none. An
    // empty delimiter cuts off empty pieces up to the limit, but with no limit it does not cut at
    // all.
    const Case cases[] = {
        {"a,,b", ",", -1, {"a", "", "b"}},
        {",a", ",", -1, {"", "a"}},
        {"a,b,", ",", -1, {"a", "b"}},
        {",", ",", -1, {""}},
        {"", ",", -1, {}},
        {"a,b,c", ",", 1, {"a", "b,c"}},
        {"a,b,c", ",", 0, {"a,b,c"}},
        {"", ",", 0, {}},
        {"a::b::", "::", -1, {"a", "b"}},
        {"ab", "", 2, {"", "", "ab"}},
        {"ab", "", -1, {"ab"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stringSplit(c.text, c.delimiter, c.limit), c.pieces)
            << "\"" << c.text << "\" at \"" << c.delimiter << "\" limit " << c.limit;
        EXPECT_EQ(piecesOf(split(c.text, c.delimiter, c.limit)), c.pieces)
            << "\"" << c.text << "\" at \"" << c.delimiter << "\" limit " << c.limit;
    }
}

// ---- Quoted strings ----

std::string written(const std::string& text, bool forceQuotes) {
    std::ostringstream out;
    writeQuotedString(out, text, forceQuotes);
    return out.str();
}

TEST(StrlibQuoting, WritesEveryByteInItsOneForm) {
    struct Case { std::string text; bool force; std::string out; };
    // A byte with no short escape takes three octal digits: the double quote (34) becomes \042 and
    // byte 27 becomes \033. The fixed width keeps a digit that follows from being read as part of
    // the escape. A backslash is doubled even when no quotes are written.
    const Case cases[] = {
        {"", true, "\"\""},
        {"say \"hi\"", true, "\"say \\042hi\\042\""},
        {"a\tb", true, "\"a\\tb\""},
        {"it's", true, "\"it's\""},
        {"\xC3\xA9", true, "\"\\303\\251\""},
        {"abc", false, "abc"},
        {"a,b", false, "\"a,b\""},
        {"a b", false, "\"a b\""},
        {"\\", true, "\"\\\\\""},
        {"\\", false, "\\\\"},
        {std::string("\0\x1b\x7f\xff", 4), true, "\"\\000\\033\\177\\377\""},
        {"\a\b\n\v\f\r", true, "\"\\a\\b\\n\\v\\f\\r\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(written(c.text, c.force), c.out) << "\"" << c.text << "\" force " << c.force;
    }
}

TEST(StrlibQuoting, NeedsQuotingForDelimitersAndBlanks) {
    struct Case { std::string text; bool needs; };
    // A closing bracket counts as a delimiter and needs quotes; an opening one does not.
    const Case cases[] = {
        {"abc", false}, {"", false}, {"a,b", true}, {"a:b", true}, {"a)", true}, {"}", true},
        {"]", true}, {"a\nb", true}, {"a b", true}, {"a\tb", true}, {"(a", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stringNeedsQuoting(c.text), c.needs) << "\"" << c.text << "\"";
    }
}

// Shared by the tests of complete and of unterminated input.
struct ReadCase {
    std::string input;
    std::string value;
    std::string left;    // what remains in the stream
};

TEST(StrlibQuoting, ReadsQuotedAndBareValues) {
    // Octal \101 is 65, "A". Each digit multiplies by 8 and adds, and an 8 is taken as a digit
    // too, so \18 gives 1 * 8 + 8 = 16. \777 is 511, of which the low byte 255 stays. \x with no
    // hex digit gives a null byte, and the "g" follows as text. A bare value keeps its inner
    // blanks and loses those at its end.
    const ReadCase cases[] = {
        {"  \"a\\nb\" rest", "a\nb", " rest"},
        {"'x'", "x", ""},
        {"\"'\"", "'", ""},
        {"'\"'", "\"", ""},
        {"\"\\101\\x42\"", "AB", ""},
        {"\"\\x4\"", "\x04", ""},
        {"\"\\18\"", "\x10", ""},
        {"\"\\q\"", "q", ""},
        {"\"\\777\"", "\xFF", ""},
        {"\"\\1012\"", "A2", ""},              // three octal digits at most
        {"\"\\x414\"", "A4", ""},              // two hex digits at most
        {"\"\\xg\"", std::string("\0g", 2), ""},
        {"\"\\a\\b\\f\\r\\t\\v\\\\\\'\\\"\"", "\a\b\f\r\t\v\\'\"", ""},
        {"\"a,\nb\" x", "a,\nb", " x"},
        {"abc, def", "abc", ", def"},
        {"  hello world  ]", "hello world", "]"},
        {"x", "x", ""},
        {"ab\ncd", "ab", "\ncd"},
        {"a\\n:", "a\\n", ":"},                // no escapes in a bare value
        {",x", ",x", ""},                      // the first byte always belongs to the value
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        // The old content must be replaced, not added to.
        std::string value = "stale";
        readQuotedString(in, value);
        EXPECT_EQ(value, c.value) << "input \"" << c.input << "\"";
        EXPECT_FALSE(in.fail()) << "input \"" << c.input << "\"";
        // Reads straight from the buffer, which works even after the end of input has been noted
        // and keeps leading blanks that >> would skip.
        std::string left(std::istreambuf_iterator<char>(in.rdbuf()), {});
        EXPECT_EQ(left, c.left) << "input \"" << c.input << "\"";
    }
}

TEST(StrlibQuoting, InputEndingInsideQuotesIsUnterminated) {
    // An escape cut off by the end of input is dropped, even \101 with all three digits present. A
    // double quote does not close a single-quoted string, so it stays in the value.
    const ReadCase cases[] = {
        {"\"abc", "abc", ""},
        {"\"a\\", "a", ""},
        {"\"a\\x", "a", ""},
        {"\"a\\x4", "a", ""},
        {"\"a\\101", "a", ""},
        {"'a\"", "a\"", ""},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        std::string value;
        EXPECT_EQ(errorOf([&] { readQuotedString(in, value); }), "Unterminated string") << c.input;
        // The text read so far must be in value although the call raised an error.
        EXPECT_EQ(value, c.value) << c.input;
        EXPECT_TRUE(in.eof()) << c.input;
    }
}

TEST(StrlibQuoting, BlankInputLeavesEmptyValueAndFailedStream) {
    for (const std::string input : {"", "  \t\n "}) {
        std::istringstream in(input);
        std::string value = "stale";
        readQuotedString(in, value);
        EXPECT_EQ(value, "") << "\"" << input << "\"";
        // With no value to read the stream must fail, which lets a caller's reading loop end;
        // value is emptied as well.
        EXPECT_TRUE(in.fail() && in.eof()) << "\"" << input << "\"";
    }
}

TEST(StrlibQuoting, BareValueAtEndOfInputLeavesStreamUsable) {
    std::istringstream in("word");
    std::string value;
    readQuotedString(in, value);
    EXPECT_EQ(value, "word");
    // Reaching the end while reading a value is no failure, so a caller has to test fail(), not
    // eof(), to learn whether a value came.
    EXPECT_TRUE(in.eof());
    EXPECT_FALSE(in.fail()) << "a value was read";
}

TEST(StrlibQuoting, EveryByteRoundTripsThroughForcedQuotes) {
    // Built byte by byte because it contains a null, at which a literal would end.
    std::string all;
    for (int b = 0; b < 256; b++) all += static_cast<char>(b);
    const std::string texts[] = {all, "", "\"", "\\", "'", "x\\101", "\\x41"};
    for (const auto& text : texts) {
        // The text after the closing quote shows that reading stops right behind it: the next byte
        // must be the comma.
        std::istringstream in(written(text, true) + ",next");
        std::string value;
        readQuotedString(in, value);
        EXPECT_EQ(value, text);
        EXPECT_EQ(in.get(), ',') << "after " << ::testing::PrintToString(text);
    }
}

TEST(StrlibQuoting, UnquotedTextsThatNeedNoQuotesRoundTrip) {
    // Quotes are not forced, so the writer has to add them where blanks, a comma or a tab would
    // spoil a bare value; "abc" and "(paren" go out bare.
    const std::string texts[] = {"abc", " padded ", "a b", "x,y", "tab\there", "(paren"};
    for (const auto& text : texts) {
        std::istringstream in(written(text, false));
        std::string value;
        readQuotedString(in, value);
        EXPECT_EQ(value, text) << "written as " << written(text, false);
    }
}

}  // namespace

namespace {

// Counts flushes of the stream written to it.
class FlushCounter : public std::stringbuf {
public:
    int flushes = 0;
protected:
    // Flushing an ostream calls sync on its buffer, which makes this the place to count; the base
    // result is passed on so that the flush still reports success.
    int sync() override {
        flushes++;
        return std::stringbuf::sync();
    }
};

TEST(StrlibQuoting, ReadingFlushesTheTiedStream) {
    FlushCounter counter;
    std::ostream prompt(&counter);
    std::istringstream in("\"answer\"");
    // A stream flushes the one tied to it before it reads, as cin does with cout.
    in.tie(&prompt);
    prompt << "Name? ";
    std::string value;
    readQuotedString(in, value);
    EXPECT_EQ(value, "answer");
    // Exactly one flush is expected for eight bytes of input, so the reader must not start a new
    // formatted or unformatted read that flushes again for every byte.
    EXPECT_EQ(counter.flushes, 1) << "a prompt shows before the program waits for input";
}

}  // namespace
