/*
 * Pins down how TokenScanner splits text, reports errors, classifies tokens and decodes string
 * literals. The splitting tests build a fresh scanner for each table row, switch on options with
 * configure and compare the whole list that tokensOf gathers. An empty token marks the end of
 * input, so draining a scanner means calling nextToken until it returns one. Failures are compared
 * as message text through errorOf, which yields an empty string when the call succeeds.
 */
#include "tokenscanner.h"

#include "error.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Bit flags, so a row can combine them. USUAL is 1 + 2 + 4, which leaves comments off; USUAL |
// COMMENTS gives 15.
enum Options { NONE = 0, WHITESPACE = 1, NUMBERS = 2, STRINGS = 4, COMMENTS = 8, USUAL = 7 };

// A set bit switches a feature on but a clear bit switches nothing off, so this belongs on a newly
// built scanner.
void configure(TokenScanner& scanner, int options) {
    if (options & WHITESPACE) scanner.ignoreWhitespace();
    if (options & NUMBERS) scanner.scanNumbers();
    if (options & STRINGS) scanner.scanStrings();
    if (options & COMMENTS) scanner.ignoreComments();
}

// Every token up to the end of input (which is not included).
std::vector<std::string> tokensOf(TokenScanner& scanner) {
    std::vector<std::string> tokens;
    for (std::string token = scanner.nextToken(); !token.empty(); token = scanner.nextToken()) {
        tokens.push_back(token);
        if (tokens.size() > 1000) break;   // a scanner that never ends fails the comparison
    }
    return tokens;
}

struct ScanCase {
    std::string input;
    int options;
    std::vector<std::string> tokens;
};

TEST(TokenScanner, SplitsInputIntoTokens) {
    const ScanCase cases[] = {
        {"f(12, -3.5E2)", USUAL, {"f", "(", "12", ",", "-", "3.5E2", ")"}},
        {"say(\"a, b\" 'c')", USUAL, {"say", "(", "\"a, b\"", "'c'", ")"}},
        {"3.", USUAL, {"3."}},
        {"1.2.3", USUAL, {"1.2", ".", "3"}},
        {".5", USUAL, {".", "5"}},
        {"12Ex", USUAL, {"12", "Ex"}},
        {"12E", USUAL, {"12", "E"}},
        {"12e+x", USUAL, {"12", "e", "+", "x"}},
        {"12e-", USUAL, {"12", "e", "-"}},
        {"1e5 2E-3 4e+07x", USUAL, {"1e5", "2E-3", "4e+07", "x"}},
        {"123abc", WHITESPACE, {"123abc"}},
        {"12.5", WHITESPACE, {"12", ".", "5"}},
        {"123abc", USUAL, {"123", "abc"}},
        {"a b\t", NONE, {"a", " ", "b", "\t"}},
        {"a // note\nb", USUAL | COMMENTS, {"a", "b"}},
        {"a/b", USUAL | COMMENTS, {"a", "/", "b"}},
        {"a /* x */ b /* open", USUAL | COMMENTS, {"a", "b"}},
        {"a /*/ b */ c", USUAL | COMMENTS, {"a", "c"}},
        {"a //x\rb", USUAL | COMMENTS, {"a", "b"}},
        {"a/", USUAL | COMMENTS, {"a", "/"}},
        {"a // b", USUAL, {"a", "/", "/", "b"}},
        {"\"x\"", WHITESPACE, {"\"", "x", "\""}},
        {"x\xE9y", WHITESPACE, {"x", "\xE9", "y"}},
        {"", USUAL, {}},
        {"   ", USUAL, {}},
    };
    for (const auto& c : cases) {
        TokenScanner scanner(c.input);
        configure(scanner, c.options);
        EXPECT_EQ(tokensOf(scanner), c.tokens) << "input \"" << c.input << "\" options " << c.options;
        EXPECT_EQ(scanner.nextToken(), "") << "stays at the end: \"" << c.input << "\"";
    }
}

TEST(TokenScanner, StringsKeepQuotesAndEscapes) {
    struct Case { std::string input; std::string token; };
    const Case cases[] = {
        {"\"a\\\"b\" rest", "\"a\\\"b\""},       // an escaped quote does not close
        {"\"a\\\\\" rest", "\"a\\\\\""},         // a doubled backslash before it does
        {"'it\"s' rest", "'it\"s'"},             // only the opening quote closes
        {"\"\" rest", "\"\""},
    };
    for (const auto& c : cases) {
        TokenScanner scanner(c.input);
        configure(scanner, USUAL);
        EXPECT_EQ(scanner.nextToken(), c.token) << c.input;
        EXPECT_EQ(scanner.nextToken(), "rest") << c.input;
    }
}

