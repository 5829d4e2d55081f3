/*
 * backendlink.cpp: the link's descriptors and flags, the line writer and
 * reader, the trace and the one failure path.
 */
#include "private/link/backendlink.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>      // PATH_MAX: the longest name of a picture the back end may leave
#include <csignal>      // SIGTERM ends the back end, SIGCONT wakes it
#include <cstdio>       // fcloseall: C's streams flushed as exit flushes them
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>

#include <fcntl.h>       // the terminal of the trace is opened, never made
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>    // what the trace's terminal name holds when it is no terminal
#include <sys/uio.h>     // a line and its newline go out in one write
#include <sys/wait.h>
#include <unistd.h>

#include "error.h"
#include "private/link/backendprogress.h"   // whether the back end still works, at the end
#include "private/link/linklock.h"
#include "private/link/pipewrite.h"      // a back end gone fails a write, and never raises SIGPIPE

// Defined by the library's process entry (library/main.cpp), so present
// exactly when that main is the program's: a program with a main of its
// own leaves main.cpp out of its link, and this weak reference is null.
extern "C" const char tvkLibraryMainLinked __attribute__((weak));

namespace {

// Plain values, zero before start-up; never built or destroyed.
volatile sig_atomic_t child = 0;   // back-end process id; signalled only when > 0, 0 once reaped
int pin = 0;                // reply pipe, read end
int pout = 0;               // command pipe, write end
int delivery = -1;          // where the back end says its output is delivered; -1 once done with
int traceTerminal = -1;     // the terminal the trace goes to; -1 without the trace
bool tracePipe = false;
bool linkOpen = false;
// This process is a child of the system's fork: the link, the back end and
// its end belong to the process that opened it.
bool linkOfParent = false;
// Atomic: the thread that hears the back end's notices reads them too.
std::atomic<bool> endRequested{false};  // the program asked the back end to end
std::atomic<bool> linkBroken{false};    // a fatal link failure is being reported
bool exiting = false;       // process exit has begun: failures can no longer call exit
// The thread that ends the process: the first that asked (to finish the
// back end, or to end by a fatal signal or an uncaught exception, which
// finishes it later), the only one that ends the process from then on.
// Null until one asks.
std::atomic<pthread_t> finisher{pthread_t()};
// The finisher has begun finishBackend's work; only the finisher uses it.
bool finishBegun = false;
// finishBackend has begun to close the pipes. A thread that still waited
// for a reply then reads it: set after finisher.
std::atomic<bool> finishing{false};
volatile sig_atomic_t lineInProgress = 0;   // putPipe has begun a line it has not ended yet
bool commandsSent = false;  // the back end was given something to do, and so maybe output
bool outputLost = false;    // console text or pictures were not delivered
bool lossInStatus = false;  // an end path has put that into the program's status
bool startUpBegun = false;  // the library's start-up has begun
// The folder the back end writes its pictures into, as it was given at the
// launch; null when it writes none. Kept for the program's whole run.
const char* pictureFolder = nullptr;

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
const char* const BACKEND_STOPPED_WITH_OUTPUT =
    "Back-end link: the back end stopped working before it had delivered the program's output and was "
    "stopped";
const char* const BACKEND_ENDED_EARLY =
    "Back-end link: the back end ended before it had delivered the program's output";
const char* const OUTPUT_MAY_BE_LOST = "; console text or pictures may be lost";
const char* const PICTURE_MAY_BE_LEFT = "; an unfinished picture may be left in ";
const char* const PARENTS_BACKEND = "Back-end link: the back end belongs to the process that started it; a child "
                                    "made by fork cannot use it";
const char* const TERMINAL_NAME = "/dev/tty";
const char* const NO_TRACE_TERMINAL = "Back-end link: QVRTRACE asks for a trace on /dev/tty, which ";
const char* const RUNS_WITHOUT_TRACE = "; the program runs without the trace";

// ---- The end of the program ----

// The status with which the back end says it could not deliver console text
// or a picture (Backend.java names the same number), as the byte it says
// it with or as its exit status.
const int OUTPUT_LOST_STATUS = 74;

// How long a back end may show no sign of work before it is sent SIGTERM,
// and then SIGKILL.
const int STALL_MS = 5000;
const int TERM_STALL_MS = 2000;

// How often the wait looks at the back end.
const int LOOK_MS = 50;

// Said for every command of a program whose start-up never runs: the
// student wrote main where the library expects Main, and the internal
// command that happened to come first would explain nothing.
const char* const OWN_MAIN = "This program defines main instead of Main, so the back end that draws "
                             "windows was never started: define Main instead of main";

// A program whose own main took the place of the library's never starts
// the back end; a program that runs the library's main may simply not
// have reached it yet (a window built before main, by a global object).
bool startUpNeverRuns() {
    return !startUpBegun && &tvkLibraryMainLinked == nullptr;
}

// The back end starts as Main does: an object made before that (a global
// variable) can only be told to wait for it, in the name of its operation.
std::string beforeMainMessage(const std::string& operation) {
    return operation + ": graphics objects can be made only once Main has started, for example not as global "
                       "variables";
}

// The operation a command serves, as the library's messages name it:
// "GRect.create(" is GRect::constructor, "GWindow.getScreenWidth(" is
// GWindow::getScreenWidth.
std::string operationOf(const std::string& line) {
    std::string name = line.substr(0, line.find('('));
    std::string::size_type dot = name.find('.');
    if (dot == std::string::npos) return name;
    std::string member = name.substr(dot + 1);
    return name.substr(0, dot) + "::" + (member == "create" ? "constructor" : member);
}

std::string notRunningMessage(const std::string& line) {
    if (startUpNeverRuns()) return OWN_MAIN;
    if (!startUpBegun) return beforeMainMessage(operationOf(line));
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
    if (writeWhole(fd, p, left) == left) return true;
    err = errno;
    return false;
}

// The line and its newline in one write: a pipe takes a write of up to
// PIPE_BUF bytes whole, so a line written without the link lock (a crash
// report, the program's end) is never cut into another thread's line.
bool writeLine(int fd, const std::string& line, int& err) {
    iovec parts[2] = {{const_cast<char*>(line.data()), line.size()}, {const_cast<char*>("\n"), 1}};
    ssize_t n;
    do {
        n = writevSparingSigpipe(fd, parts, 2);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        err = errno;
        return false;
    }
    size_t written = size_t(n);
    if (written > line.size()) return true;
    return writeAll(fd, line.data() + written, line.size() - written, err) && writeAll(fd, "\n", 1, err);
}

// Straight to descriptor 2, without allocating: the console may already
// be unusable, and the program may be dying of a signal.
void writeRealStderr(const char* text) {
    int ignored = 0;
    writeAll(2, text, std::strlen(text), ignored);
    writeAll(2, "\n", 1, ignored);
}

long long monotonicMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long) now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// One line built without allocating, and written to descriptor 2 in one
// piece; what does not fit is cut.
class StderrLine {
public:
    void add(const char* part) {
        while (*part != '\0' && used < sizeof text - 1) text[used++] = *part++;
    }

