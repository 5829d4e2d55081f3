/*
 * console.cpp: the console functions and the console stream buffers.
 */
#include "console.h"

#include <cstring>
#include <string>

#include "error.h"
#include "exceptions.h"
#include "private/backendlink.h"
#include "private/charclass.h"      // the quoting of console text on a signal
#include "private/commandline.h"
#include "private/consolestreambuf.h"
#include "private/platformpointer.h"

namespace {

PlatformPointer pp = {getPlatform()};
bool consoleExitProgramOnClose = false;


// ---- The console lines of the protocol ----

// The line the user typed, without its newline.
std::string getLineConsole() {
    return CommandLine("QVRConsole.getLine(").sendForText();
}

void putConsole(const std::string& text, bool isStderr) {
    // A final backslash would escape the closing quote on a naive reader.
    std::string sent = (!text.empty() && text.back() == '\\') ? text + " " : text;
    CommandLine("QVRConsole.print(", ",").quoted(sent).boolean(isStderr).send();
}

void endLineConsole() {
    CommandLine("QVRConsole.println(").send();
}

// ---- The same lines on a signal ----

const char PRINT_ON_SIGNAL[] = "QVRConsole.print(\"";
const char PRINT_END_ON_SIGNAL[] = "\",false)\n";
const char PRINTLN_ON_SIGNAL[] = "QVRConsole.println()\n";

// The print line of one segment of cout's text, as putConsole builds it,
// into a buffer on the stack: each byte takes at most 4 characters.
void putConsoleOnSignal(const char* begin, const char* end) {
    char line[sizeof PRINT_ON_SIGNAL + 4 * ConsoleStreambuf::BUFFER_SIZE + 1 + sizeof PRINT_END_ON_SIGNAL];
    size_t length = 0;
    auto append = [&](const char* text, size_t n) {
        std::memcpy(line + length, text, n);
        length += n;
    };
    append(PRINT_ON_SIGNAL, sizeof PRINT_ON_SIGNAL - 1);
    for (const char* p = begin; p < end; p++) length += size_t(escapeByte(*p, line + length));
    if (end > begin && end[-1] == '\\') append(" ", 1);
    append(PRINT_END_ON_SIGNAL, sizeof PRINT_END_ON_SIGNAL - 1);
    putPipeOnSignal(line, length);
}

} // namespace

// ---- Console functions ----

void clearConsole() {
    if (isLinkOpen()) pp->clearConsole();
}

void setConsoleFont(const std::string& font) {
    if (isLinkOpen()) pp->setConsoleFont(font);
}

void setConsoleLocation(int x, int y) {
    if (isLinkOpen()) pp->setConsoleLocation(x, y);
}

void setConsoleSize(double width, double height) {
    if (isLinkOpen()) pp->setConsoleSize(width, height);
}

void setConsoleExitProgramOnClose(bool exitOnClose) {
    consoleExitProgramOnClose = exitOnClose;
}

bool getConsoleExitProgramOnClose() {
    return consoleExitProgramOnClose;
}

void setConsolePrintExceptions(bool printExceptions) {
    exceptions::setTopLevelExceptionHandlerEnabled(printExceptions);
}

void closeConsoleAndExit() {
    pp->exitGraphics();
}

// ---- ConsoleStreambuf ----

ConsoleStreambuf::ConsoleStreambuf() {
    setg(inBuffer, inBuffer, inBuffer);
    setp(outBuffer, outBuffer + BUFFER_SIZE);
}

bool ConsoleStreambuf::isBlocked() const {
    return blocked;
}

// Walks the put area as overflow does: a print line per segment (an empty
// one before a newline too), a println line per newline.
void ConsoleStreambuf::sendPendingOnSignal() {
    const char* segment = pbase();
    for (const char* p = pbase(); p < pptr(); p++) {
        if (*p != '\n') continue;
        putConsoleOnSignal(segment, p);
        putPipeOnSignal(PRINTLN_ON_SIGNAL, sizeof PRINTLN_ON_SIGNAL - 1);
        segment = p + 1;
    }
    if (segment < pptr()) putConsoleOnSignal(segment, pptr());
    setp(outBuffer, outBuffer + BUFFER_SIZE);
}

int ConsoleStreambuf::underflow() {
    std::string line;
    blocked = true;
    try {
        line = getLineConsole();
    } catch (...) {
        blocked = false;
        throw;
    }
    blocked = false;
    // A line that fits with its newline and a NUL is read from the fixed
    // buffer; a longer one is read from a copy held until the next line.
    if (line.size() + 1 < size_t(BUFFER_SIZE)) {
        longLine.clear();
        std::memcpy(inBuffer, line.data(), line.size());
        inBuffer[line.size()] = '\n';
        inBuffer[line.size() + 1] = '\0';
        setg(inBuffer, inBuffer, inBuffer + line.size() + 1);
        return traits_type::to_int_type(inBuffer[0]);
    }
    longLine = line + '\n';
    setg(&longLine[0], &longLine[0], &longLine[0] + longLine.size());
    return traits_type::to_int_type(longLine[0]);
}

int ConsoleStreambuf::overflow(int ch, bool isStderr) {
    std::string segment;
    for (char* p = pbase(); p < pptr(); p++) {
        if (*p == '\n') {
            putConsole(segment, isStderr);
            endLineConsole();
            segment.clear();
        } else {
            segment += *p;
        }
    }
    if (!segment.empty()) putConsole(segment, isStderr);
    setp(outBuffer, outBuffer + BUFFER_SIZE);
    if (ch == EOF) return 0;
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return 1;
}

int ConsoleStreambuf::overflow(int ch) {
    return overflow(ch, false);
}

int ConsoleStreambuf::sync() {
    overflow(EOF, false);
    return 0;
}

int ConsoleStreambuf::sync(bool isStderr) {
    overflow(EOF, isStderr);
    return 0;
}

// ---- ForwardingStreambuf ----

ForwardingStreambuf::ForwardingStreambuf(ConsoleStreambuf& target, bool isStderr)
    : target(target), isStderr(isStderr) {
}

int ForwardingStreambuf::overflow(int ch) {
    return target.overflow(ch, isStderr);
}

int ForwardingStreambuf::sync() {
    return target.sync(isStderr);
}

int ForwardingStreambuf::underflow() {
    return target.underflow();
}
