/*
 * commandline.cpp: building one command line in its argument forms and
 * sending it, reading the reply its send call names.
 */
#include "private/link/commandline.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "error.h"
#include "strlib.h"
#include "private/link/backendlimits.h"
#include "private/link/backendlink.h"
#include "private/link/replies.h"

namespace {

std::string rawLineBreakMessage(const std::string& command) {
    return command + ": a text argument holds a line break";
}

std::string rawQuoteMessage(const std::string& command) {
    return command + ": a text argument holds a double quote";
}

std::string lineTooLongMessage(const std::string& command, std::size_t length) {
    return command + ": the command line would be " + std::to_string(length) + " bytes long, longer than the "
           + std::to_string(MAX_COMMAND_LINE_BYTES) + " bytes the back end takes";
}

// Set by a test before anything is sent, read by every thread after.
CommandLine::ShapeObserver shapeObserver = nullptr;

} // namespace

// The address goes through an integer because the text a stream gives a pointer is
// implementation-defined, while IdTable needs one fixed spelling for its keys. The separate stream
// keeps std::hex from sticking to a command line, where later integers would come out in hex.
std::string idText(const void* address) {
    std::ostringstream os;
    os << "0x" << std::hex << reinterpret_cast<std::uintptr_t>(address);
    return os.str();
}

// The command text must bring its own opening parenthesis: text() adds just the closing one, and
// write() takes the name for its errors from what stands before "(".
CommandLine::CommandLine(const std::string& command, const std::string& separator)
    : command(command), separator(separator) {
    line << command;
}

void CommandLine::observeShapes(ShapeObserver observer) {
    shapeObserver = observer;
}

// Each argument method calls this before it writes its value, so that the separator lands between
// arguments and line and forms stay in step. It also settles the argument before: a raw text with
// a double quote is accepted while it is last, so raw("a\"b") alone passes, but a following
// integer(1) sets rawQuoteBeforeLast and the send fails.
void CommandLine::beginArgument(const char* form) {
    if (!firstArgument) {
        line << separator;
        forms += separator;
    }
    forms += form;
    firstArgument = false;
    if (lastArgumentIsRawWithQuote) rawQuoteBeforeLast = true;
    lastArgumentIsRawWithQuote = false;
}

CommandLine& CommandLine::id(const void* address) {
    beginArgument("id");
    line << '"' << idText(address) << '"';
    return *this;
}

// Unlike id(), which writes "0x0" for null, a null window becomes an empty pair of quotes.
CommandLine& CommandLine::window(const void* windowData) {
    beginArgument("window");
    line << '"' << (windowData == nullptr ? std::string() : idText(windowData)) << '"';
    return *this;
}

// The default format keeps six significant digits, so 1234567 goes out as 1.23457e+06.
CommandLine& CommandLine::number(double value) {
    beginArgument("number");
    line << value;
    return *this;
}

CommandLine& CommandLine::integer(int value) {
    beginArgument("integer");
    line << value;
    return *this;
}

CommandLine& CommandLine::integer(double value) {
    int whole = 0;
    // NaN is tested first because it fails both comparisons below and would reach the cast, which
    // is undefined for it and for values outside int. So 3e9 gives INT_MAX and -2.7 gives -2.
    if (std::isnan(value)) {
        whole = 0;
    } else if (value >= double(INT_MAX)) {
        whole = INT_MAX;
    } else if (value <= double(INT_MIN)) {
        whole = INT_MIN;
    } else {
        whole = static_cast<int>(value);     // truncates toward zero
    }
    return integer(whole);
}

CommandLine& CommandLine::boolean(bool value) {
    beginArgument("boolean");
    line << (value ? "true" : "false");
    return *this;
}

CommandLine& CommandLine::quoted(const std::string& text) {
    beginArgument("quoted");
    writeQuotedString(line, text, true);
    return *this;
}

CommandLine& CommandLine::quotedList(const Vector<std::string>& items) {
    beginArgument("options");
    line << '{';
    for (int i = 0; i < items.size(); i++) {
        if (i > 0) line << ", ";
        writeQuotedString(line, items[i], true);
    }
    line << '}';
    return *this;
}

CommandLine& CommandLine::raw(const std::string& text) {
    beginArgument("raw");
    if (text.find('\n') != std::string::npos) rawHasLineBreak = true;
    // Set after beginArgument, which clears this flag; set earlier, the quote would count as
    // belonging to an argument before the last.
    if (text.find('"') != std::string::npos) lastArgumentIsRawWithQuote = true;
    line << '"' << text << '"';
    return *this;
}

std::string CommandLine::text() const {
    return line.str() + ")";
}

// All checks come before the observer and the pipe, so a refused line is neither reported nor
// sent. The raw texts are judged here, not in raw(), since only now is it known which argument is
// last.
void CommandLine::write(const char* reply) {
    std::string name = command.substr(0, command.find('('));
    if (rawHasLineBreak) error(rawLineBreakMessage(name));
    if (rawQuoteBeforeLast) error(rawQuoteMessage(name));
    // The back end would drop a longer line, and a query would then wait
    // for a reply that never comes. The length is that of text(): the line
    // and its ")".
    std::size_t length = std::size_t(line.tellp()) + 1;
    // A line of exactly the limit still goes out.
    if (length > MAX_COMMAND_LINE_BYTES) error(lineTooLongMessage(name, length));
    if (shapeObserver != nullptr) shapeObserver(reply, command + forms + ")");
    putPipe(text());
}

// The guard is unnamed because it is never used: asking for it makes the caller have one.
void CommandLine::send(LinkGuard&) {
    write("none");
}

void CommandLine::sendForStatus(LinkGuard&) {
    write("status");
    getStatus();
}

double CommandLine::sendForReal(LinkGuard&) {
    write("real");
    return stringToReal(getResult(true));
}

int CommandLine::sendForInteger(LinkGuard&) {
    write("integer");
    return stringToInteger(getResult(true));
}

std::string CommandLine::sendForText(LinkGuard&) {
    write("text");
    return getResult(true);
}

// The comparison is exact, so any other result, even "True", gives false and no error.
bool CommandLine::sendForTrueTest(LinkGuard&) {
    write("true-test");
    return getResult(true) == "true";
}

GDimension CommandLine::sendForDimension(LinkGuard&) {
    write("dimension");
    return scanDimension(getResult(true));
}

GDimension CommandLine::sendForDimension(LinkGuard&, const std::string& operation) {
    write("dimension");
    return scanCheckedDimension(getResult(true), operation);
}

GRectangle CommandLine::sendForRectangle(LinkGuard&, const std::string& operation) {
    write("rectangle");
    return scanCheckedRectangle(getResult(true), operation);
}

void CommandLine::sendForEvents(LinkGuard&) {
    write("events");
    // The result text is dropped; the call is made for the events queued while it waits.
    getResult(false);
}
