/*
 * backendlink.cpp: the link's descriptors and flags, the line writer and
 * reader, the trace and the one failure path.
 */
#include "private/backendlink.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>      // SIGPIPE is ignored once the back end runs; SIGTERM ends it
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>

#include <pthread.h>
#include <sys/uio.h>     // a line and its newline go out in one write
#include <sys/wait.h>
#include <unistd.h>

#include "error.h"
#include "private/linklock.h"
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
// finishBackend has begun: the pipes are closed or closing. A thread that
// still waited for a reply then reads it: set after finisher.
std::atomic<bool> finishing{false};
pthread_t finisher;         // the thread that runs finishBackend, once finishing
bool consoleTextLost = false;   // the back end said it could not write console text
bool lossInStatus = false;      // an end path has put that into the program's status

// The longest reply line taken, in bytes. The largest reply is a buffered
// image's pixels in Base64 (a 4096x4096 image is about 180 MB); a back end
// that never sends a line feed would otherwise make the program grow
// without end.
const size_t MAX_REPLY_LINE_BYTES = size_t(256) * 1024 * 1024;

// ---- Messages ----

const char* const BACKEND_ENDED = "Back-end link: the back end has ended unexpectedly";
const char* const LINE_TOO_LONG = "Back-end link: a line from the back end is too long";
const char* const BACKEND_STOPPED =
    "Back-end link: the back end did not end after the program and was stopped";

// ---- The end of the program ----

// The status with which the back end says it could not write console text
// (Backend.java names the same number).
const int CONSOLE_TEXT_LOST_STATUS = 74;

// How long the back end has to end once its input is closed, and then
// once it has been sent SIGTERM.
const int END_WAIT_MS = 5000;
const int TERM_WAIT_MS = 2000;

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

// The line and its newline in one write: a pipe takes a write of up to
// PIPE_BUF bytes whole, so a line written without the link lock (a crash
// report, the program's end) is never cut into another thread's line.
bool writeLine(int fd, const std::string& line, int& err) {
    iovec parts[2] = {{const_cast<char*>(line.data()), line.size()}, {const_cast<char*>("\n"), 1}};
    ssize_t n;
    do {
        n = ::writev(fd, parts, 2);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        err = errno;
        return false;
    }
    size_t written = size_t(n);
    if (written > line.size()) return true;
    return writeAll(fd, line.data() + written, line.size() - written, err) && writeAll(fd, "\n", 1, err);
}

// Straight to descriptor 2: the console may already be unusable.
void writeRealStderr(const std::string& text) {
    std::string line = text + "\n";
    int ignored = 0;
    writeAll(2, line.data(), line.size(), ignored);
}

long long monotonicMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long) now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// Waits up to ms for the back end to end. True once it has ended (or can
// no longer be waited for: someone else collected it), with its wait
// status in status (0 when unknown).
bool waitForBackend(int ms, int& status) {
    long long deadline = monotonicMs() + ms;
    while (true) {
        pid_t r = waitpid(child, &status, WNOHANG);
        if (r == child) return true;
        if (r < 0 && errno != EINTR) {
            status = 0;
            return true;
        }
        if (monotonicMs() >= deadline) return false;
        timespec pause = {0, 2 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}

void finishOnce();

// Exit called from anywhere (exit(n) in user code, Main's return through
// main, a failure of the link): the back end is finished before the
// clean-up of anything built before the link opened.
void finishAtExit() {
    exiting = true;
    finishOnce();
}

// Runs after every atexit function and static destructor. An exit whose
// status could not take the lost console text in (exit(n) called by user
// code) ends with status 1 here, after the C streams are flushed.
__attribute__((destructor)) void reportLostConsoleTextInStatus() {
    if (consoleTextLost && !lossInStatus) {
        std::fflush(nullptr);
        _exit(1);
    }
}

// The back end's replies ended or failed. While another thread finishes
// the back end, the program is ending anyway: this thread waits for that
// end instead of reporting a failure of its own.
[[noreturn]] void repliesFailed(const std::string& message) {
    if (finishing && !pthread_equal(pthread_self(), finisher)) {
        releaseLinkLockForGood();
        while (true) pause();
    }
    linkFailed(message);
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
    std::atexit(finishAtExit);   // runs before the clean-up of anything built earlier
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
    return linkOpen && !linkBroken && !endRequested && !finishing;
}

void noteEndRequested() {
    noteProgramEnding();
    endRequested = true;
}

void terminateBackend() {
    if (child > 0) kill(child, SIGTERM);
}

// ---- The end of the program ----

namespace {

void finishOnce() {
    if (!linkOpen || finishing) return;
    noteProgramEnding();
    LinkGuard hold;     // no thread is in the middle of a line when the pipes close
    if (finishing) return;
    // Text still in cout's buffer goes first; the back end may be gone, and
    // a failed write is then no failure of its own.
    endRequested = true;
    std::cout.flush();
    finisher = pthread_self();
    finishing = true;
    ::close(pout);
    // A thread that still holds the link waits for its reply and reads
    // pin: it learns of the end when the back end has ended.
    if (!linkHeldByAnotherThread()) ::close(pin);
    int backendStatus = 0;
    if (!waitForBackend(END_WAIT_MS, backendStatus)) {
        kill(child, SIGTERM);
        if (!waitForBackend(TERM_WAIT_MS, backendStatus)) {
            kill(child, SIGKILL);
            waitForBackend(TERM_WAIT_MS, backendStatus);
        }
        writeRealStderr(BACKEND_STOPPED);
    }
    child = 0;   // ended and collected: its number may belong to another process now
    consoleTextLost = WIFEXITED(backendStatus) && WEXITSTATUS(backendStatus) == CONSOLE_TEXT_LOST_STATUS;
}

} // namespace

int finishBackend(int status) {
    finishOnce();
    if (!consoleTextLost) return status;
    lossInStatus = true;
    return status == 0 ? 1 : status;
}

// ---- Lines ----

void putPipe(const std::string& line) {
    if (!linkOpen) error(notRunningMessage(line));
    if (linkBroken || finishing) return;
    int err = 0;
    if (!writeLine(pout, line, err)) {
        // The back end was asked to end, or the program is ending anyway
        // (clean-up at exit): a back end that has gone is no failure then.
        if (endRequested || exiting) return;
        linkFailed("writing to the back end failed", err);
    }
    traceLine("-> ", line);
}

// One byte per read call, so no byte of a later line is taken.
std::string getPipe() {
    if (finishing) repliesFailed(BACKEND_ENDED);
    AwaitingReply awaiting;
    std::string line;
    while (true) {
        char ch;
        ssize_t n = ::read(pin, &ch, 1);
        if (n == 1) {
            if (ch == '\n') break;
            if (line.size() >= MAX_REPLY_LINE_BYTES) repliesFailed(LINE_TOO_LONG);
            line += ch;
        } else if (n == 0) {
            repliesFailed(BACKEND_ENDED);
        } else if (errno != EINTR) {
            repliesFailed(systemFailureMessage("reading from the back end failed", errno));
        }
    }
    traceLine("<- ", line);
    return line;
}
