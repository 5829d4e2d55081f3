/*
 * tokenscanner_fuzz.cpp: libFuzzer target for TokenScanner.
 *
 * The first byte switches options on (bit 0 ignoreWhitespace, bit 1
 * ignoreComments, bit 2 scanNumbers, bit 3 scanStrings); the second gives
 * how many extra word characters (bits 0-1) and operators (bits 2-3) follow,
 * each operator as a length byte (1 + its value mod 4) and its bytes; the
 * rest is the text. Each text is scanned three ways:
 *
 * 1. From a string. Every token is non-empty and there are no more tokens than
 *    bytes; each lies in the text after the one before it, with nothing
 *    between them (only blanks when whitespace is ignored, which the end of
 *    the text may hold too; comments make the gaps free); its kind fits its
 *    first byte; getPosition stands just after it. The only failure is an
 *    unterminated string, and only when strings are scanned.
 * 2. From a lent stream, asking hasMoreTokens before each token and checking
 *    it with verifyToken: the same tokens and the same failure.
 * 3. The text as writeQuotedString writes it, with strings scanned: one
 *    string token, whose getStringValue is the text again, unless an octal
 *    escape is followed by an octal digit (which the token's value takes in).
 */
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "error.h"
#include "private/charclass.h"
#include "strlib.h"
#include "support/fuzz_input.h"
#include "tokenscanner.h"

namespace {

const int IGNORE_WHITESPACE = 1;
const int IGNORE_COMMENTS = 2;
const int SCAN_NUMBERS = 4;
const int SCAN_STRINGS = 8;

const char* const UNTERMINATED_STRING = "TokenScanner: found unterminated string";

struct Setup {
    int options = 0;
    std::string wordCharacters;
    std::vector<std::string> operators;

    bool has(int option) const {
        return (options & option) != 0;
    }

    bool isWordCharacter(char c) const {
        return isLetterOrDigitChar(c) || wordCharacters.find(c) != std::string::npos;
    }

    bool isOperator(const std::string& token) const {
        for (const auto& op : operators) {
            if (op == token) return true;
        }
        return false;
    }
};

Setup takeSetup(FuzzInput& input) {
    Setup setup;
    setup.options = input.takeByte();
    int counts = input.takeByte();
    setup.wordCharacters = input.takeText(counts & 3);
    for (int i = 0; i < ((counts >> 2) & 3); i++) {
        std::size_t length = 1 + input.takeByte() % 4;
        setup.operators.push_back(input.takeText(length));
    }
    return setup;
}

void configure(TokenScanner& scanner, const Setup& setup) {
    if (setup.has(IGNORE_WHITESPACE)) scanner.ignoreWhitespace();
    if (setup.has(IGNORE_COMMENTS)) scanner.ignoreComments();
    if (setup.has(SCAN_NUMBERS)) scanner.scanNumbers();
    if (setup.has(SCAN_STRINGS)) scanner.scanStrings();
    scanner.addWordCharacters(setup.wordCharacters);
    for (const auto& op : setup.operators) scanner.addOperator(op);
}

// Digits, optionally '.' and more digits, optionally an exponent letter, a
// sign and at least one digit.
bool hasNumberForm(const std::string& token) {
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t start = i;
        while (i < token.size() && isDigitChar(token[i])) i++;
        return i - start;
    };
    if (digits() == 0) return false;
    if (i < token.size() && token[i] == '.') {
        i++;
        digits();
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        i++;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) i++;
        if (digits() == 0) return false;
    }
    return i == token.size();
}

// An even run of backslashes before the closing quote: it is not escaped.
bool closesUnescaped(const std::string& token) {
    std::size_t backslashes = 0;
    for (std::size_t i = token.size() - 1; i > 1 && token[i - 1] == '\\'; i--) backslashes++;
    return backslashes % 2 == 0;
}

void checkKind(const TokenScanner& scanner, const Setup& setup, const std::string& token) {
    char first = token[0];
    if (setup.has(SCAN_STRINGS) && (first == '"' || first == '\'')) {
        require(token.size() >= 2 && token.back() == first, "a string token does not end with its quote");
        require(closesUnescaped(token), "a string token ends at an escaped quote");
        require(scanner.getTokenType(token) == STRING_TOKEN, "a string token is not a STRING_TOKEN");
    } else if (setup.has(SCAN_NUMBERS) && isDigitChar(first)) {
        require(hasNumberForm(token), "a number token does not have the form of a number");
        require(scanner.getTokenType(token) == NUMBER_TOKEN, "a number token is not a NUMBER_TOKEN");
    } else if (setup.isWordCharacter(first)) {
        for (char c : token) {
            require(setup.isWordCharacter(c), "a word token holds a byte that is not a word character");
        }
    } else {
        require(token.size() == 1 || setup.isOperator(token), "a token of several bytes is no operator");
    }
}

