/*
 * platform.cpp: the Platform object, the shared state of the back-end link
 * and the line protocol: launching the back end, writing command lines,
 * reading result, event, error and acknowledgement lines, the event parser
 * and queue, and the commands that keep the three id tables. The
 * operating-system file services are in platform_files.cpp.
 */
#include "platform.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>      // SIGPIPE is ignored once the back end runs; SIGTERM ends it
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console.h"
#include "error.h"
#include "gevents.h"
#include "gtimer.h"
#include "gwindow.h"
#include "hashmap.h"
#include "queue.h"
#include "strlib.h"
#include "tokenscanner.h"
#include "private/consolestreambuf.h"
#include "private/platformlink.h"
#include "private/platformstate.h"

extern char** environ;

// The parser builds window, mouse and key events from the window data that
// the window table holds.
struct PlatformEvents {
    static GWindowEvent window(EventType type, GWindowData* data) {
        return GWindowEvent(type, data);
    }
    static GMouseEvent mouse(EventType type, GWindowData* data, double x, double y) {
        return GMouseEvent(type, data, x, y);
    }
    static GKeyEvent key(EventType type, GWindowData* data, int keyChar, int keyCode) {
        return GKeyEvent(type, data, keyChar, keyCode);
    }
};

// ---- Shared state, built in this order before main and destroyed in reverse ----

namespace {

Queue<GEvent> eventQueue;
HashMap<std::string, GTimerData*> timerTable;
HashMap<std::string, GWindowData*> windowTable;
HashMap<std::string, GObject*> sourceTable;
HashMap<std::string, std::string> optionTable;
std::string programName;
std::ofstream logfile;

// Cleared when the objects above are destroyed at exit, so that clean-up
// running later (the Platform object, static handles of user code) leaves
// them alone.
bool sharedStateAlive = false;
struct SharedStateGuard {
    SharedStateGuard() { sharedStateAlive = true; }
    ~SharedStateGuard() { sharedStateAlive = false; }
} sharedStateGuard;

// Link state: plain values, zero before start-up.
int child = 0;              // back-end process id; signalled only when > 0
int pin = 0;                // reply pipe, read end
int pout = 0;               // command pipe, write end
bool tracePipe = false;
bool linkOpen = false;
bool endRequested = false;  // the program asked the back end to end
bool linkBroken = false;    // a fatal link failure is being reported
bool exiting = false;       // process exit has begun: failures can no longer call exit

ConsoleStreambuf* cinout_buf = nullptr;

const char* const ACK_LINE = "result:___qvr___ack___";

// The longest reply line taken, in bytes. The largest reply is a buffered
// image's pixels in Base64 (a 4096x4096 image is about 180 MB); a back end
// that never sends a line feed would otherwise make the program grow
// without end.
const size_t MAX_REPLY_LINE_BYTES = size_t(256) * 1024 * 1024;

// ---- Messages ----

std::string notRunningMessage(const std::string& line) {
    std::string name = line.substr(0, line.find('('));
    return name + ": the back end is not running";
}

std::string rawLineBreakMessage(const std::string& command) {
    return command + ": a text argument holds a line break";
}

std::string rawQuoteMessage(const std::string& command) {
    return command + ": a text argument holds a double quote";
}

std::string backendErrorMessage(const std::string& line) {
    return "Java backend: " + (line.size() > 6 ? line.substr(6) : std::string());
}

std::string systemText(int err) {
    return std::strerror(err);
}

const char* const EXEC_FAILED = "Could not exec tvk.jar";
const char* const BACKEND_ENDED = "Back-end link: the back end has ended unexpectedly";
const char* const LINE_TOO_LONG = "Back-end link: a line from the back end is too long";
const char* const CONSOLE_CLOSED_NOTICE = "The console window was closed; the program ends.";

// ---- Small helpers ----

// Writes straight to descriptor 2: the console may already be unusable.
void writeRealStderr(const std::string& text) {
    std::string line = text + "\n";
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(2, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= size_t(n);
    }
}

// The back end has gone or never started: one clear line and a non-zero
// status. Later writes (the console flush at exit) are dropped silently.
[[noreturn]] void linkFailed(const std::string& message) {
    linkBroken = true;
    writeRealStderr(message);
    if (exiting) _exit(1);      // exit may not be called again while it runs
    std::exit(1);
}

void markExiting() {
    exiting = true;
}

// Writes all of text, resuming after short writes and interrupts.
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

void traceLine(const char* prefix, const std::string& line) {
    if (tracePipe && sharedStateAlive && logfile.is_open()) {
        logfile << prefix << line << std::endl;
    }
}

// Reads one line, one byte per read call, so no byte of a later line is
// taken; the newline is dropped, a carriage return is kept.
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
            linkFailed(std::string("Back-end link: reading from the back end failed: ")
                       + systemText(errno));
        }
    }
    traceLine("<- ", line);
    return line;
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// ---- Event parsing ----

