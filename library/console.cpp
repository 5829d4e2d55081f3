/*
 * console.cpp: the console functions and the console stream buffers.
 */
#include "console.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "error.h"
#include "exceptions.h"
#include "private/link/backendlink.h"
#include "private/charclass.h"      // the quoting of console text on a signal
#include "private/link/commandline.h"
#include "private/consolestreambuf.h"
#include "private/link/linklock.h" // the pending output is shared by every thread that prints
#include "private/platformpointer.h"

namespace {

PlatformPointer pp = {getPlatform()};
// Atomic: a notice told without a line reads it on a thread of its own.
std::atomic<bool> consoleExitProgramOnClose{false};


// ---- The console lines of the protocol ----

// The line the user typed, without its newline.
std::string getLineConsole(LinkGuard& hold) {
    return CommandLine("QVRConsole.getLine(").sendForText(hold);
}

// The text exactly as printed: the back end undoes the quoting byte for
// byte, a backslash at the end included.
void putConsole(LinkGuard& hold, const std::string& text, bool isStderr) {
    CommandLine("QVRConsole.print(", ",").quoted(text).boolean(isStderr).send(hold);
}

void endLineConsole(LinkGuard& hold) {
    CommandLine("QVRConsole.println(").send(hold);
}

// ---- The same lines on a signal ----

const char PRINT_ON_SIGNAL[] = "QVRConsole.print(\"";
const char PRINT_END_ON_SIGNAL[] = "\",false)\n";
const char PRINT_ERROR_END_ON_SIGNAL[] = "\",true)\n";
const char PRINTLN_ON_SIGNAL[] = "QVRConsole.println()\n";

// The print line of one segment of text, as putConsole builds it, into a
// buffer on the stack: each byte takes at most 4 characters.
void putConsoleOnSignal(const char* begin, const char* end, bool isStderr = false) {
    char line[sizeof PRINT_ON_SIGNAL + 4 * ConsoleStreambuf::BUFFER_SIZE + sizeof PRINT_END_ON_SIGNAL];
    size_t length = 0;
    auto append = [&](const char* text, size_t n) {
        std::memcpy(line + length, text, n);
        length += n;
    };
    append(PRINT_ON_SIGNAL, sizeof PRINT_ON_SIGNAL - 1);
    for (const char* p = begin; p < end; p++) length += size_t(escapeByte(*p, line + length));
    if (isStderr) {
        append(PRINT_ERROR_END_ON_SIGNAL, sizeof PRINT_ERROR_END_ON_SIGNAL - 1);
    } else {
        append(PRINT_END_ON_SIGNAL, sizeof PRINT_END_ON_SIGNAL - 1);
    }
    putPipeOnSignal(line, length);
}

std::string anotherReaderMessage(const char* function) {
    return std::string(function) + ": another thread is already reading from the console";
}

// The state of ConsoleReadTurn. Made once and never destroyed: a thread may
// still wait for its turn while the program ends.
struct ReadTurnState {
    std::mutex mutex;
    std::condition_variable freed;
    std::thread::id owner;
    int depth = 0;
};

ReadTurnState& readTurnState() {
    static ReadTurnState* const state = new ReadTurnState();
    return *state;
}

} // namespace

// ---- Console functions ----

void clearConsole() {
    LinkGuard hold;
    if (isLinkOpen()) pp->clearConsole(hold);
}

void setConsoleFont(const std::string& font) {
    LinkGuard hold;
    if (isLinkOpen()) pp->setConsoleFont(hold, font);
}

void setConsoleLocation(int x, int y) {
    LinkGuard hold;
    if (isLinkOpen()) pp->setConsoleLocation(hold, x, y);
}

