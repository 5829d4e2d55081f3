/*
 * console.cpp: the console functions and the console stream buffers.
 */
#include "console.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>          // bad_alloc: a C stream that cannot be made
#include <string>

#include <cxxabi.h>     // __forced_unwind: a cancelled thread unwinds through a C stream's read or write
#include <pthread.h>    // pthread_atfork: a forked child leaves the parent's pending text alone
#include <unistd.h>

#include "error.h"
#include "exceptions.h"
#include "private/link/backendlink.h"
#include "private/charclass.h"      // the quoting of console text on a signal
#include "private/link/commandline.h"
#include "private/consolestreambuf.h"
#include "private/link/linklock.h" // the pending output is shared by every thread that prints
#include "private/link/pipewrite.h"      // text past the link, to standard output or error that may be a pipe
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

// ---- C's standard streams ----

// The console's input stream, once the console buffer is made: the turn of
// a reader is its lock.
FILE* consoleInputStream = nullptr;

// The console buffer, for a child of the system's fork to find.
ConsoleStreambuf* forkableConsole = nullptr;

// C's own streams, while the console's stand in for them.
struct RealStreams {
    FILE* in;
    FILE* out;
    FILE* err;
};

RealStreams realStreams = {nullptr, nullptr, nullptr};

// A C stream's read and write functions are called from C code, which an
// exception must not cross: one becomes a failed call (EIO). A thread
// cancelled inside them unwinds as it would through a plain read or write.
template <typename Call>
ssize_t callFromC(Call call) {
    try {
        return call();
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
        errno = EIO;
        return -1;
    }
}

ssize_t writeOutputFromC(void* console, const char* text, size_t size) {
    return callFromC([=] { return static_cast<ConsoleStreambuf*>(console)->writeFromC(text, size, false); });
}

ssize_t writeErrorFromC(void* console, const char* text, size_t size) {
    return callFromC([=] { return static_cast<ConsoleStreambuf*>(console)->writeFromC(text, size, true); });
}

// A C stream of the console's, for reading or writing as mode says.
// A program may turn stdin or stdout into a stream on a file with freopen
// ("input.txt", "r", stdin). glibc's freopen does not expect the marks its
// fopencookie leaves on such a stream: a descriptor number of -2, which it
// then tries to keep with dup3 and fails, and an address of -1 for the
// wide-character part the stream lacks, which it writes through. The
// stream gets the marks of a stream on no file instead: no descriptor
// (-1) and no wide-character part (null). It reads and writes through its
// functions either way, and holds nothing that a close would flush.
FILE* openConsoleStream(ConsoleStreambuf& console, const char* mode, cookie_io_functions_t functions) {
    FILE* stream = fopencookie(&console, mode, functions);
    if (stream == nullptr) throw std::bad_alloc();
    stream->_fileno = -1;
    stream->_wide_data = nullptr;
    return stream;
}