// Where token lies in text, searching from cursor (the end of the token
// before it); returns the end of token.
std::size_t placeToken(const Setup& setup, const std::string& text, std::size_t cursor,
                       const std::string& token) {
    if (setup.has(IGNORE_COMMENTS)) {
        std::size_t found = text.find(token, cursor);
        require(found != std::string::npos, "a token is not in the text after the one before");
        return found + token.size();
    }
    if (setup.has(IGNORE_WHITESPACE)) {
        while (cursor < text.size() && isBlankChar(text[cursor])) cursor++;
    }
    require(text.compare(cursor, token.size(), token) == 0, "a token is not the text that follows the one before");
    return cursor + token.size();
}

struct Scan {
    std::vector<std::string> tokens;
    std::string failure;   // the message of the error that ended the scan
};

Scan scanString(const Setup& setup, const std::string& text) {
    TokenScanner scanner(text);
    configure(scanner, setup);
    Scan scan;
    std::size_t cursor = 0;
    try {
        for (std::string token = scanner.nextToken(); !token.empty(); token = scanner.nextToken()) {
            require(scan.tokens.size() < text.size(), "more tokens than bytes");
            cursor = placeToken(setup, text, cursor, token);
            checkKind(scanner, setup, token);
            int position = scanner.getPosition();
            if (setup.has(IGNORE_COMMENTS)) {
                require(position == -1 || position >= static_cast<int>(cursor), "the position is before the token's end");
            } else {
                require(position == static_cast<int>(cursor) || (position == -1 && cursor == text.size()),
                        "the position is not the token's end");
            }
            scan.tokens.push_back(token);
        }
        require(scanner.getPosition() == -1, "the position at the end of input is not -1");
        require(!scanner.hasMoreTokens() && scanner.nextToken().empty(), "tokens after the end of input");
        if (!setup.has(IGNORE_COMMENTS)) {
            std::size_t end = cursor;
            while (setup.has(IGNORE_WHITESPACE) && end < text.size() && isBlankChar(text[end])) end++;
            require(end == text.size(), "text after the last token was dropped");
        }
    } catch (const ErrorException& ex) {
        scan.failure = ex.getMessage();
        require(scan.failure == UNTERMINATED_STRING && setup.has(SCAN_STRINGS), "an unexpected error");
    }
    return scan;
}

void scanStream(const Setup& setup, const std::string& text, const Scan& expected) {
    std::istringstream stream(text);
    TokenScanner scanner;
    configure(scanner, setup);
    scanner.saveToken("stale");   // dropped by setInput
    scanner.setInput(stream);
    std::size_t count = 0;
    std::string failure;
    try {
        while (scanner.hasMoreTokens()) {
            require(count < expected.tokens.size(), "a stream gives more tokens than a string");
            scanner.verifyToken(expected.tokens[count++]);
        }
    } catch (const ErrorException& ex) {
        failure = ex.getMessage();
    }
    require(failure == expected.failure, "a stream ends otherwise than a string");
    require(count == expected.tokens.size(), "a stream gives fewer tokens than a string");
}

// Whether the writer's form of c is a backslash and three octal digits:
// the double quote and every byte that is neither printable nor one of
// \a \b \t \n \v \f \r (7 to 13), which have letter escapes.
bool writtenInOctal(char c) {
    bool letterEscape = c >= '\a' && c <= '\r';
    return c == '"' || (!isPrintableChar(c) && !letterEscape);
}

bool octalEscapeBeforeOctalDigit(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); i++) {
        if (writtenInOctal(text[i]) && text[i + 1] >= '0' && text[i + 1] <= '7') return true;
    }
    return false;
}

void scanWrittenText(const Setup& setup, const std::string& text) {
    std::ostringstream out;
    writeQuotedString(out, text, true);
    std::string written = out.str();
    TokenScanner scanner(written);
    configure(scanner, setup);
    scanner.scanStrings();
    require(scanner.nextToken() == written, "a written text is not one string token");
    require(scanner.nextToken().empty(), "a written text gives more than one token");
    if (!octalEscapeBeforeOctalDigit(text)) {
        require(scanner.getStringValue(written) == text, "the value of a written text is not the text");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    Setup setup = takeSetup(input);
    std::string text = input.rest();
    Scan scan = scanString(setup, text);
    scanStream(setup, text, scan);
    scanWrittenText(setup, text);
    return 0;
}