TEST(TokenScanner, UnterminatedStringFails) {
    // Three ways to miss the closing quote: none at all, one of the other kind, and one that a
    // backslash escapes.
    for (const std::string input : {"\"abc", "'abc\"", "\"ab\\\""}) {
        TokenScanner scanner(input);
        configure(scanner, USUAL);
        EXPECT_EQ(errorOf([&] { scanner.nextToken(); }), "TokenScanner: found unterminated string") << input;
    }
}

TEST(TokenScanner, WordCharactersAndOperators) {
    TokenScanner words("my_name-2 x");
    words.ignoreWhitespace();
    // Without this call the underscore would be an operator of its own and split my_name in three.
    words.addWordCharacters("_");
    EXPECT_EQ(tokensOf(words), (std::vector<std::string>{"my_name", "-", "2", "x"}));

    struct Case { std::vector<std::string> operators; std::string input; std::vector<std::string> tokens; };
    // The longest registered operator wins whatever the order of registration. A matched prefix
    // that is not registered itself is given back: with just <=> known, <=x yields < and = as
    // single characters.
    const Case cases[] = {
        {{"<", "<="}, "<=>", {"<=", ">"}},
        {{"<=>"}, "<=x", {"<", "=", "x"}},
        {{"<=>"}, "<=>", {"<=>"}},
        {{"<="}, "<", {"<"}},
        {{"->", "-"}, "a->b-c", {"a", "->", "b", "-", "c"}},
        {{"==="}, "==", {"=", "="}},
    };
    for (const auto& c : cases) {
        TokenScanner scanner(c.input);
        scanner.ignoreWhitespace();
        for (const auto& op : c.operators) scanner.addOperator(op);
        EXPECT_EQ(tokensOf(scanner), c.tokens) << c.input;
    }
}

TEST(TokenScanner, SavedTokensComeBackLastFirstBeforeInput) {
    TokenScanner scanner("x y");
    scanner.ignoreWhitespace();
    scanner.saveToken("first");
    scanner.saveToken("second");
    // No input has been read, so this is 0 minus the six letters of "second"; "first", lower on
    // the stack, does not count.
    EXPECT_EQ(scanner.getPosition(), 0 - 6) << "the position less the last saved token's length";
    EXPECT_EQ(scanner.nextToken(), "second");
    EXPECT_EQ(scanner.nextToken(), "first");
    EXPECT_EQ(scanner.getPosition(), 0);
    EXPECT_TRUE(scanner.hasMoreTokens());
    EXPECT_EQ(scanner.nextToken(), "x");
    EXPECT_EQ(scanner.getPosition(), 1);
    EXPECT_EQ(scanner.nextToken(), "y");
    EXPECT_FALSE(scanner.hasMoreTokens());
    EXPECT_FALSE(scanner.hasMoreTokens());
    EXPECT_EQ(scanner.nextToken(), "");
    EXPECT_EQ(scanner.getPosition(), -1);
}

TEST(TokenScanner, SetInputDropsSavedTokensAndKeepsOptions) {
    TokenScanner scanner("a 1.5");
    scanner.ignoreWhitespace();
    scanner.scanNumbers();
    scanner.addOperator("<=");
    // A saved token would come out ahead of the new input, so it must be gone after setInput.
    // Reading 2.5 and <= whole shows that number scanning and the added operator survive.
    scanner.saveToken("stale");
    scanner.setInput("2.5 <= b");
    EXPECT_EQ(tokensOf(scanner), (std::vector<std::string>{"2.5", "<=", "b"}));

    std::istringstream lent("c 3.5");
    scanner.saveToken("stale");
    scanner.setInput(lent);
    EXPECT_EQ(tokensOf(scanner), (std::vector<std::string>{"c", "3.5"}));
}

TEST(TokenScanner, ReadsFromLentStreamAndLeavesTheRest) {
    std::istringstream in("north rest");
    {
        // The inner scope destroys the scanner before the stream is read again, so the scanner
        // must neither destroy the stream nor read ahead into the next word.
        TokenScanner scanner(in);
        scanner.ignoreWhitespace();
        EXPECT_EQ(scanner.nextToken(), "north");
    }
    std::string rest;
    in >> rest;
    EXPECT_EQ(rest, "rest") << "the stream outlives the scanner and keeps its place";
}

