/*
 * tokenscanner.cpp: the TokenScanner lexer.
 *
 * Characters are read one at a time with the stream's get and given back
 * with unget (up to three in a row in the number scanner), so the input must
 * allow several ungets, as a string stream does.
 */
#include "tokenscanner.h"

#include <sstream>

#include "error.h"
#include "private/charclass.h"

namespace {

constexpr int END_OF_INPUT = -1;

const char* const UNTERMINATED_STRING_MESSAGE = "TokenScanner: found unterminated string";
const char* const ILLEGAL_SCAN_NUMBER_MESSAGE = "TokenScanner: Internal error: illegal call to scanNumber";

std::string unexpectedTokenMessage(const std::string& found, const std::string& expected) {
    return "TokenScanner: Found \"" + found + "\" when expecting \"" + expected + "\"";
}

// The value of c as a digit in base 8 or 16, or -1.
int escapeDigit(char c, int base) {
    if (c >= '0' && c <= (base == 8 ? '7' : '9')) {
        return c - '0';
    }
    if (base == 16) {
        char lower = toLowerChar(c);
        if (lower >= 'a' && lower <= 'f') {
            return lower - 'a' + 10;
        }
    }
    return -1;
}

}  // namespace

TokenScanner::TokenScanner() {
    initScanner();
    setInput(std::string());
}

TokenScanner::TokenScanner(std::string input) {
    initScanner();
    setInput(std::move(input));
}

TokenScanner::TokenScanner(std::istream& input) {
    initScanner();
    setInput(input);
}

TokenScanner::~TokenScanner() {
    releaseInput();
    releaseCells(savedTokens);
    releaseCells(operators);
}

void TokenScanner::setInput(std::string input) {
    // The new stream is made before the old one goes, so a failed
    // allocation leaves the scanner on its old input.
    std::string text = std::move(input);
    auto* stream = new std::istringstream();
    releaseInput();
    inputText = std::move(text);
    stream->str(inputText);
    this->input = stream;
    ownsInput = true;
    releaseCells(savedTokens);
}

void TokenScanner::setInput(std::istream& input) {
    releaseInput();
    this->input = &input;
    ownsInput = false;
    releaseCells(savedTokens);
}

void TokenScanner::ignoreWhitespace() {
    whitespaceIgnored = true;
}

void TokenScanner::ignoreComments() {
    commentsIgnored = true;
}

void TokenScanner::scanNumbers() {
    numbersScanned = true;
}

void TokenScanner::scanStrings() {
    stringsScanned = true;
}

void TokenScanner::addWordCharacters(std::string chars) {
    wordCharacters += chars;
}

void TokenScanner::addOperator(std::string op) {
    operators = new StringCell{std::move(op), operators};
}

std::string TokenScanner::nextToken() {
    if (savedTokens != nullptr) {
        StringCell* cell = savedTokens;
        std::string token = std::move(cell->text);
        savedTokens = cell->next;
        delete cell;
        return token;
    }
    int ch;
    while (true) {
        if (whitespaceIgnored) {
            skipSpaces();
        }
        ch = getChar();
        if (ch != '/' || !commentsIgnored) {
            break;
        }
        int next = getChar();
        if (next == '/' || next == '*') {
            skipComment(next);
            continue;
        }
        if (next != END_OF_INPUT) {
            ungetChar(next);
        }
        ch = '/';
        break;
    }
    if (ch == END_OF_INPUT) {
        return "";
    }
    char c = static_cast<char>(ch);
    if (stringsScanned && (c == '"' || c == '\'')) {
        ungetChar(ch);
        return scanString();
    }
    if (numbersScanned && isDigitChar(c)) {
        ungetChar(ch);
        return scanNumber();
    }
    if (isWordCharacter(c)) {
        ungetChar(ch);
        return scanWord();
    }
    return scanOperator(ch);
}

bool TokenScanner::hasMoreTokens() {
    std::string token = nextToken();
    bool more = !token.empty();
    saveToken(std::move(token));
    return more;
}