double scanDouble(TokenScanner& scanner) {
    std::string token = scanner.nextToken();
    if (token == "-") token += scanner.nextToken();
    return stringToReal(token);
}

int scanInt(TokenScanner& scanner) {
    std::string token = scanner.nextToken();
    if (token == "-") token += scanner.nextToken();
    return stringToInteger(token);
}

std::string scanId(TokenScanner& scanner) {
    return scanner.getStringValue(scanner.nextToken());
}

GWindowData* windowOf(const std::string& id) {
    return windowTable.containsKey(id) ? windowTable.get(id) : nullptr;
}


GEvent parseMouseEvent(TokenScanner& scanner, EventType type) {
    scanner.verifyToken("(");
    std::string id = scanId(scanner);
    scanner.verifyToken(",");
    double time = scanDouble(scanner);
    scanner.verifyToken(",");
    int modifiers = scanInt(scanner);
    scanner.verifyToken(",");
    double x = scanDouble(scanner);
    scanner.verifyToken(",");
    double y = scanDouble(scanner);
    scanner.verifyToken(")");
    GMouseEvent e = PlatformEvents::mouse(type, windowOf(id), x, y);
    e.setEventTime(time);
    e.setModifiers(modifiers);
    return e;
}

GEvent parseKeyEvent(TokenScanner& scanner, EventType type) {
    scanner.verifyToken("(");
    std::string id = scanId(scanner);
    scanner.verifyToken(",");
    double time = scanDouble(scanner);
    scanner.verifyToken(",");
    int modifiers = scanInt(scanner);
    scanner.verifyToken(",");
    int keyChar = scanInt(scanner);
    scanner.verifyToken(",");
    int keyCode = scanInt(scanner);
    scanner.verifyToken(")");
    GKeyEvent e = PlatformEvents::key(type, windowOf(id), static_cast<signed char>(keyChar & 0xFF), keyCode);
    e.setEventTime(time);
    e.setModifiers(modifiers);
    return e;
}

GEvent parseActionEvent(TokenScanner& scanner, EventType type) {
    scanner.verifyToken("(");
    std::string id = scanId(scanner);
    scanner.verifyToken(",");
    std::string command = scanner.getStringValue(scanner.nextToken());
    scanner.verifyToken(",");
    double time = scanDouble(scanner);
    scanner.verifyToken(")");
    GObject* source = sourceTable.containsKey(id) ? sourceTable.get(id) : nullptr;
    GActionEvent e(type, source, command);
    e.setEventTime(time);
    return e;
}

GEvent parseTimerEvent(TokenScanner& scanner, EventType type) {
    scanner.verifyToken("(");
    std::string id = scanId(scanner);
    scanner.verifyToken(",");
    double time = scanDouble(scanner);
    scanner.verifyToken(")");
    // A retired timer has left the table, so a late tick names no timer; a
    // null record makes a handle that touches no count.
    GTimerData* data = timerTable.containsKey(id) ? timerTable.get(id) : nullptr;
    GTimerEvent e(type, GTimer(data));
    e.setEventTime(time);
    return e;
}

GEvent parseWindowEvent(TokenScanner& scanner, EventType type) {
    scanner.verifyToken("(");
    std::string id = scanId(scanner);
    scanner.verifyToken(",");
    double time = scanDouble(scanner);
    scanner.verifyToken(")");
    GWindowEvent e = PlatformEvents::window(type, windowOf(id));
    e.setEventTime(time);
    return e;
}

struct EventName {
    const char* name;
    EventType type;
    GEvent (*parse)(TokenScanner&, EventType);
};

