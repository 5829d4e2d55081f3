/*
 * strlib.cpp: conversions between values and text, string operations and
 * quoted strings.
 *
 * Parsing numbers runs on every back-end reply, so the conversions from text
 * parse with std::from_chars instead of a string stream. They accept exactly
 * what formatted stream input of the text plus one blank would accept (blanks,
 * an optional sign, the number, blanks, then the end); the rare case where the
 * two could differ (a real too small to represent, which the stream takes as
 * a denormal or zero) is handed to the stream itself.
 */
#include "strlib.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>

#include "error.h"
#include "private/charclass.h"

namespace {

// The bytes that end an unquoted value, and that make a text need quotes.
// A character array rather than a std::string so that it is ready before any
// static initialiser of another unit can read a value.
constexpr char STRING_DELIMITERS[] = ",:)}]\n";

// ---- Messages ----

std::string illegalFormat(const char* function, const char* kind, const std::string& str) {
    return std::string(function) + ": Illegal " + kind + " format (" + str + ")";
}

const char* const CHAR_FORMAT_MESSAGE =
    "stringToChar: string must contain exactly 1 non-whitespace character";
const char* const UNTERMINATED_MESSAGE = "Unterminated string";

// ---- Parsing ----

const char* skipBlanks(const char* p, const char* end) {
    while (p < end && isBlankChar(*p)) {
        p++;
    }
    return p;
}

// The reference rule: formatted stream input of str + " ", then blanks, then
// the end of the stream. Used only where from_chars cannot decide alone.
template <typename Number>
bool parseWithStream(const std::string& str, Number& value) {
    std::istringstream stream(str + " ");
    stream >> value;
    if (stream.fail()) {
        return false;
    }
    stream >> std::ws;
    return stream.eof();
}

// Skips the blanks and a '+' that the stream would accept before a number
// (one that starts with a byte for which startsNumber holds), and returns
// where the number proper begins, or null when no number can begin there.
template <typename StartTest>
const char* numberStart(const char* p, const char* end, StartTest startsNumber) {
    p = skipBlanks(p, end);
    if (p < end && *p == '+' && p + 1 < end && startsNumber(p[1])) {
        return p + 1;
    }
    if (p < end && *p == '-' && p + 1 < end && startsNumber(p[1])) {
        return p;   // from_chars reads the minus sign itself
    }
    return (p < end && startsNumber(*p)) ? p : nullptr;
}

bool onlyBlanksFrom(const char* p, const char* end) {
    return skipBlanks(p, end) == end;
}

template <typename Integer>
bool parseInteger(const std::string& str, Integer& value) {
    const char* end = str.data() + str.size();
    const char* p = numberStart(str.data(), end, [](char c) { return isDigitChar(c); });
    if (p == nullptr) {
        return false;
    }
    auto result = std::from_chars(p, end, value);
    return result.ec == std::errc() && onlyBlanksFrom(result.ptr, end);
}

bool parseReal(const std::string& str, double& value) {
    const char* end = str.data() + str.size();
    // A digit or a decimal point: never "inf" or "nan", which the stream refuses.
    auto startsReal = [](char c) { return isDigitChar(c) || c == '.'; };
    const char* p = numberStart(str.data(), end, startsReal);
    if (p == nullptr) {
        return false;
    }
    auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        return parseWithStream(str, value);   // overflow fails there too; underflow does not
    }
    return result.ec == std::errc() && onlyBlanksFrom(result.ptr, end);
}

// What the stream reads with its alphabetic bool form: "true" or "false".
bool parseBool(const std::string& str, bool& value) {
    std::string word = trim(str);
    if (word == "true" || word == "false") {
        value = word == "true";
        return true;
    }
    return false;
}

// ---- Quoting ----

// The one written form of each byte.
void appendEscaped(std::string& out, char c) {
    char written[4];
    out.append(written, size_t(escapeByte(c, written)));
}

bool isDelimiter(char c) {
    for (const char* d = STRING_DELIMITERS; *d != '\0'; d++) {
        if (*d == c) {
            return true;
        }
    }
    return false;
}

// Reads bytes straight from the stream's buffer: peek() looks at the next
// byte without taking it, so a byte that ends an escape or a bare value is
// simply left where it is for the next reader.
class ByteReader {
public:
    explicit ByteReader(std::istream& is) : is(is), buffer(is.good() ? is.rdbuf() : nullptr) {
        // As formatted input does: a prompt written to a tied stream shows first.
        if (buffer != nullptr && is.tie() != nullptr) {
            is.tie()->flush();
        }
    }

    static constexpr int END = std::char_traits<char>::eof();

    int peek() {
        return buffer == nullptr ? END : buffer->sgetc();
    }

    void take() {
        buffer->sbumpc();
    }

    // The next byte inside quotes, where the input may not end.
    char peekInsideQuotes() {
        int c = peek();
        if (c == END) {
            atEnd(true);
            error(UNTERMINATED_MESSAGE);
        }
        return static_cast<char>(c);
    }

