/*
 * replies.cpp: waiting for a result line, and the structured reply readers.
 */
#include "private/link/replies.h"

#include <cstring>

#include "error.h"
#include "strlib.h"            // stringToReal, stringToInteger
#include "tokenscanner.h"
#include "private/link/backendlink.h"

namespace {

const char* const ACK_LINE = "result:___qvr___ack___";

// Set once, before the link opens and before any thread of the program runs.
EventLineHandler eventLineHandler = nullptr;

std::string backendErrorMessage(const std::string& line) {
    return "Java backend: " + (line.size() > 6 ? line.substr(6) : std::string());
}

std::string unexpectedResultMessage(const std::string& operation, const std::string& text) {
    return operation + ": unexpected result: " + text;
}

// Tests the prefix without copying the line: a reply may be an image's
// pixels, many megabytes long.
bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The prefix is tested on the raw text, so a blank in front of the name is
// refused here although the scanner would skip it.
void checkShape(const std::string& text, const char* prefix, const std::string& operation) {
    if (!startsWith(text, prefix)) error(unexpectedResultMessage(operation, text));
}

void prepareReplyScanner(TokenScanner& scanner) {
    scanner.scanNumbers();
    scanner.ignoreWhitespace();
}

// A number token. The scanner knows no operators, so a negative number
// comes as the token "-" followed by the number.
std::string numberToken(TokenScanner& scanner) {
    std::string token = scanner.nextToken();
    if (token == "-") token += scanner.nextToken();
    return token;
}

} // namespace

void setEventLineHandler(EventLineHandler handler) {
    eventLineHandler = handler;
}

std::string getResult(bool skipAck) {
    while (true) {
        std::string line = getPipe();
        if (startsWith(line, "result:")) {
            if (!(skipAck && line == ACK_LINE)) return line.substr(7);
        } else if (startsWith(line, "event:")) {
            if (eventLineHandler != nullptr) eventLineHandler(line.substr(6));
        } else if (startsWith(line, "error:") || startsWith(line, "Error")) {
            error(backendErrorMessage(line));
        }
    }
}

void getStatus() {
    std::string result = getResult(true);
    if (result != "ok") error(result);
}

GDimension scanDimension(const std::string& text) {
    TokenScanner scanner(text);
    prepareReplyScanner(scanner);
    scanner.verifyToken("GDimension");
    ArgumentReader arguments(scanner);
    double width = arguments.real();
    double height = arguments.real();
    arguments.end();
    return GDimension(width, height);
}

GRectangle scanRectangle(const std::string& text) {
    TokenScanner scanner(text);
    prepareReplyScanner(scanner);
    scanner.verifyToken("GRectangle");
    ArgumentReader arguments(scanner);
    double x = arguments.real();
    double y = arguments.real();
    double width = arguments.real();
    double height = arguments.real();
    arguments.end();
    return GRectangle(x, y, width, height);
}

GDimension scanCheckedDimension(const std::string& text, const std::string& operation) {
    checkShape(text, "GDimension(", operation);
    return scanDimension(text);
}

GRectangle scanCheckedRectangle(const std::string& text, const std::string& operation) {
    checkShape(text, "GRectangle(", operation);
    return scanRectangle(text);
}

// ---- ArgumentReader ----

ArgumentReader::ArgumentReader(TokenScanner& scanner) : scanner(scanner) {
}

void ArgumentReader::beginArgument() {
    scanner.verifyToken(first ? "(" : ",");
    first = false;
}

double ArgumentReader::real() {
    beginArgument();
    return stringToReal(numberToken(scanner));
}

int ArgumentReader::integer() {
    beginArgument();
    return stringToInteger(numberToken(scanner));
}

std::string ArgumentReader::text() {
    beginArgument();
    return scanner.getStringValue(scanner.nextToken());
}

void ArgumentReader::end() {
    scanner.verifyToken(")");
}