const EventName EVENT_NAMES[] = {
    {"mousePressed", MOUSE_PRESSED, parseMouseEvent},
    {"mouseReleased", MOUSE_RELEASED, parseMouseEvent},
    {"mouseClicked", MOUSE_CLICKED, parseMouseEvent},
    {"mouseMoved", MOUSE_MOVED, parseMouseEvent},
    {"mouseDragged", MOUSE_DRAGGED, parseMouseEvent},
    {"keyPressed", KEY_PRESSED, parseKeyEvent},
    {"keyReleased", KEY_RELEASED, parseKeyEvent},
    {"keyTyped", KEY_TYPED, parseKeyEvent},
    {"actionPerformed", ACTION_PERFORMED, parseActionEvent},
    {"timerTicked", TIMER_TICKED, parseTimerEvent},
    {"windowClosed", WINDOW_CLOSED, parseWindowEvent},
    {"windowResized", WINDOW_RESIZED, parseWindowEvent},
};

[[noreturn]] void endOnConsoleClosed() {
    if (saveerr != nullptr) std::cerr.rdbuf(saveerr);
    std::cerr << CONSOLE_CLOSED_NOTICE << std::endl;
    getPlatform()->exitGraphics();
}

GEvent parseEvent(const std::string& text) {
    TokenScanner scanner(text);
    scanner.ignoreWhitespace();
    scanner.scanNumbers();
    scanner.scanStrings();
    std::string name = scanner.nextToken();
    for (const EventName& entry : EVENT_NAMES) {
        if (name != entry.name) continue;
        GEvent e = entry.parse(scanner, entry.type);
        if (entry.type == WINDOW_CLOSED) {
            // Closed on the program's side as soon as the line is read.
            GWindowEvent(e).getGWindow().close();
        }
        return e;
    }
    if (name == "lastWindowClosed") {
        endRequested = true;
        std::exit(0);
    }
    if (name == "consoleWindowClosed" && getConsoleExitProgramOnClose()) {
        endOnConsoleClosed();
    }
    return GEvent();
}

} // namespace

// ---- Start-up state and console lines (private/platformstate.h) ----

std::streambuf* savein = nullptr;
std::streambuf* saveout = nullptr;
std::streambuf* saveerr = nullptr;

void setProgramName(const std::string& name) {
    programName = name;
}

std::string getProgramName() {
    return programName;
}

void putOption(const std::string& key, const std::string& value) {
    optionTable.put(key, value);
}

std::string getOptionTableValue(const std::string& key) {
    return optionTable.get(key);
}

void setConsoleBuffer(ConsoleStreambuf* buffer) {
    cinout_buf = buffer;
}

std::string getLineConsole() {
    putPipe("QVRConsole.getLine()");
    return getResult(true);
}

void putConsole(const std::string& text, bool isStderr) {
    // A final backslash would escape the closing quote on a naive reader.
    std::string sent = (!text.empty() && text.back() == '\\') ? text + " " : text;
    CommandLine("QVRConsole.print(", ",").quoted(sent).boolean(isStderr).send();
}

void endLineConsole() {
    putPipe("QVRConsole.println()");
}

bool isLiveTimer(const GTimerData* data) {
    if (data == nullptr || !sharedStateAlive) return false;
    std::string id = idText(data);
    return timerTable.containsKey(id) && timerTable.get(id) == data;
}

bool isLiveSource(const GObject* gobj) {
    if (gobj == nullptr || !sharedStateAlive) return false;
    std::string id = idText(gobj);
    return sourceTable.containsKey(id) && sourceTable.get(id) == gobj;
}

void retireTimer(GTimerData* data) {
    if (!sharedStateAlive) return;
    std::string id = idText(data);
    if (timerTable.containsKey(id) && timerTable.get(id) == data) timerTable.remove(id);
    if (linkOpen && !linkBroken && !endRequested) {
        // The last handle is going, so the count is zero here; the borrowed
        // handle lifts it for the call and never brings it back to zero
        // (which would retire the timer again).
        data->refCount++;
        try {
            GTimer borrowed(data);
            getPlatform()->deleteTimer(borrowed);
        } catch (...) {
            // Called from a destructor: the entry is gone, which is what matters.
        }
        data->refCount--;
    }
}

// In the launched child: reports errno on the status pipe and ends, as a
// failed exec does. Only async-signal-safe calls.
[[noreturn]] void childFailed(int statusFd) {
    int err = errno;
    ssize_t ignored = ::write(statusFd, &err, sizeof err);
    (void) ignored;
    _exit(127);
}

// In the launched child: puts fd on target, or closes target when there is
// no fd. Only async-signal-safe calls.
bool placeOrClose(int fd, int target) {
    if (fd < 0) {
        ::close(target);
        return true;
    }
    return dup2(fd, target) >= 0;
}