    char takeInsideQuotes() {
        char c = peekInsideQuotes();
        take();
        return c;
    }

    void atEnd(bool failed) {
        is.setstate(failed ? (std::ios::eofbit | std::ios::failbit) : std::ios::eofbit);
    }

private:
    std::istream& is;
    std::streambuf* buffer;
};

// The value of c as a digit of an escape, or -1. Decimal digits count with
// their decimal value, so '8' and '9' are taken even in an octal escape.
int digitValue(char c, int base) {
    if (isDigitChar(c)) {
        return c - '0';
    }
    char lower = toLowerChar(c);
    if (base == 16 && lower >= 'a' && lower <= 'f') {
        return lower - 'a' + 10;
    }
    return -1;
}

// A numeric escape whose first digit has been taken: at most maxDigits
// digits; the byte after them stays in the stream. The byte is the low 8 bits.
char readNumericEscape(ByteReader& in, char first, int base, int maxDigits) {
    unsigned int number = 0;   // at most three digits of value 9: no overflow
    int digit = digitValue(first, base);
    for (int taken = 1; ; taken++) {
        number = number * base + digit;
        char next = in.peekInsideQuotes();
        digit = digitValue(next, base);   // never a digit for the closing quote
        if (taken == maxDigits || digit < 0) {
            break;
        }
        in.take();
    }
    return static_cast<char>(number & 0xFF);
}

// The byte that a backslash and what follows it stand for.
char decodeEscape(ByteReader& in) {
    char c = in.takeInsideQuotes();
    if (isDigitChar(c)) {
        return readNumericEscape(in, c, 8, 3);
    }
    switch (c) {
    case 'x': {
        char first = in.peekInsideQuotes();
        if (digitValue(first, 16) < 0) {
            return 0;   // no digits: the byte 0, and first is read next
        }
        in.take();
        return readNumericEscape(in, first, 16, 2);
    }
    default: return simpleEscape(c);
    }
}

void readQuotedValue(ByteReader& in, std::string& value, char quote) {
    while (true) {
        char c = in.takeInsideQuotes();
        if (c == quote) {
            return;
        }
        value += (c == '\\') ? decodeEscape(in) : c;
    }
}

void readBareValue(ByteReader& in, std::string& value) {
    while (true) {
        int c = in.peek();
        if (c == ByteReader::END) {
            in.atEnd(false);
            break;
        }
        if (isDelimiter(static_cast<char>(c))) {
            break;
        }
        value += static_cast<char>(c);
        in.take();
    }
    std::size_t last = value.size();
    while (last > 1 && isBlankChar(value[last - 1])) {
        last--;
    }
    value.resize(last);
}

}  // namespace

// ---- Values to text ----

std::string integerToString(int n) {
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, n);
    return std::string(digits, result.ptr);
}

std::string longToString(long n) {
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, n);
    return std::string(digits, result.ptr);
}

std::string realToString(double d) {
    // glibc writes the default NaN as "-NAN"; a NaN has no meaningful sign.
    if (std::isnan(d)) {
        return "NAN";
    }
    char text[32];   // the longest form, "-1.23457E+308", has 13 bytes
    int length = std::snprintf(text, sizeof text, "%.6G", d);
    return std::string(text, length);
}

std::string boolToString(bool b) {
    return b ? "true" : "false";
}

std::string boolToString(int n) {
    return boolToString(n != 0);
}

std::string charToString(char c) {
    return std::string(1, c);
}

// ---- Text to values ----

int stringToInteger(const std::string& str) {
    int value;
    if (!parseInteger(str, value)) {
        error(illegalFormat("stringToInteger", "integer", str));
    }
    return value;
}

long stringToLong(const std::string& str) {
    long value;
    if (!parseInteger(str, value)) {
        error(illegalFormat("stringToInteger", "long", str));
    }
    return value;
}

double stringToReal(const std::string& str) {
    double value;
    if (!parseReal(str, value)) {
        error(illegalFormat("stringToReal", "floating-point", str));
    }
    return value;
}

bool stringToBool(const std::string& str) {
    bool value;
    if (!parseBool(str, value)) {
        error(illegalFormat("stringToBool", "bool", str));
    }
    return value;
}

char stringToChar(const std::string& str) {
    std::string word = trim(str);
    if (word.size() != 1) {
        error(CHAR_FORMAT_MESSAGE);
    }
    return word[0];
}

bool stringIsInteger(const std::string& str) {
    int value;
    return parseInteger(str, value);
}

bool stringIsLong(const std::string& str) {
    long value;
    return parseInteger(str, value);
}

bool stringIsReal(const std::string& str) {
    double value;
    return parseReal(str, value);
}

bool stringIsDouble(const std::string& str) {
    return stringIsReal(str);
}

bool stringIsBool(const std::string& str) {
    return str == "true" || str == "false";
}

