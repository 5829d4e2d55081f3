/*
 * backendlink.cpp: the link's descriptors and flags, the line writer and
 * reader, the trace and the one failure path.
 */
#include "private/backendlink.h"

#include <cctype>
#include <cerrno>
#include <csignal>      // SIGPIPE is ignored once the back end runs; SIGTERM ends it
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <unistd.h>

#include "error.h"
#include "private/linkstate.h"   // the trace log

namespace {

// Plain values, zero before start-up; never built or destroyed.
int child = 0;              // back-end process id; signalled only when > 0
int pin = 0;                // reply pipe, read end
int pout = 0;               // command pipe, write end
bool tracePipe = false;
bool linkOpen = false;
bool endRequested = false;  // the program asked the back end to end
bool linkBroken = false;    // a fatal link failure is being reported
bool exiting = false;       // process exit has begun: failures can no longer call exit

// The longest reply line taken, in bytes. The largest reply is a buffered
// image's pixels in Base64 (a 4096x4096 image is about 180 MB); a back end
// that never sends a line feed would otherwise make the program grow
// without end.
const size_t MAX_REPLY_LINE_BYTES = size_t(256) * 1024 * 1024;

// ---- Messages ----

const char* const BACKEND_ENDED = "Back-end link: the back end has ended unexpectedly";
const char* const LINE_TOO_LONG = "Back-end link: a line from the back end is too long";

std::string notRunningMessage(const std::string& line) {
    std::string name = line.substr(0, line.find('('));
    return name + ": the back end is not running";
}

std::string systemFailureMessage(const std::string& what, int err) {
    return "Back-end link: " + what + ": " + std::strerror(err);
}

// ---- Helpers ----

// Writes all of text, resuming after short writes and interrupts; false
// with err set when a write fails.
bool writeAll(int fd, const char* p, size_t left, int& err) {
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

// Straight to descriptor 2: the console may already be unusable.
void writeRealStderr(const std::string& text) {
    std::string line = text + "\n";
    int ignored = 0;
    writeAll(2, line.data(), line.size(), ignored);
}

void markExiting() {
    exiting = true;
}

void traceLine(const char* prefix, const std::string& line) {
    if (!tracePipe) return;
    std::ofstream* log = traceLog();
    if (log != nullptr && log->is_open()) *log << prefix << line << std::endl;
}

} // namespace

// ---- Opening ----

bool openTrace() {
    const char* trace = std::getenv("QVRTRACE");
    std::ofstream* log = traceLog();
    if (log != nullptr) log->open("/dev/tty");
    tracePipe = trace != nullptr && std::tolower(static_cast<unsigned char>(trace[0])) == 't';
    return tracePipe;
}

void openLink(int backend, int fromBackend, int toBackend) {
    child = backend;
    pin = fromBackend;
    pout = toBackend;
    linkOpen = true;
    std::signal(SIGPIPE, SIG_IGN);
    std::atexit(markExiting);   // runs before the clean-up of anything built earlier
}

void linkFailed(const std::string& message) {
    linkBroken = true;
    writeRealStderr(message);
    if (exiting) _exit(1);      // exit may not be called again while it runs
    std::exit(1);
}

void linkFailed(const std::string& what, int err) {
    linkFailed(systemFailureMessage(what, err));
}

// ---- State ----

bool isLinkOpen() {
    return linkOpen;
}

bool isLinkUsable() {
    return linkOpen && !linkBroken && !endRequested;
}

void noteEndRequested() {
    endRequested = true;
}

void terminateBackend() {
    if (child > 0) kill(child, SIGTERM);
}

// ---- Lines ----

void putPipe(const std::string& line) {
    if (!linkOpen) error(notRunningMessage(line));
    if (linkBroken) return;
    int err = 0;
    bool ok = writeAll(pout, line.data(), line.size(), err) && writeAll(pout, "\n", 1, err);
    if (!ok) {
        // The back end was asked to end, or the program is ending anyway
        // (clean-up at exit): a back end that has gone is no failure then.
        if (endRequested || exiting) return;
        linkFailed("writing to the back end failed", err);
    }
    traceLine("-> ", line);
}

// One byte per read call, so no byte of a later line is taken.
std::string getPipe() {
    std::string line;
    while (true) {
        char ch;
        ssize_t n = ::read(pin, &ch, 1);
        if (n == 1) {
            if (ch == '\n') break;
            if (line.size() >= MAX_REPLY_LINE_BYTES) linkFailed(LINE_TOO_LONG);
            line += ch;
        } else if (n == 0) {
            linkFailed(BACKEND_ENDED);
        } else if (errno != EINTR) {
            linkFailed("reading from the back end failed", errno);
        }
    }
    traceLine("<- ", line);
    return line;
}