// An unbuffered C stream that writes into the console: C keeps nothing
// back, so printf's text takes its place among cout's at once.
FILE* consoleOutputStream(ConsoleStreambuf& console, cookie_write_function_t* write) {
    FILE* stream = openConsoleStream(console, "w", {nullptr, write, nullptr, nullptr});
    std::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

// Straight to the descriptor, as C's unbuffered stream would write it.
ssize_t writeToDescriptor(int fd, const char* text, size_t size) {
    size_t done = writeWhole(fd, text, size);
    return done > 0 || size == 0 ? ssize_t(done) : -1;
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

// No put area: every character comes through overflow or xsputn. No get
// area: every request goes to the input stream.
ConsoleStreambuf::ConsoleStreambuf() {
    setg(nullptr, nullptr, nullptr);
    setp(nullptr, nullptr);
    inputStream = openConsoleStream(*this, "r", {readTyped, nullptr, nullptr, nullptr});
    consoleInputStream = inputStream;
    forkableConsole = this;
    pthread_atfork(nullptr, nullptr, forgetParentsPendingOutput);
}

// In a child of the system's fork: what the parent had not sent yet is the
// parent's to send, not the child's as well.
void ConsoleStreambuf::forgetParentsPendingOutput() {
    if (forkableConsole != nullptr) forkableConsole->outLength = 0;
}

bool ConsoleStreambuf::isBlocked() const {
    return blocked.load();
}

FILE* ConsoleStreambuf::input() const {
    return inputStream;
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

// The way cin reads C's stdin in a program of its own: a character looked
// at is put back into the stream, so scanf or getchar finds it too.
int ConsoleStreambuf::underflow() {
    int ch = std::getc(inputStream);
    if (ch == EOF) return traits_type::eof();
    std::ungetc(ch, inputStream);
    return ch;
}

int ConsoleStreambuf::uflow() {
    lastRead = std::getc(inputStream);
    return lastRead == EOF ? traits_type::eof() : lastRead;
}

// EOF asks for the character read last; it can be put back once.
int ConsoleStreambuf::pbackfail(int ch) {
    int back = traits_type::eq_int_type(ch, traits_type::eof()) ? lastRead : ch;
    lastRead = EOF;
    if (back == EOF || std::ungetc(back, inputStream) == EOF) return traits_type::eof();
    return back;
}

std::streamsize ConsoleStreambuf::xsgetn(char* text, std::streamsize count) {
    size_t n = std::fread(text, 1, size_t(count), inputStream);
    lastRead = n > 0 ? traits_type::to_int_type(text[n - 1]) : EOF;
    return std::streamsize(n);
}

ssize_t ConsoleStreambuf::readTyped(void* cookie, char* buffer, size_t size) {
    ConsoleStreambuf& console = *static_cast<ConsoleStreambuf*>(cookie);
    return callFromC([&]() -> ssize_t {
        if (console.typedRead == console.typedLine.size() && !console.fetchTypedLine()) return 0;
        size_t n = std::min(size, console.typedLine.size() - console.typedRead);
        std::memcpy(buffer, console.typedLine.data() + console.typedRead, n);
        console.typedRead += n;
        return ssize_t(n);
    });
}

// The only error line a typed line gets is the back end's word that
// console input has ended: that is the end of the stream.
bool ConsoleStreambuf::fetchTypedLine() {
    std::string line;
    blocked = true;
    try {
        LinkGuard hold;     // the others wait until the line is typed
        sendPending(hold, false);
        line = getLineConsole(hold);
    } catch (const ErrorException&) {
        blocked = false;
        return false;
    } catch (...) {
        blocked = false;
        throw;
    }
    blocked = false;
    typedLine = line + '\n';
    typedRead = 0;
    return true;
}

ssize_t ConsoleStreambuf::writeFromC(const char* text, size_t size, bool isStderr) {
    if (!isLinkTakingLines()) return writeToDescriptor(isStderr ? STDERR_FILENO : STDOUT_FILENO, text, size);
    LinkGuard hold;
    if (isStderr) sendPending(hold, false);
    addPending(hold, text, size, isStderr);
    if (isStderr || std::memchr(text, '\n', size) != nullptr) sendPending(hold, isStderr);
    return ssize_t(size);
}

// The text leaves the buffer before it is sent, so a send that fails part
// way sends nothing twice.
void ConsoleStreambuf::sendPending(LinkGuard& hold, bool isStderr) {
    std::string text(outBuffer, outLength);
    outLength = 0;
    // A forked child's text, or text after the link has closed, goes where
    // C's streams send theirs then, so that nothing printed is lost.
    if (!isLinkTakingLines()) {
        writeToDescriptor(isStderr ? STDERR_FILENO : STDOUT_FILENO, text.data(), text.size());
        return;
    }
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

void ConsoleStreambuf::addPending(LinkGuard& hold, const char* text, size_t size, bool isStderr) {
    size_t done = 0;
    while (done < size) {
        if (outLength == size_t(BUFFER_SIZE)) sendPending(hold, isStderr);
        size_t piece = std::min(size_t(BUFFER_SIZE) - outLength, size - done);
        std::memcpy(outBuffer + outLength, text + done, piece);
        outLength += piece;
        done += piece;
    }
}

std::streamsize ConsoleStreambuf::xsputn(const char* text, std::streamsize count) {
    LinkGuard hold;
    addPending(hold, text, size_t(count), false);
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

ConsoleReadTurn::ConsoleReadTurn(const char* function)
    : stream(consoleInputStream != nullptr ? consoleInputStream : stdin) {
    if (ftrylockfile(stream) != 0) error(anotherReaderMessage(function));
}

ConsoleReadTurn::~ConsoleReadTurn() {
    funlockfile(stream);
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

// ---- C's standard streams ----

void routeCStreams(ConsoleStreambuf& console) {
    realStreams = {stdin, stdout, stderr};
    std::fflush(stdout);    // what was printed before start-up comes before the console's text
    FILE* output = consoleOutputStream(console, writeOutputFromC);
    FILE* errorOutput = consoleOutputStream(console, writeErrorFromC);
    stdin = console.input();
    stdout = output;
    stderr = errorOutput;
}

void restoreCStreams() {
    if (realStreams.out == nullptr) return;
    stdin = realStreams.in;
    stdout = realStreams.out;
    stderr = realStreams.err;
}

void useRealStandardError() {
    if (realStreams.err != nullptr) stderr = realStreams.err;
}