// ---- Operations ----

std::string trim(std::string str) {
    std::size_t end = str.size();
    while (end > 0 && isBlankChar(str[end - 1])) {
        end--;
    }
    std::size_t start = 0;
    while (start < end && isBlankChar(str[start])) {
        start++;
    }
    return str.substr(start, end - start);
}

std::string toUpperCase(std::string str) {
    for (char& c : str) {
        c = toUpperChar(c);
    }
    return str;
}

std::string toLowerCase(std::string str) {
    for (char& c : str) {
        c = toLowerChar(c);
    }
    return str;
}

bool equalsIgnoreCase(std::string s1, std::string s2) {
    if (s1.size() != s2.size()) {
        return false;
    }
    for (std::size_t i = 0; i < s1.size(); i++) {
        if (toLowerChar(s1[i]) != toLowerChar(s2[i])) {
            return false;
        }
    }
    return true;
}

bool startsWith(std::string str, std::string prefix) {
    return str.size() >= prefix.size() && str.compare(0, prefix.size(), prefix) == 0;
}

bool startsWith(std::string str, char prefix) {
    return !str.empty() && str.front() == prefix;
}

bool endsWith(std::string str, std::string suffix) {
    return str.size() >= suffix.size()
        && str.compare(str.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool endsWith(std::string str, char suffix) {
    return !str.empty() && str.back() == suffix;
}

int stringIndexOf(const std::string& str, const std::string& search, int start) {
    // Widened to an unsigned size: a negative start lies beyond every text.
    std::size_t found = str.find(search, static_cast<std::size_t>(static_cast<long>(start)));
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

int stringReplaceInPlace(std::string& str, const std::string& old,
                         const std::string& replacement, int limit) {
    if (old.empty() && limit < 0) {
        return 0;   // the empty text is found everywhere: replacing "all" has no end
    }
    int count = 0;
    std::size_t pos = 0;
    while (limit < 0 || count < limit) {
        std::size_t found = str.find(old, pos);
        if (found == std::string::npos) {
            break;
        }
        str.replace(found, old.size(), replacement);
        pos = found + replacement.size();
        count++;
    }
    return count;
}

std::string stringReplace(const std::string& str, const std::string& old,
                          const std::string& replacement, int limit) {
    std::string result = str;
    stringReplaceInPlace(result, old, replacement, limit);
    return result;
}

namespace {

// One splitting walk for both result types: calls addPiece for each piece.
template <typename AddPiece>
void splitInto(const std::string& str, const std::string& delimiter, int limit, AddPiece addPiece) {
    std::size_t rest = 0;   // where the unsplit rest of str begins
    int count = 0;
    bool canSplit = !(delimiter.empty() && limit < 0);   // else no end: split nothing
    while (canSplit && (limit < 0 || count < limit)) {
        std::size_t found = str.find(delimiter, rest);
        if (found == std::string::npos) {
            break;
        }
        addPiece(str.substr(rest, found - rest));
        rest = found + delimiter.size();
        count++;
    }
    if (rest < str.size()) {
        addPiece(str.substr(rest));
    }
}

}  // namespace

std::vector<std::string> stringSplit(const std::string& str, const std::string& delimiter, int limit) {
    std::vector<std::string> pieces;
    splitInto(str, delimiter, limit, [&pieces](std::string piece) { pieces.push_back(std::move(piece)); });
    return pieces;
}

Vector<std::string> split(const std::string& str, const std::string& delimiter, int limit) {
    Vector<std::string> pieces;
    splitInto(str, delimiter, limit, [&pieces](std::string piece) { pieces.add(std::move(piece)); });
    return pieces;
}

// ---- Quoted strings ----

void writeQuotedString(std::ostream& os, const std::string& str, bool forceQuotes) {
    bool quoted = forceQuotes || stringNeedsQuoting(str);
    std::string out;
    out.reserve(str.size() + 2);
    if (quoted) {
        out += '"';
    }
    for (char c : str) {
        appendEscaped(out, c);
    }
    if (quoted) {
        out += '"';
    }
    os.write(out.data(), static_cast<std::streamsize>(out.size()));
}

bool stringNeedsQuoting(const std::string& str) {
    // Blanks too: the reader skips them before a bare value and drops them after it.
    for (char c : str) {
        if (isDelimiter(c) || isBlankChar(c)) {
            return true;
        }
    }
    return false;
}

void readQuotedString(std::istream& is, std::string& str) {
    str.clear();
    ByteReader in(is);
    int c;
    while ((c = in.peek()) != ByteReader::END && isBlankChar(static_cast<char>(c))) {
        in.take();
    }
    if (c == ByteReader::END) {
        in.atEnd(true);
        return;
    }
    in.take();
    char first = static_cast<char>(c);
    if (first == '"' || first == '\'') {
        readQuotedValue(in, str, first);
    } else {
        str += first;
        readBareValue(in, str);
    }
}