void TokenScanner::saveToken(std::string token) {
    savedTokens = new StringCell{std::move(token), savedTokens};
}

int TokenScanner::getPosition() const {
    // Asking a stream that has reached its end for its position would mark
    // it failed; the answer is -1 either way.
    if (!input->good()) {
        return -1;
    }
    int position = static_cast<int>(input->tellg());
    if (savedTokens != nullptr) {
        position -= static_cast<int>(savedTokens->text.size());
    }
    return position;
}

void TokenScanner::verifyToken(std::string expected) {
    std::string token = nextToken();
    if (token != expected) {
        error(unexpectedTokenMessage(token, expected));
    }
}

TokenType TokenScanner::getTokenType(std::string token) const {
    if (token.empty()) {
        return END_TOKEN;
    }
    char c = token[0];
    if (isBlankChar(c)) {
        return SPACE_TOKEN;
    }
    if (c == '"' || (c == '\'' && token.size() > 1)) {
        return STRING_TOKEN;
    }
    if (isDigitChar(c)) {
        return NUMBER_TOKEN;
    }
    if (isWordCharacter(c)) {
        return WORD_TOKEN;
    }
    return OPERATOR_TOKEN;
}

std::string TokenScanner::getStringValue(std::string token) const {
    std::size_t start = 0;
    std::size_t end = token.size();
    if (token.size() >= 2 && (token[0] == '"' || token[0] == '\'')) {
        start = 1;
        end--;   // the closing character goes, whatever it is
    }
    std::string value;
    std::size_t i = start;
    while (i < end) {
        char c = token[i];
        if (c != '\\') {
            value += c;
            i++;
            continue;
        }
        // e may be the dropped closing character, or NUL past the token's end.
        char e = (i + 1 < token.size()) ? token[i + 1] : '\0';
        if (isDigitChar(e) || e == 'x') {
            int base = (e == 'x') ? 16 : 8;
            std::size_t j = (e == 'x') ? i + 2 : i + 1;
            // No limit on the digits: keep only the low 8 bits as they come.
            unsigned int number = 0;
            for (; j < end && escapeDigit(token[j], base) >= 0; j++) {
                number = (number * base + escapeDigit(token[j], base)) & 0xFF;
            }
            value += static_cast<char>(number);
            i = j;
        } else {
            value += simpleEscape(e);
            i += 2;
        }
    }
    return value;
}

int TokenScanner::getChar() {
    return input->get();
}

void TokenScanner::ungetChar(int) {
    // A character read before the end of input is read again even after the
    // end was reached, so the end-of-input state goes first.
    input->clear();
    input->unget();
}

// ---- Private ----

void TokenScanner::initScanner() {
    whitespaceIgnored = false;
    commentsIgnored = false;
    numbersScanned = false;
    stringsScanned = false;
    releaseCells(operators);
}

void TokenScanner::releaseInput() {
    if (ownsInput) {
        delete input;
    }
    input = nullptr;
    ownsInput = false;
}

void TokenScanner::releaseCells(StringCell*& cells) {
    while (cells != nullptr) {
        StringCell* next = cells->next;
        delete cells;
        cells = next;
    }
}

void TokenScanner::skipSpaces() {
    while (true) {
        int ch = getChar();
        if (ch == END_OF_INPUT) {
            return;
        }
        if (!isBlankChar(static_cast<char>(ch))) {
            ungetChar(ch);
            return;
        }
    }
}

// The rest of a comment opened by '/' and kind ('/' or '*'). An
// unterminated block comment swallows the rest of the input.
void TokenScanner::skipComment(int kind) {
    if (kind == '/') {
        int ch;
        do {
            ch = getChar();
        } while (ch != END_OF_INPUT && ch != '\n' && ch != '\r');
        return;
    }
    int previous = 0;   // the '*' of "/*" does not count: "/*/" stays open
    while (true) {
        int ch = getChar();
        if (ch == END_OF_INPUT || (previous == '*' && ch == '/')) {
            return;
        }
        previous = ch;
    }
}

