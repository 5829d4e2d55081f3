/*
 * tokenscanner.h: splits text into tokens (words, numbers, quoted strings,
 * operators and single characters).
 *
 *     TokenScanner scanner("f(12, -3.5E2)");
 *     scanner.ignoreWhitespace();
 *     scanner.scanNumbers();
 *     while (scanner.hasMoreTokens()) cout << scanner.nextToken() << endl;
 *
 * prints f ( 12 , - 3.5E2 ) one per line: with no operators registered, every
 * other character is a token of its own, so a sign is a token before its
 * number. The options (ignoreWhitespace, ignoreComments, scanNumbers,
 * scanStrings) can only be switched on. Tokens can be given back with
 * saveToken; the end of input is the empty token "".
 */
#ifndef _tokenscanner_h
#define _tokenscanner_h

#include <istream>
#include <string>

enum TokenType : int {
    END_TOKEN = -1,       // the empty token: end of input
    SPACE_TOKEN = 0,      // begins with a blank
    WORD_TOKEN = 1,       // begins with a letter or an added word character
    NUMBER_TOKEN = 2,     // begins with a digit
    STRING_TOKEN = 3,     // a quoted string, quotes included
    OPERATOR_TOKEN = 4    // anything else
};

class TokenScanner {
public:
    TokenScanner();                             // over the empty text
    explicit TokenScanner(std::string input);
    explicit TokenScanner(std::istream& input); // the stream stays the caller's
    virtual ~TokenScanner();

    TokenScanner(const TokenScanner&) = delete;
    TokenScanner& operator=(const TokenScanner&) = delete;

    // New input; given-back tokens are dropped, options stay.
    void setInput(std::string input);
    void setInput(std::istream& input);

    void ignoreWhitespace();
    void ignoreComments();      // "// to end of line" and "/* ... */"
    void scanNumbers();         // digits, optional fraction, optional exponent
    void scanStrings();         // "..." or '...' as one token, quotes and escapes kept
    void addWordCharacters(std::string chars);
    void addOperator(std::string op);

    std::string nextToken();    // "" at the end of input
    bool hasMoreTokens();
    void saveToken(std::string token);   // the next nextToken returns it
    int getPosition() const;    // -1 once the end of input has been read

    // Reads the next token and raises an error unless it is expected.
    void verifyToken(std::string expected);

    TokenType getTokenType(std::string token) const;

    // The text a string token stands for: quotes dropped, escapes decoded.
    std::string getStringValue(std::string token) const;

    int getChar();              // the next byte of the input (0-255), -1 at its end
    void ungetChar(int ch);     // gives the last byte read back; ch is not used

private:
    struct StringCell {
        std::string text;
        StringCell* next;
    };

    std::string inputText;      // the text of string input, which input reads
    std::istream* input = nullptr;
    bool ownsInput = false;
    bool whitespaceIgnored = false;
    bool commentsIgnored = false;
    bool numbersScanned = false;
    bool stringsScanned = false;
    std::string wordCharacters;
    StringCell* savedTokens = nullptr;  // most recent first
    StringCell* operators = nullptr;    // most recently added first

    void initScanner();
    void releaseInput();
    static void releaseCells(StringCell*& cells);
    void skipSpaces();
    void skipComment(int kind);
    std::string scanWord();
    std::string scanNumber();
    std::string scanString();
    std::string scanOperator(int ch);
    bool isWordCharacter(char ch) const;
    bool isOperator(const std::string& op) const;
    bool isOperatorPrefix(const std::string& op) const;
};

#endif // _tokenscanner_h