    void addNumber(unsigned n) {
        char digits[12];
        char* first = digits + sizeof digits - 1;
        *first = '\0';
        do {
            *--first = char('0' + n % 10);
            n /= 10;
        } while (n > 0);
        add(first);
    }

    void write() {
        text[used++] = '\n';
        int ignored = 0;
        writeAll(2, text, used, ignored);
    }

private:
    char text[PATH_MAX + 512];
    size_t used = 0;
};

// ---- What the back end says on the delivery descriptor ----
//
// Once the program waits for it, the back end names each temporary picture
// file just before it makes it: TEMPORARY_NAME, the file's path and a NUL;
// an empty name once none is left. Pictures are written one at a time, so
// only the last file named can be unfinished. Any other byte is the final
// one, the status of the delivery.

const unsigned char TEMPORARY_NAME = 'T';

// Plain values, filled without allocating.
struct DeliveryNotes {
    bool said;              // the final byte has come
    int status;             // that byte
    bool naming;            // a name has begun and not ended
    bool anyNameTold;       // the back end has named its temporary files
    bool lastNameWhole;     // the last name arrived whole, and is in name
    bool nameTooLong;       // the name being read does not fit in name
    size_t nameLength;
    char name[PATH_MAX];
};

DeliveryNotes notes;

void takeDeliveryByte(unsigned char byte) {
    if (notes.said) return;
    if (notes.naming) {
        if (byte == '\0') {
            notes.naming = false;
            notes.name[notes.nameLength] = '\0';
            notes.lastNameWhole = !notes.nameTooLong;
        } else if (notes.nameLength + 1 < sizeof notes.name) {
            notes.name[notes.nameLength++] = char(byte);
        } else {
            notes.nameTooLong = true;
        }
    } else if (byte == TEMPORARY_NAME) {
        notes.naming = true;
        notes.anyNameTold = true;
        notes.lastNameWhole = false;
        notes.nameTooLong = false;
        notes.nameLength = 0;
    } else {
        notes.said = true;
        notes.status = byte;
    }
}