TEST(TokenScanner, DefaultScannerIsAtEnd) {
    TokenScanner scanner;
    EXPECT_FALSE(scanner.hasMoreTokens());
    EXPECT_EQ(scanner.nextToken(), "");
}

TEST(TokenScanner, VerifyTokenConsumesAndNamesBothTokens) {
    TokenScanner scanner("[ (");
    scanner.ignoreWhitespace();
    // A mismatch still consumes the token: the failed call eats [, so the next one finds ( and
    // succeeds. At the end of input the found token is reported as empty.
    EXPECT_EQ(errorOf([&] { scanner.verifyToken("("); }),
              "TokenScanner: Found \"[\" when expecting \"(\"");
    EXPECT_EQ(errorOf([&] { scanner.verifyToken("("); }), "");
    EXPECT_EQ(errorOf([&] { scanner.verifyToken(")"); }),
              "TokenScanner: Found \"\" when expecting \")\"");
}

TEST(TokenScanner, ClassifiesTokensByFirstCharacter) {
    TokenScanner scanner;
    scanner.addWordCharacters("\xE9");
    struct Case { std::string token; TokenType type; };
    // The first character decides, so 42abc counts as a number. A lone double quote is already a
    // string, but a lone single quote is an operator, while 'a' is a string.
    const Case cases[] = {
        {"", END_TOKEN}, {" ", SPACE_TOKEN}, {"\n", SPACE_TOKEN}, {"\"", STRING_TOKEN},
        {"\"ab\"", STRING_TOKEN}, {"'", OPERATOR_TOKEN}, {"'a'", STRING_TOKEN},
        {"42abc", NUMBER_TOKEN}, {"abc", WORD_TOKEN}, {"\xE9t\xE9", WORD_TOKEN},
        {"\xE0", OPERATOR_TOKEN}, {"+", OPERATOR_TOKEN}, {"_x", OPERATOR_TOKEN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scanner.getTokenType(c.token), c.type) << "\"" << c.token << "\"";
    }
}

TEST(TokenScanner, StringValueDecodesEscapes) {
    TokenScanner scanner;
    struct Case { std::string token; std::string value; };
    // Values holding a zero byte need the explicit length, or the literal would be cut there. An
    // escape without usable digits, as in \8 or \xg, decodes to a zero byte and keeps the
    // character after it; a trailing backslash also gives a zero byte. An unknown letter such as q
    // stands for itself.
    const Case cases[] = {
        {"\"a\\n\\101\\x41\"", "a\nAA"},
        {"\"\\8\"", std::string("\0" "8", 2)},
        {"\"\\q\"", "q"},
        {"'\\'\\\"\\\\'", "'\"\\"},
        {"\"\\a\\b\\f\\r\\t\\v\"", "\a\b\f\r\t\v"},
        {"\"\\1011\"", "\t"},                      // octal digits without a limit: 01011 = 521, & 0xFF = 9
        {"\"\\777777777777777777777777\"", "\xFF"},   // long escapes keep the low 8 bits
        {"\"\\x4142\"", "B"},                      // 0x4142 & 0xFF
        {"\"\\xg\"", std::string("\0g", 2)},
        {"\"\\X41\"", "X41"},                      // only a lower-case x is hexadecimal
        {"plain", "plain"},
        {"\"", "\""},                              // too short to have quotes dropped
        {"\"ab\\\"", "ab\""},                      // the escape takes the dropped closing quote
        {"ab\\", std::string("ab\0", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scanner.getStringValue(c.token), c.value) << "token " << c.token;
    }
}

TEST(TokenScanner, GetCharAndUngetCharReachTheInputDirectly) {
    TokenScanner scanner("\xFFz");
    scanner.saveToken("ignored by getChar");
    // Bytes come back unsigned, so \xFF is 255 and cannot be mistaken for the -1 that marks the
    // end.
    EXPECT_EQ(scanner.getChar(), 255);
    EXPECT_EQ(scanner.getChar(), 'z');
    EXPECT_EQ(scanner.getChar(), -1);
    scanner.ungetChar('z');
    EXPECT_EQ(scanner.getChar(), 'z') << "read again after the end was reached";
}

}  // namespace