void setConsoleSize(double width, double height) {
    LinkGuard hold;
    if (isLinkOpen()) pp->setConsoleSize(hold, width, height);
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

// No put area: every character comes through overflow or xsputn.
ConsoleStreambuf::ConsoleStreambuf() {
    setg(inBuffer, inBuffer, inBuffer);
    setp(nullptr, nullptr);
}

bool ConsoleStreambuf::isBlocked() const {
    return blocked.load();
}

// Walks the pending text as a flush does: a print line per segment (an empty
// one before a newline too), a println line per newline.
void ConsoleStreambuf::sendPendingOnSignal() {
    const char* end = outBuffer + outLength;
    const char* segment = outBuffer;
    for (const char* p = outBuffer; p < end; p++) {
        if (*p != '\n') continue;
        putConsoleOnSignal(segment, p);
        putPipeOnSignal(PRINTLN_ON_SIGNAL, sizeof PRINTLN_ON_SIGNAL - 1);
        segment = p + 1;
    }
    if (segment < end) putConsoleOnSignal(segment, end);
    outLength = 0;
}

void ConsoleStreambuf::sendErrorLineOnSignal(const char* text) {
    size_t length = std::min(std::strlen(text), size_t(BUFFER_SIZE));
    putConsoleOnSignal(text, text + length, true);
    putPipeOnSignal(PRINTLN_ON_SIGNAL, sizeof PRINTLN_ON_SIGNAL - 1);
}

int ConsoleStreambuf::underflow() {
    ConsoleReadTurn turn("cin", ConsoleReadTurn::WAIT);
    std::string line;
    blocked = true;
    try {
        LinkGuard hold;     // the others wait until the line is typed
        line = getLineConsole(hold);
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

// The text leaves the buffer before it is sent, so a send that fails part
// way sends nothing twice.
void ConsoleStreambuf::sendPending(LinkGuard& hold, bool isStderr) {
    std::string text(outBuffer, outLength);
    outLength = 0;
    std::string segment;
    for (char ch : text) {
        if (ch == '\n') {
            putConsole(hold, segment, isStderr);
            endLineConsole(hold);
            segment.clear();
        } else {
            segment += ch;
        }
    }
    if (!segment.empty()) putConsole(hold, segment, isStderr);
}

int ConsoleStreambuf::overflow(int ch, bool isStderr) {
    LinkGuard hold;
    sendPending(hold, isStderr);
    if (ch == EOF) return 0;
    outBuffer[outLength++] = traits_type::to_char_type(ch);
    return 1;
}

// A full buffer goes out when one more character comes, as a full put area
// would.
int ConsoleStreambuf::overflow(int ch) {
    if (ch == EOF) return overflow(ch, false);
    LinkGuard hold;
    if (outLength == size_t(BUFFER_SIZE)) sendPending(hold, false);
    outBuffer[outLength++] = traits_type::to_char_type(ch);
    return 1;
}

std::streamsize ConsoleStreambuf::xsputn(const char* text, std::streamsize count) {
    LinkGuard hold;
    std::streamsize done = 0;
    while (done < count) {
        if (outLength == size_t(BUFFER_SIZE)) sendPending(hold, false);
        size_t piece = std::min(size_t(BUFFER_SIZE) - outLength, size_t(count - done));
        std::memcpy(outBuffer + outLength, text + done, piece);
        outLength += piece;
        done += std::streamsize(piece);
    }
    return count;
}

int ConsoleStreambuf::sync() {
    overflow(EOF, false);
    return 0;
}

int ConsoleStreambuf::sync(bool isStderr) {
    overflow(EOF, isStderr);
    return 0;
}

// ---- ConsoleReadTurn ----

ConsoleReadTurn::ConsoleReadTurn(const char* function, Mode mode) {
    ReadTurnState& state = readTurnState();
    std::unique_lock<std::mutex> hold(state.mutex);
    std::thread::id self = std::this_thread::get_id();
    if (state.depth > 0 && state.owner != self) {
        if (mode == REFUSE) {
            hold.unlock();
            error(anotherReaderMessage(function));
        }
        state.freed.wait(hold, [&state] { return state.depth == 0; });
    }
    state.owner = self;
    state.depth++;
}

ConsoleReadTurn::~ConsoleReadTurn() {
    ReadTurnState& state = readTurnState();
    std::lock_guard<std::mutex> hold(state.mutex);
    if (--state.depth == 0) {
        state.owner = std::thread::id();
        state.freed.notify_all();
    }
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