// Takes what the delivery descriptor holds when poll finds it readable;
// closes it once the final byte has come or its end is reached. True once
// the final byte has come.
bool readDelivery() {
    unsigned char bytes[512];
    ssize_t n;
    do {
        n = ::read(delivery, bytes, sizeof bytes);
    } while (n < 0 && errno == EINTR);
    for (ssize_t i = 0; i < n; i++) takeDeliveryByte(bytes[i]);
    if (n <= 0 || notes.said) {
        ::close(delivery);
        delivery = -1;
    }
    return notes.said;
}

// Whether the delivery descriptor has something to read within ms
// milliseconds; a closed one (-1) only paces the caller.
bool deliverySays(int ms) {
    pollfd saying = {delivery, POLLIN, 0};
    return ::poll(&saying, 1, ms) > 0;
}

// Takes all that the back end said before it ended.
void readWhatWasSaid() {
    while (delivery >= 0 && deliverySays(0)) readDelivery();
}

// How the wait for the back end came to an end.
enum class WaitEnd { SAID, ENDED, STALLED };

struct Delivery {
    WaitEnd how;
    int said;           // the byte the back end said, for SAID
    bool statusKnown;   // for ENDED: its wait status is in status
    int status;
};

Delivery saidByTheBackEnd() {
    return {WaitEnd::SAID, notes.status, false, 0};
}

// Waits until the back end says its output is delivered, ends, or has
// shown no sign of work for stallMs. Async-signal-safe.
Delivery awaitDelivery(int stallMs) {
    BackendProgress progress(child, monotonicMs());
    while (true) {
        if (deliverySays(LOOK_MS) && readDelivery()) return saidByTheBackEnd();
        int status = 0;
        pid_t r = waitpid(child, &status, WNOHANG);
        bool collected = r < 0 && errno != EINTR;   // by someone else
        if (r == child || collected) {
            // Its number may belong to another process from now on: no signal handler may send to it.
            child = 0;
            readWhatWasSaid();      // it may have said it just before it ended
            if (notes.said) return saidByTheBackEnd();
            return {WaitEnd::ENDED, 0, r > 0, status};
        }
        long long now = monotonicMs();
        progress.look(now);
        if (progress.idleMs(now) >= stallMs) return {WaitEnd::STALLED, 0, false, 0};
    }
}

// Sends the back end sig, and SIGCONT after it: a back end that someone
// stopped (SIGSTOP) would otherwise keep the signal pending for ever.
void signalBackend(int sig) {
    kill(child, sig);
    kill(child, SIGCONT);
}

// A back end that does no more: SIGTERM (on which it still writes its
// pictures and console text), and SIGKILL once it does nothing for a while
// after that either.
Delivery stopBackend() {
    signalBackend(SIGTERM);
    Delivery after = awaitDelivery(TERM_STALL_MS);
    if (after.how == WaitEnd::STALLED) {
        kill(child, SIGKILL);
        after = awaitDelivery(TERM_STALL_MS);
    }
    return after;
}

bool saidAllDelivered(const Delivery& d) {
    return d.how == WaitEnd::SAID && d.said == 0;
}