void initPipe() {
    const char* trace = std::getenv("QVRTRACE");
    logfile.open("/dev/tty");
    tracePipe = trace != nullptr && std::tolower(static_cast<unsigned char>(trace[0])) == 't';

    // Everything the child needs is built before fork: it only calls
    // async-signal-safe functions.
    std::vector<std::string> words = {"java"};
#ifdef __APPLE__
    words.push_back("-Xdock:name=" + programName);
#endif
    if (tracePipe) {
        words.push_back("-Xdebug");
        words.push_back("-Xrunjdwp:transport=dt_socket,address=8888,server=y,suspend=n");
        words.push_back("-Dcorvanetvk.debug=true");
    }
    words.push_back("-jar");
    words.push_back("tvk.jar");
    words.push_back(programName);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);

    // The back end reaches the program's own terminal through 3 and 4.
    std::string consoleFds = "TVK_CONSOLE_FDS=3,4";
    std::vector<char*> envp;
    for (char** e = environ; *e != nullptr; e++) {
        if (std::strncmp(*e, "TVK_CONSOLE_FDS=", 16) != 0) envp.push_back(*e);
    }
    envp.push_back(&consoleFds[0]);
    envp.push_back(nullptr);

    int toBackend[2], fromBackend[2], status[2];
    if (pipe2(toBackend, O_CLOEXEC) != 0 || pipe2(fromBackend, O_CLOEXEC) != 0
            || pipe2(status, O_CLOEXEC) != 0) {
        linkFailed(std::string("Back-end link: could not create the pipes: ") + systemText(errno));
    }
    pid_t pid = fork();
    if (pid < 0) {
        linkFailed(std::string("Back-end link: could not start the back end: ") + systemText(errno));
    }
    if (pid == 0) {
        // Copies above the small descriptors first, so that placing 0, 1, 3
        // and 4 cannot overwrite a descriptor still needed (the status pipe
        // too: it must outlive the placing to report a failure).
        int report = fcntl(status[1], F_DUPFD_CLOEXEC, 10);
        if (report < 0) childFailed(status[1]);
        // A closed standard stream of the program (EBADF) stays closed for
        // the back end.
        int in = fcntl(0, F_DUPFD_CLOEXEC, 10);
        if (in < 0 && errno != EBADF) childFailed(report);
        int out = fcntl(1, F_DUPFD_CLOEXEC, 10);
        if (out < 0 && errno != EBADF) childFailed(report);
        int cmd = fcntl(toBackend[0], F_DUPFD_CLOEXEC, 10);
        int reply = fcntl(fromBackend[1], F_DUPFD_CLOEXEC, 10);
        if (cmd < 0 || reply < 0) childFailed(report);
        if (!placeOrClose(in, 3) || !placeOrClose(out, 4)) childFailed(report);
        if (dup2(cmd, 0) < 0 || dup2(reply, 1) < 0) childFailed(report);
        execvpe("java", argv.data(), envp.data());
        childFailed(report);
    }
    ::close(toBackend[0]);
    ::close(fromBackend[1]);
    ::close(status[1]);
    int err = 0;
    ssize_t n;
    do {
        n = ::read(status[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    ::close(status[0]);
    if (n > 0) {
        waitpid(pid, nullptr, 0);
        ::close(toBackend[1]);
        ::close(fromBackend[0]);
        linkFailed(std::string(EXEC_FAILED) + ": " + systemText(err));
    }
    child = pid;
    pin = fromBackend[0];
    pout = toBackend[1];
    linkOpen = true;
    std::signal(SIGPIPE, SIG_IGN);
    std::atexit(markExiting);   // runs before the clean-up of anything built earlier
}

// ---- The line protocol (private/platformlink.h) ----

std::string idText(const void* address) {
    std::ostringstream os;
    os << "0x" << std::hex << reinterpret_cast<uintptr_t>(address);
    return os.str();
}

bool isLinkOpen() {
    return linkOpen;
}

void putPipe(const std::string& line) {
    if (!linkOpen) error(notRunningMessage(line));
    if (linkBroken) return;
    int err = 0;
    bool ok = writeAll(pout, line.data(), line.size(), err) && writeAll(pout, "\n", 1, err);
    if (!ok) {
        // The back end was asked to end, or the program is ending anyway
        // (clean-up at exit): a back end that has gone is no failure then.
        if (endRequested || exiting) return;
        linkFailed(std::string("Back-end link: writing to the back end failed: ") + systemText(err));
    }
    traceLine("-> ", line);
}

std::string getResult(bool skipAck) {
    while (true) {
        std::string line = getPipe();
        if (startsWith(line, "result:")) {
            if (!(skipAck && line == ACK_LINE)) return line.substr(7);
        } else if (startsWith(line, "event:")) {
            eventQueue.enqueue(parseEvent(line.substr(6)));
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
    scanner.scanNumbers();
    scanner.ignoreWhitespace();
    scanner.verifyToken("GDimension");
    scanner.verifyToken("(");
    double width = scanDouble(scanner);
    scanner.verifyToken(",");
    double height = scanDouble(scanner);
    scanner.verifyToken(")");
    return GDimension(width, height);
}

GRectangle scanRectangle(const std::string& text) {
    TokenScanner scanner(text);
    scanner.scanNumbers();
    scanner.ignoreWhitespace();
    scanner.verifyToken("GRectangle");
    scanner.verifyToken("(");
    double x = scanDouble(scanner);
    scanner.verifyToken(",");
    double y = scanDouble(scanner);
    scanner.verifyToken(",");
    double width = scanDouble(scanner);
    scanner.verifyToken(",");
    double height = scanDouble(scanner);
    scanner.verifyToken(")");
    return GRectangle(x, y, width, height);
}

void retireSource(const GObject* gobj) {
    if (!sharedStateAlive) return;
    try {
        std::string id = idText(gobj);
        if (sourceTable.containsKey(id) && sourceTable.get(id) == gobj) sourceTable.remove(id);
    } catch (...) {
        // Called from destructors; the table operations do not fail in practice.
    }
}

CommandLine::CommandLine(const std::string& command, const std::string& separator)
    : command(command), separator(separator) {
    line << command;
}

void CommandLine::beginArgument() {
    if (!firstArgument) line << separator;
    firstArgument = false;
    if (lastArgumentIsRawWithQuote) rawQuoteBeforeLast = true;
    lastArgumentIsRawWithQuote = false;
}

CommandLine& CommandLine::id(const void* address) {
    beginArgument();
    line << '"' << idText(address) << '"';
    return *this;
}

CommandLine& CommandLine::emptyId() {
    beginArgument();
    line << "\"\"";
    return *this;
}

CommandLine& CommandLine::number(double value) {
    beginArgument();
    line << value;
    return *this;
}

CommandLine& CommandLine::integer(int value) {
    beginArgument();
    line << value;
    return *this;
}

CommandLine& CommandLine::integer(double value) {
    int whole = 0;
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
    beginArgument();
    line << (value ? "true" : "false");
    return *this;
}

CommandLine& CommandLine::quoted(const std::string& text) {
    beginArgument();
    writeQuotedString(line, text, true);
    return *this;
}

CommandLine& CommandLine::quotedList(const Vector<std::string>& items) {
    beginArgument();
    line << '{';
    for (int i = 0; i < items.size(); i++) {
        if (i > 0) line << ", ";
        writeQuotedString(line, items[i], true);
    }
    line << '}';
    return *this;
}

CommandLine& CommandLine::raw(const std::string& text) {
    beginArgument();
    if (text.find('\n') != std::string::npos) rawHasLineBreak = true;
    if (text.find('"') != std::string::npos) lastArgumentIsRawWithQuote = true;
    line << '"' << text << '"';
    return *this;
}

std::string CommandLine::text() const {
    return line.str() + ")";
}

void CommandLine::write() {
    std::string name = command.substr(0, command.find('('));
    if (rawHasLineBreak) error(rawLineBreakMessage(name));
    if (rawQuoteBeforeLast) error(rawQuoteMessage(name));
    putPipe(text());
}

void CommandLine::send() {
    write();
}

void CommandLine::sendForStatus() {
    write();
    getStatus();
}

double CommandLine::sendForReal() {
    write();
    return stringToReal(getResult(true));
}

int CommandLine::sendForInteger() {
    write();
    return stringToInteger(getResult(true));
}

std::string CommandLine::sendForText() {
    write();
    return getResult(true);
}

bool CommandLine::sendForTrueTest() {
    write();
    return getResult(true) == "true";
}

GDimension CommandLine::sendForDimension() {
    write();
    return scanDimension(getResult(true));
}

GRectangle CommandLine::sendForRectangle() {
    write();
    return scanRectangle(getResult(true));
}

// ---- The Platform object ----

Platform::Platform() {
}

Platform::~Platform() {
    // The trace log may already have been destroyed (it closed itself then).
    if (sharedStateAlive && logfile.is_open()) logfile.close();
}

Platform* getPlatform() {
    static Platform gp;   // function-static: built once, on first use
    return &gp;
}

// ---- Back-end operations ----

bool Platform::isBlockedForConsoleIO() {
    return cinout_buf != nullptr && cinout_buf->isBlocked();
}

void Platform::exitGraphics() {
    endRequested = true;
    if (isBlockedForConsoleIO()) {
        if (child > 0) kill(child, SIGTERM);
    } else if (linkOpen) {
        putPipe("GWindow.exitGraphics()");
    }
    std::exit(0);
}

void Platform::clearConsole() {
    putPipe("QVRConsole.clear()");
}

void Platform::setConsoleFont(const std::string& font) {
    CommandLine("QVRConsole.setFont(").raw(font).send();
}

void Platform::setConsoleLocation(int x, int y) {
    CommandLine("QVRConsole.setLocation(").integer(x).integer(y).send();
}

void Platform::setConsoleSize(double width, double height) {
    CommandLine("QVRConsole.setSize(").number(width).number(height).send();
}

GEvent Platform::getNextEvent(int eventMask) {
    std::cout.flush();
    if (eventQueue.isEmpty()) {
        CommandLine("GEvent.getNextEvent(").integer(eventMask).send();
        getResult(false);
        if (eventQueue.isEmpty()) return GEvent();
    }
    return eventQueue.dequeue();
}

GEvent Platform::waitForEvent(int eventMask) {
    std::cout.flush();
    while (eventQueue.isEmpty()) {
        CommandLine("GEvent.waitForEvent(").integer(eventMask).send();
        getResult(false);
    }
    return eventQueue.dequeue();
}

// ---- Commands that keep the id tables ----

GWindowData* Platform::windowDataOf(const GWindow& gw) {
    return gw.windowData;
}

void Platform::createGWindow(const GWindow& gw, double width, double height, GObject* topCompound) {
    GWindowData* data = windowDataOf(gw);
    windowTable.put(idText(data), data);
    CommandLine("GWindow.create(").id(data).number(width).number(height).id(topCompound)
        .sendForStatus();
}

void Platform::close(const GWindow& gw) {
    CommandLine("GWindow.close(").id(gw.windowData).send();
}

void Platform::deleteGWindow(const GWindow& gw) {
    windowTable.remove(idText(gw.windowData));
    CommandLine("GWindow.delete(").id(gw.windowData).send();
}

void Platform::createTimer(const GTimer& timer, double delay) {
    timerTable.put(idText(timer.timerData), timer.timerData);
    CommandLine("GTimer.create(").id(timer.timerData).number(delay).send();
}

void Platform::deleteTimer(const GTimer& timer) {
    timerTable.remove(idText(timer.timerData));
    CommandLine("GTimer.deleteTimer(").id(timer.timerData).send();
}

namespace {
void registerSource(GObject* gobj) {
    sourceTable.put(idText(gobj), gobj);
}
} // namespace

void Platform::createGButton(GObject* gobj, std::string label) {
    registerSource(gobj);
    CommandLine("GButton.create(").id(gobj).quoted(label).send();
}

void Platform::createGCheckBox(GObject* gobj, std::string label) {
    registerSource(gobj);
    CommandLine("GCheckBox.create(").id(gobj).quoted(label).send();
}

void Platform::createGSlider(GObject* gobj, int min, int max, int value) {
    registerSource(gobj);
    CommandLine("GSlider.create(").id(gobj).integer(min).integer(max).integer(value).send();
}

void Platform::createGTextField(GObject* gobj, int nChars) {
    registerSource(gobj);
    CommandLine("GTextField.create(").id(gobj).integer(nChars).send();
}

void Platform::createGChooser(GObject* gobj) {
    registerSource(gobj);
    CommandLine("GChooser.create(").id(gobj).send();
}

void Platform::gbufferedimage_constructor(GObject* gobj, double x, double y,
                                          double width, double height, int rgb) {
    registerSource(gobj);
    CommandLine("GBufferedImage.create(").id(gobj).integer(x).integer(y)
        .integer(width).integer(height).integer(rgb).send();
}
