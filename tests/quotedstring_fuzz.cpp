/*
 * quotedstring_fuzz.cpp: libFuzzer target for readQuotedString and its
 * counterpart writeQuotedString.
 *
 * The first byte gives the size of the pieces in which the stream hands out
 * its bytes (1 to 8, or all at once for 0), so that a read crosses refills
 * and never counts on giving bytes back; the rest is the text. Properties:
 *
 * 1. What writeQuotedString writes with quotes forced, readQuotedString
 *    reads back unchanged, and the stream stands just after the closing
 *    quote. Written without forced quotes, a text still comes back unchanged
 *    when the writer leaves its bytes as they are (all printable, no
 *    backslash or double quote) and it is not empty and does not begin with
 *    a single quote: the writer quotes only for blanks and delimiters, and
 *    the reader decodes no escapes in a bare value.
 * 2. Read as input, the text gives, value after value, what the reading
 *    rule below gives: the same values, the same bytes consumed, the same
 *    stream state; the only error is "Unterminated string".
 *
 * The rule is written here from its description, byte by byte with one byte
 * given back where the description says so; the library reads differently
 * (it looks at the next byte before taking it), so the two check each other.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>

#include "error.h"
#include "private/charclass.h"
#include "strlib.h"
#include "support/fuzz_input.h"

namespace {

const char* const UNTERMINATED = "Unterminated string";
const std::string DELIMITERS(",:)}]\n");

// A stream buffer over text that hands out at most piece bytes per refill
// and keeps nothing before the current piece, so it cannot give back a byte
// across a refill.
class PieceBuffer : public std::streambuf {
public:
    PieceBuffer(const std::string& text, std::size_t piece)
        : text(text), piece(piece == 0 ? text.size() + 1 : piece) {
        char* start = const_cast<char*>(text.data());
        setg(start, start, start);
    }

    std::size_t consumed() const {
        return static_cast<std::size_t>(gptr() - text.data());
    }

protected:
    int_type underflow() override {
        std::size_t at = consumed();
        if (at >= text.size()) {
            return traits_type::eof();
        }
        char* start = const_cast<char*>(text.data()) + at;
        setg(start, start, start + std::min(piece, text.size() - at));
        return traits_type::to_int_type(*start);
    }

private:
    const std::string& text;
    std::size_t piece;
};

// ---- The reading rule ----

struct Reading {
    enum Outcome { VALUE, NOTHING, UNTERMINATED_STRING } outcome = VALUE;
    std::string value;
    std::size_t end = 0;   // the bytes consumed from the start of the text
};

class RuleReader {
public:
    RuleReader(const std::string& text, std::size_t at) : text(text), at(at) {}

    Reading read() {
        Reading reading;
        int c;
        do {
            if (!next(c)) {
                return finish(reading, Reading::NOTHING);
            }
        } while (isBlankChar(static_cast<char>(c)));
        if (c == '"' || c == '\'') {
            readQuoted(reading, c);
        } else {
            readBare(reading, static_cast<char>(c));
        }
        reading.end = at;
        return reading;
    }

private:
    const std::string& text;
    std::size_t at;

    bool next(int& c) {
        if (at >= text.size()) {
            return false;
        }
        c = static_cast<unsigned char>(text[at++]);
        return true;
    }

    Reading& finish(Reading& reading, Reading::Outcome outcome) {
        reading.outcome = outcome;
        reading.end = at;
        return reading;
    }

    void readQuoted(Reading& reading, int quote) {
        int c;
        while (true) {
            if (!next(c)) {
                finish(reading, Reading::UNTERMINATED_STRING);
                return;
            }
            if (c == quote) {
                return;
            }
            if (c == '\\' && !readEscape(c, quote)) {
                finish(reading, Reading::UNTERMINATED_STRING);
                return;
            }
            reading.value += static_cast<char>(c);
        }
    }

    // The byte a backslash stands for with what follows it; false when the
    // input ends first.
    bool readEscape(int& c, int quote) {
        if (!next(c)) {
            return false;
        }
        if (!isDigitChar(static_cast<char>(c)) && c != 'x') {
            c = static_cast<unsigned char>(simpleEscape(static_cast<char>(c)));
            return true;
        }
        int base = c == 'x' ? 16 : 8;
        int maxDigits = c == 'x' ? 2 : 3;
        if (c == 'x' && !next(c)) {
            return false;
        }
        int value = 0;
        for (int taken = 0; taken < maxDigits && c != quote; taken++) {
            int digit = -1;
            if (isDigitChar(static_cast<char>(c))) digit = c - '0';
            if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0) break;
            value = base * value + digit;
            if (!next(c)) {
                return false;
            }
        }
        at--;   // the byte that ended the escape is read again
        c = value & 0xFF;
        return true;
    }

    void readBare(Reading& reading, char first) {
        reading.value += first;
        while (at < text.size() && DELIMITERS.find(text[at]) == std::string::npos) {
            reading.value += text[at++];
        }
        while (reading.value.size() > 1 && isBlankChar(reading.value.back())) {
            reading.value.pop_back();
        }
    }
};

// ---- Properties ----

std::string written(const std::string& text, bool forceQuotes) {
    std::ostringstream out;
    writeQuotedString(out, text, forceQuotes);
    return out.str();
}

// Reads one value of what follows the written text, which must be the text
// itself, followed by the comma put after it.
void checkReadBack(const std::string& text, const std::string& form, std::size_t piece) {
    std::string input = form + ",";
    PieceBuffer buffer(input, piece);
    std::istream in(&buffer);
    std::string value;
    readQuotedString(in, value);
    require(value == text, "a written text is read back changed");
    require(!in.fail() && in.get() == ',', "reading a written text stops elsewhere than at its end");
}

bool writtenUnchanged(const std::string& text) {
    for (char c : text) {
        if (!isPrintableChar(c) || c == '\\' || c == '"') return false;
    }
    return true;
}

void checkRoundTrips(const std::string& text, std::size_t piece) {
    checkReadBack(text, written(text, true), piece);
    if (!text.empty() && text[0] != '\'' && writtenUnchanged(text)) {
        checkReadBack(text, written(text, false), piece);
    }
}

void checkReading(const std::string& text, std::size_t piece) {
    PieceBuffer buffer(text, piece);
    std::istream in(&buffer);
    std::size_t at = 0;
    while (true) {
        Reading expected = RuleReader(text, at).read();
        std::string value = "stale";
        std::string failure;
        try {
            readQuotedString(in, value);
        } catch (const ErrorException& ex) {
            failure = ex.getMessage();
        }
        require(value == expected.value, "a value read differs from the rule's");
        require(buffer.consumed() == expected.end, "a read consumes other bytes than the rule");
        if (expected.outcome == Reading::UNTERMINATED_STRING) {
            require(failure == UNTERMINATED && in.eof(), "an unterminated string is not reported");
            return;
        }
        require(failure.empty(), "an error where the rule reads a value");
        if (expected.outcome == Reading::NOTHING) {
            require(in.fail() && in.eof(), "a read of blanks only leaves the stream unfailed");
            return;
        }
        require(!in.fail(), "a read of a value fails the stream");
        require(expected.end > at, "a read of a value consumes nothing");
        at = expected.end;
        if (at == text.size()) {
            return;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    std::size_t piece = input.takeByte() % 9;
    std::string text = input.rest();
    checkRoundTrips(text, piece);
    checkReading(text, piece);
    return 0;
}