bool saidOutputLost(const Delivery& d) {
    if (d.how == WaitEnd::SAID) return d.said != 0;
    return d.how == WaitEnd::ENDED && WIFEXITED(d.status) && WEXITSTATUS(d.status) == OUTPUT_LOST_STATUS;
}

void finishOnce(bool onSignal);

// Removes the temporary picture file the back end named last, the only one
// it can have left unfinished; no other file, for other programs may write
// into the same folder. True when no unfinished picture can be left: none
// was being written or it is removed; false when that is not known.
bool removeUnfinishedPicture() {
    if (pictureFolder == nullptr) return true;
    if (!notes.anyNameTold || !notes.lastNameWhole) return false;
    if (notes.nameLength > 0) ::unlink(notes.name);
    return true;
}

// The line that says the back end was stopped or has gone: what happened,
// how it ended when that is to be said, whether output may be lost, and
// where an unfinished picture may lie when it could not be removed.
void sayBackendEnd(const char* what, const Delivery* ended, bool outputMayBeLost, bool pictureMayBeLeft) {
    StderrLine line;
    line.add(what);
    if (ended != nullptr && ended->statusKnown && WIFEXITED(ended->status)) {
        line.add(" (exit status ");
        line.addNumber(unsigned(WEXITSTATUS(ended->status)));
        line.add(")");
    } else if (ended != nullptr && ended->statusKnown && WIFSIGNALED(ended->status)) {
        line.add(" (killed by signal ");
        line.addNumber(unsigned(WTERMSIG(ended->status)));
        line.add(")");
    }
    if (outputMayBeLost) line.add(OUTPUT_MAY_BE_LOST);
    if (pictureMayBeLeft) {
        line.add(PICTURE_MAY_BE_LEFT);
        line.add(pictureFolder);
    }
    line.write();
}

// Another thread than the caller has begun to finish the back end, and
// will end the process.
bool anotherThreadFinishes() {
    pthread_t by = finisher.load();
    return by != pthread_t() && !pthread_equal(by, pthread_self());
}

// The calling thread leaves the end to the thread that finishes the back
// end (two exits at once would run the clean-up twice): it lets go of the
// link and waits for the process to end.
[[noreturn]] void awaitTheFinishersEnd() {
    releaseLinkLockForGood();
    while (true) pause();
}

// The status exit was called with, kept for the last word on it below.
int exitStatus = 0;

// Exit called from anywhere (exit(n) in user code, Main's return through
// main, a failure of the link): the back end is finished before the
// clean-up of anything built before the link opened. An exit while another
// thread finishes waits for that thread's.
void finishAtExit(int status, void*) {
    if (anotherThreadFinishes()) awaitTheFinishersEnd();
    exitStatus = status;
    exiting = true;
    finishOnce(false);
}

// Runs after every exit handler and static destructor. An exit whose
// status could not take the lost output in (exit(n) called by user code)
// ends here, after the C streams are flushed: with the program's own
// status when that already says failure, else with 1. They are flushed as
// exit flushes them, without waiting for their locks: a thread that waits
// for a typed line holds C's stdin for good.
__attribute__((destructor)) void reportLostOutputInStatus() {
    if (outputLost && !lossInStatus) {
        fcloseall();
        _exit((exitStatus & 0xff) != 0 ? exitStatus : 1);
    }
}

// The back end's replies ended or failed. While another thread finishes
// the back end, the program is ending anyway: this thread waits for that
// end instead of reporting a failure of its own.
[[noreturn]] void repliesFailed(const std::string& message) {
    if (finishing && anotherThreadFinishes()) awaitTheFinishersEnd();
    linkFailed(message);
}

// What else the end by those signals stops first (stopOnTerminationSignals);
// null for nothing.
void (*volatile stopAtTermination)() = nullptr;