std::string TokenScanner::scanWord() {
    std::string token;
    while (true) {
        int ch = getChar();
        if (ch == END_OF_INPUT) {
            break;
        }
        if (!isWordCharacter(static_cast<char>(ch))) {
            ungetChar(ch);
            break;
        }
        token += static_cast<char>(ch);
    }
    return token;
}

// Digits, an optional '.' and fraction, and an optional exponent letter
// with an optional sign and at least one digit. An incomplete exponent is
// given back, so the next token begins at the exponent letter.
std::string TokenScanner::scanNumber() {
    enum State { START, INTEGER, FRACTION, EXPONENT_START, EXPONENT_SIGN, EXPONENT_DIGITS, FINAL };
    std::string token;
    State state = START;
    while (true) {
        int ch = getChar();
        bool digit = ch != END_OF_INPUT && isDigitChar(static_cast<char>(ch));
        bool exponentLetter = ch == 'e' || ch == 'E';
        std::size_t givenBack = 0;   // exponent characters to give back at the end
        switch (state) {
        case START:
            if (!digit) {
                error(ILLEGAL_SCAN_NUMBER_MESSAGE);
            }
            state = INTEGER;
            break;
        case INTEGER:
            state = digit ? INTEGER : ch == '.' ? FRACTION : exponentLetter ? EXPONENT_START : FINAL;
            break;
        case FRACTION:
            state = digit ? FRACTION : exponentLetter ? EXPONENT_START : FINAL;
            break;
        case EXPONENT_START:
            state = (ch == '+' || ch == '-') ? EXPONENT_SIGN : digit ? EXPONENT_DIGITS : FINAL;
            givenBack = 1;
            break;
        case EXPONENT_SIGN:
            state = digit ? EXPONENT_DIGITS : FINAL;
            givenBack = 2;
            break;
        case EXPONENT_DIGITS:
            state = digit ? EXPONENT_DIGITS : FINAL;
            break;
        case FINAL:
            break;
        }
        if (state != FINAL) {
            token += static_cast<char>(ch);
            continue;
        }
        if (ch != END_OF_INPUT) {
            ungetChar(ch);
        }
        for (std::size_t i = 0; i < givenBack; i++) {
            ungetChar(token.back());
            token.pop_back();
        }
        return token;
    }
}

// A quoted string, both quotes and every backslash kept. A backslash
// escapes the next character, so only an unescaped opening quote closes it.
std::string TokenScanner::scanString() {
    std::string token;
    char quote = static_cast<char>(getChar());
    token += quote;
    bool escaped = false;
    while (true) {
        int ch = getChar();
        if (ch == END_OF_INPUT) {
            error(UNTERMINATED_STRING_MESSAGE);
        }
        char c = static_cast<char>(ch);
        token += c;
        if (c == quote && !escaped) {
            return token;
        }
        escaped = (c == '\\') ? !escaped : false;
    }
}

// The longest registered operator that starts at ch, else ch alone.
std::string TokenScanner::scanOperator(int ch) {
    std::string op(1, static_cast<char>(ch));
    while (isOperatorPrefix(op)) {
        int next = getChar();
        if (next == END_OF_INPUT) {
            break;
        }
        op += static_cast<char>(next);
    }
    while (op.size() > 1 && !isOperator(op)) {
        ungetChar(op.back());
        op.pop_back();
    }
    return op;
}

bool TokenScanner::isWordCharacter(char ch) const {
    return isLetterOrDigitChar(ch) || wordCharacters.find(ch) != std::string::npos;
}

bool TokenScanner::isOperator(const std::string& op) const {
    for (StringCell* cell = operators; cell != nullptr; cell = cell->next) {
        if (cell->text == op) {
            return true;
        }
    }
    return false;
}

bool TokenScanner::isOperatorPrefix(const std::string& op) const {
    for (StringCell* cell = operators; cell != nullptr; cell = cell->next) {
        if (cell->text.compare(0, op.size(), op) == 0) {
            return true;
        }
    }
    return false;
}
