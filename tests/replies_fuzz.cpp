/*
 * replies_fuzz.cpp: libFuzzer target for the reply readers.
 *
 * The first byte chooses the reader; the rest is the back end's text. The
 * pipe is a stand-in defined here, which hands out the text's lines one by
 * one, and the event-line handler given to the readers keeps what it gets.
 *
 * 0, 1. getResult (skipping the acknowledgement or not) and getStatus over
 *       the lines: they give what a plain walk over the lines gives. Every
 *       "event:" line before the first result is handed over in order; an
 *       "error:" or "Error" line raises "Java backend: " and the text after
 *       its sixth byte; other lines are skipped; getStatus raises any result
 *       but "ok" as its message. Past the last line the reader must stop.
 * 2.    scanDimension, scanRectangle and their checked forms on the text:
 *       each answers or raises an ErrorException, and a checked form that
 *       answers was given a text that starts with the reply's name and "(".
 * 3.    Two or four numbers taken from the input, written as the back end
 *       writes a size or rectangle reply, read back as the same numbers.
 * 4.    ArgumentReader: the second byte lists up to four argument kinds
 *       (two bits each: real, integer, text, end); each read answers or
 *       raises an ErrorException.
 */
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "error.h"
#include "gtypes.h"
#include "private/link/replies.h"
#include "support/fuzz_input.h"
#include "tokenscanner.h"

namespace {

// Raised by the stand-in pipe when the back end has nothing more to say: a
// real reader would wait; here the walk is over.
struct PipeEnded {};

std::vector<std::string> pipeLines;
std::size_t nextPipeLine = 0;
std::vector<std::string> receivedEvents;

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// What the reader should do with these lines: the events it hands over, and
// either the result it returns, the message it raises or that it ran out.
struct Outcome {
    std::vector<std::string> events;
    enum Kind { RESULT, ERROR, ENDED } kind = ENDED;
    std::string text;
};

Outcome plainWalk(const std::vector<std::string>& lines, bool skipAck, bool status) {
    Outcome outcome;
    for (const std::string& line : lines) {
        if (startsWith(line, "result:")) {
            if (skipAck && line == "result:___qvr___ack___") continue;
            std::string result = line.substr(7);
            bool failed = status && result != "ok";
            outcome.kind = failed ? Outcome::ERROR : Outcome::RESULT;
            outcome.text = failed ? result : (status ? "" : result);
            return outcome;
        }
        if (startsWith(line, "event:")) {
            outcome.events.push_back(line.substr(6));
        } else if (startsWith(line, "error:") || startsWith(line, "Error")) {
            outcome.kind = Outcome::ERROR;
            outcome.text = "Java backend: " + (line.size() > 6 ? line.substr(6) : "");
            return outcome;
        }
    }
    return outcome;
}

void checkResultReader(const std::string& text, bool skipAck, bool status) {
    pipeLines = splitLines(text);
    nextPipeLine = 0;
    receivedEvents.clear();
    Outcome expected = plainWalk(pipeLines, skipAck, status);
    Outcome actual;
    try {
        if (status) {
            getStatus();
        } else {
            actual.text = getResult(skipAck);
        }
        actual.kind = Outcome::RESULT;
    } catch (ErrorException& e) {
        actual.kind = Outcome::ERROR;
        actual.text = e.getMessage();
    } catch (PipeEnded&) {
        actual.kind = Outcome::ENDED;
    }
    actual.events = receivedEvents;
    require(actual.kind == expected.kind, "the reader ends otherwise than the walk over its lines");
    require(actual.text == expected.text, "the reader returns or raises another text");
    require(actual.events == expected.events, "the reader hands over other event lines");
}

template <typename T>
bool scans(T (*reader)(const std::string&, const std::string&), const std::string& text) {
    try {
        reader(text, "op");
        return true;
    } catch (ErrorException&) {
        return false;
    }
}

template <typename T>
void scanOrRefuse(T (*reader)(const std::string&), const std::string& text) {
    try {
        reader(text);
    } catch (ErrorException&) {
    }
}

void checkShapeReaders(const std::string& text) {
    scanOrRefuse(scanDimension, text);
    scanOrRefuse(scanRectangle, text);
    if (scans(scanCheckedDimension, text)) {
        require(startsWith(text, "GDimension("), "a checked size reply was read without its name");
    }
    if (scans(scanCheckedRectangle, text)) {
        require(startsWith(text, "GRectangle("), "a checked rectangle reply was read without its name");
    }
}

// A finite number from eight input bytes.
double takeNumber(FuzzInput& input) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; i++) bits = bits << 8 | input.takeByte();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return std::isfinite(value) ? value : 0;
}

// Every digit needed to read the number back, and an exponent without a
// sign when positive, as Java writes it ("1.5E300").
std::string numberText(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    std::string written = text;
    std::size_t plus = written.find('+');
    if (plus != std::string::npos) written.erase(plus, 1);
    return written;
}

void checkWrittenShapes(FuzzInput& input) {
    double v[4];
    for (double& value : v) value = takeNumber(input);
    GDimension d = scanDimension("GDimension(" + numberText(v[0]) + ", " + numberText(v[1]) + ")");
    require(d.getWidth() == v[0] && d.getHeight() == v[1], "a size reply reads back other numbers");
    GRectangle r = scanRectangle("GRectangle(" + numberText(v[0]) + ", " + numberText(v[1]) + ", "
                                 + numberText(v[2]) + ", " + numberText(v[3]) + ")");
    require(r.getX() == v[0] && r.getY() == v[1] && r.getWidth() == v[2] && r.getHeight() == v[3],
            "a rectangle reply reads back other numbers");
}

void checkArgumentReader(unsigned char kinds, const std::string& text) {
    TokenScanner scanner(text);
    scanner.ignoreWhitespace();
    scanner.scanNumbers();
    scanner.scanStrings();
    ArgumentReader arguments(scanner);
    try {
        for (int i = 0; i < 4; i++) {
            switch ((kinds >> (2 * i)) & 3) {
            case 0: arguments.real(); break;
            case 1: arguments.integer(); break;
            case 2: arguments.text(); break;
            default: arguments.end(); return;
            }
        }
    } catch (ErrorException&) {
    }
}

}  // namespace

std::string getPipe() {
    if (nextPipeLine == pipeLines.size()) throw PipeEnded();
    return pipeLines[nextPipeLine++];
}

namespace {

void keepEventLine(const std::string& text) {
    receivedEvents.push_back(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setEventLineHandler(keepEventLine);
    FuzzInput input(data, size);
    unsigned char mode = input.takeByte() % 5;
    switch (mode) {
    case 0:
    case 1: {
        std::string text = input.rest();
        checkResultReader(text, mode == 0, false);
        checkResultReader(text, true, true);
        break;
    }
    case 2:
        checkShapeReaders(input.rest());
        break;
    case 3:
        checkWrittenShapes(input);
        break;
    default:
        unsigned char kinds = input.takeByte();
        checkArgumentReader(kinds, input.rest());
        break;
    }
    return 0;
}