// The program ends by SIGTERM, SIGINT or SIGHUP: its back end sees the end
// of its input and finishes as at any end, but not while someone has
// stopped it (SIGSTOP), so it is sent SIGCONT, and nothing else. The signal
// then takes its default action again and is raised, so the program's
// status still shows it. The default is set here, not left to SA_RESETHAND
// alone: a handler of the program's own that replaced this one may call it
// to pass the signal on, and the signal raised must then end the program
// rather than reach that handler again.
extern "C" void continueBackendAndEnd(int sig) {
    if (child > 0) kill(child, SIGCONT);
    void (*stop)() = stopAtTermination;
    if (stop != nullptr) stop();
    std::signal(sig, SIG_DFL);
    raise(sig);
}

// For each of those signals that would end the program as it stands: one
// the program ignores, or handles itself later, is left to it.
void continueBackendWhenEnded() {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current;
        if (sigaction(sig, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction action = {};
        action.sa_handler = continueBackendAndEnd;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(sig, &action, nullptr);
    }
}

void traceLine(const char* prefix, const std::string& line) {
    if (!tracePipe) return;
    int ignored = 0;
    writeLine(traceTerminal, prefix + line, ignored);
}

// Whether the name holds something that is no terminal at all (a plain
// file, a named pipe), so that a failure to open it says that.
bool holdsNoTerminal(const char* name) {
    struct stat info;
    return ::stat(name, &info) == 0 && !S_ISCHR(info.st_mode);
}

// The terminal for the trace, or -1 with one line saying why there is
// none. Opened, never made or emptied: where a system has no terminal
// device, the name may be free, or a plain file or a named pipe someone
// made there. Opened without waiting, as a named pipe with no reader would
// keep the start waiting; a terminal then writes as usual, waiting its turn.
int openTraceTerminal() {
    int fd = ::open(TERMINAL_NAME, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    int err = errno;
    if (fd >= 0 && isatty(fd)) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    if (fd >= 0) ::close(fd);
    std::string why = fd >= 0 || holdsNoTerminal(TERMINAL_NAME)
                          ? "is no terminal"
                          : std::string("cannot be opened (") + std::strerror(err) + ")";
    writeRealStderr((NO_TRACE_TERMINAL + why + RUNS_WITHOUT_TRACE).c_str());
    return -1;
}

// In a child of the system's fork: the parent's back end is not this
// process's to write to, read from, wait for or signal, so the child's
// copies of the pipes and of the delivery descriptor go (a child that runs
// another program has none: they are all closed on exec), and no end of
// the child's touches the back end. Its own calls may still take turns on
// the link (cout does), so a turn of a thread that the fork left behind is
// forgotten.
void leaveLinkToParent() {
    forgetOtherThreadsTurnAfterFork();
    // Once this process's own parent left them, or the parent's end has
    // closed them, their numbers may name other files: a child's child, or
    // the child of a parent that ends, keeps them.
    bool alreadyLeft = linkOfParent;
    linkOfParent = true;
    child = 0;
    // The thread the parent's end was left to is not in this process: an
    // exit here must not wait for it.
    finisher = pthread_t();
    if (alreadyLeft || finishing) return;
    ::close(pin);
    ::close(pout);
    if (delivery >= 0) ::close(delivery);
    delivery = -1;
}

} // namespace

// ---- Opening ----

bool openTrace() {
    const char* trace = std::getenv("QVRTRACE");
    bool asked = trace != nullptr && std::tolower(static_cast<unsigned char>(trace[0])) == 't';
    if (asked) traceTerminal = openTraceTerminal();
    tracePipe = traceTerminal >= 0;
    return asked;
}

void openLink(int backend, int fromBackend, int toBackend, int deliveryEnd) {
    child = backend;
    pin = fromBackend;
    pout = toBackend;
    delivery = deliveryEnd;
    const char* pictures = std::getenv("TVK_PICTURE_DIR");
    if (pictures != nullptr && *pictures != '\0') pictureFolder = strdup(pictures);
    linkOpen = true;
    takeSigpipeForLibraryWrites();
    continueBackendWhenEnded();
    on_exit(finishAtExit, nullptr);   // runs before the clean-up of anything built earlier
    pthread_atfork(nullptr, nullptr, leaveLinkToParent);
}

void linkFailed(const std::string& message) {
    linkBroken = true;
    writeRealStderr(message.c_str());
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
    return linkOpen && !linkOfParent && !linkBroken && !endRequested && !finishing;
}

bool isLinkTakingLines() {
    return linkOpen && !linkOfParent && !linkBroken && !finishing;
}

void noteEndRequested() {
    noteProgramEnding();
    endRequested = true;
}

void terminateBackend() {
    if (child > 0) signalBackend(SIGTERM);
}

void stopOnTerminationSignals(void (*stop)()) {
    stopAtTermination = stop;
    continueBackendWhenEnded();
}

// ---- The end of the program ----

namespace {

// The first thread to ask finishes; another that asks meanwhile or later
// (an end of its own: exit, a return from Main, a notice that ends the
// program, a signal) waits for the process to end by the first one's exit.
// The wait itself allocates nothing and takes no lock, so that a program
// dying of a signal can wait too; only the flush of cout before it cannot.
void finishOnce(bool onSignal) {
    if (!linkOpen || linkOfParent) return;
    claimProgramEnd();
    if (finishBegun) return;    // this thread's end has begun already
    finishBegun = true;
    noteProgramEnding();
    LinkGuard hold;     // no thread is in the middle of a line when the pipes close
    // Text still in cout's buffer goes first; the back end may be gone, and
    // a failed write is then no failure of its own.
    endRequested = true;
    if (!onSignal) std::cout.flush();
    finishing = true;
    ::close(pout);
    // A thread that still holds the link waits for its reply and reads
    // pin: it learns of the end when the back end has ended.
    if (!linkHeldByAnotherThread()) ::close(pin);
    Delivery d = awaitDelivery(STALL_MS);
    bool stopped = d.how == WaitEnd::STALLED;
    if (stopped) d = stopBackend();
    if (delivery >= 0) ::close(delivery);
    delivery = -1;
    child = 0;   // ended, or alone with its window: its number may belong to another process later
    // A back end that never said the delivery may have been killed while it
    // wrote a picture.
    bool pictureKnownFinished = d.how == WaitEnd::SAID || removeUnfinishedPicture();
    bool lost = commandsSent && !saidAllDelivered(d);
    outputLost = lost || saidOutputLost(d);
    bool pictureMayBeLeft = lost && !pictureKnownFinished;
    // Said here unless the back end said why itself, or the link's failure was said already.
    if (stopped) {
        sayBackendEnd(lost ? BACKEND_STOPPED_WITH_OUTPUT : BACKEND_STOPPED, nullptr, lost, pictureMayBeLeft);
    } else if (lost && !saidOutputLost(d) && !linkBroken) {
        sayBackendEnd(BACKEND_ENDED_EARLY, &d, true, pictureMayBeLeft);
    }
}

} // namespace

void claimProgramEnd() {
    pthread_t none = pthread_t();
    if (finisher.compare_exchange_strong(none, pthread_self())) return;
    if (anotherThreadFinishes()) awaitTheFinishersEnd();
}

int finishBackend(int status) {
    finishOnce(false);
    if (!outputLost) return status;
    lossInStatus = true;
    return status == 0 ? 1 : status;
}

void finishBackendOnSignal() {
    noteSignalReport();     // the guards of this thread take no lock from here on
    finishOnce(true);
}

// ---- Lines ----

void noteStartUpBegun() {
    startUpBegun = true;
}

void requireMainStarted(const std::string& operation) {
    if (!startUpBegun && !startUpNeverRuns()) error(beforeMainMessage(operation));
}

void putPipe(const std::string& line) {
    if (!linkOpen) error(notRunningMessage(line));
    if (linkOfParent || linkBroken || finishing) return;
    int err = 0;
    lineInProgress = 1;
    bool ok = writeLine(pout, line, err);
    lineInProgress = 0;
    commandsSent = true;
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
    if (linkOfParent) linkFailed(PARENTS_BACKEND);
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

void putPipeOnSignal(const char* lines, size_t length) {
    if (!linkOpen || linkOfParent || linkBroken || finishing) return;
    int ignored = 0;
    if (lineInProgress) writeAll(pout, "\n", 1, ignored);
    lineInProgress = 0;
    commandsSent = true;
    writeAll(pout, lines, length, ignored);
}
