/*
 * exceptions.cpp: the crash reporter: the terminate handler for uncaught
 * exceptions, the handler for fatal signals, and the stack-trace block that
 * both print.
 *
 * A report runs in a process that is already failing: its stack may be
 * exhausted, its heap corrupt, another fault may follow. So the handlers
 * run on a stack of their own, the unwinder is made ready when they are
 * switched on, and a report never makes the end worse. The first thread
 * that fails ends the program: a fatal signal in another thread meanwhile
 * waits for that end. A heap that cannot serve the report (checked first,
 * with a limit of a second: the allocation that failed may hold the
 * allocator's lock for good), a fault in the report's own thread and a
 * watchdog that fires after ten seconds end the program as it would have
 * ended without a report, by the signal the report would have ended with,
 * once its back end has delivered what it had, with the report's helper
 * process ended, and with one line in the report that says why its trace
 * was cut short.
 */
#include "exceptions.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <iomanip>
#include <iostream>
#include <vector>

#include <pthread.h>    // pthread_sigmask: a report is never kept from ending by a blocked signal
#include <unistd.h>     // alarm
#include <unwind.h>     // _Unwind_Backtrace, made ready before any report

#include "error.h"
#include "private/consolestreambuf.h"   // BUFFER_SIZE: the longest line a report cut short says
#include "private/fatalend.h"     // the end when a report cannot finish
#include "private/link/backendlaunch.h"   // consoleIsWindow: a desktop's report goes to standard error too
#include "private/link/backendlink.h"     // the back end finishes writing before the process dies
#include "private/link/linklock.h"   // a report never waits for a thread stuck on the link
#include "private/link/pipewrite.h"       // a report's copy on standard error, which may be a pipe
#include "stacktrace/call_stack.h"
#include "strlib.h"

namespace exceptions {

namespace {

std::string PROGRAM_NAME;
std::vector<int> SIGNALS_HANDLED;
bool topLevelExceptionHandlerEnabled = false;
std::terminate_handler old_terminate = nullptr;

// The marker for a stack overflow; no signal has this number.
const int STACK_OVERFLOW_SIGNAL = int(0xDEADBEEF);

// Room for a whole report (streams, the demangler, starting the
// symbolising tool) when the program's own stack is used up.
const size_t REPORT_STACK_BYTES = 1 << 20;

// The report stack, kept for the rest of the run once made.
char* reportStack = nullptr;

// A report that takes longer than this is cut short (CUT_BY_TIME_LIMIT
// names it).
const unsigned WATCHDOG_SECONDS = 10;

// The heap check, the report's first allocation: a block too large for the
// allocator's per-thread cache, so that asking for it takes the lock of the
// thread's arena, as any of the report's allocations may. An allocation
// that the fault interrupted, or in which the allocator found its records
// broken and aborted, holds that lock for good; the check waits for it this
// long at most, and the watchdog's ten seconds start once it is served.
const size_t HEAP_CHECK_BYTES = 64 * 1024;
const unsigned HEAP_CHECK_SECONDS = 1;

// The signal the report in progress ends the process with; a report that
// cannot finish ends it by the same signal.
volatile sig_atomic_t finalSignal = SIGABRT;

// Where the report in progress is: what a report cut short there says.
enum ReportStage : sig_atomic_t { WRITING, CHECKING_HEAP, WRITTEN };
volatile sig_atomic_t reportStage = WRITTEN;

// The thread that writes the report in progress: the thread whose end it
// is. Null before any report.
std::atomic<pthread_t> reportThread{pthread_t()};

// The frame of the report in progress, as far as it is known without
// allocating: what a report whose heap cannot be used still shows.
const char* volatile frameKind = "";
const char* volatile frameKindEnding = "";
const char* volatile frameDetails = "";

// How often the terminate handler has been entered: a second time means
// describing the exception ended in termination itself (its what()
// threw), a third that even the plain report did.
volatile sig_atomic_t terminateEntries = 0;

// ---- Texts ----

const char* const BANNER = " *** CORVANE-ASHMERE C++ LIBRARY";
const char* const DEFAULT_EXCEPTION_KIND = "An exception";
const char* const DEFAULT_EXCEPTION_DETAILS = "(unknown exception details)";
const char* const ERROR_EXCEPTION_KIND = "An ErrorException";

struct SignalText {
    int signum;
    const char* kind;
    const char* details;
};

// What follows the kind of failure in a report's frame.
const char* const SIGNAL_KIND_ENDING = " occurred during program execution.";
const char* const EXCEPTION_KIND_ENDING = " occurred during program execution: ";

const SignalText DEFAULT_SIGNAL_TEXT = {0, "A fatal error", "No details were provided about the error."};

const SignalText SIGNAL_TEXTS[] = {
    {SIGSEGV, "A segmentation fault",
     "This typically happens when you try to dereference a pointer\n *** that is NULL or invalid."},
    {SIGABRT, "An abort error", "This error is thrown by system functions that detect corrupt state."},
    {SIGILL, "An illegal instruction error",
     "This typically happens when you have corrupted your program's memory."},
    {SIGFPE, "An arithmetic error", "This typically happens when you divide by 0 or produce an overflow."},
    {SIGINT, "An interrupt error",
     "This typically happens when your code timed out because it was stuck in an infinite loop."},
    {STACK_OVERFLOW_SIGNAL, "A stack overflow",
     "This can happen when you have a function that calls itself infinitely."},
};

const char* const STACK_TRACE_NOTE[] = {
    " ***",
    " *** NOTE:",
    " *** Any line numbers listed above are approximate.",
    " *** To learn more about why the program crashed, we",
    " *** suggest running your program under the debugger.",
    " ***",
};

// The last line of a report cut short.
const char* const CUT_BY_TIME_LIMIT = " *** The stack trace was cut short: the report took longer than 10 seconds.";
const char* const CUT_BY_HEAP =
    " *** The stack trace was cut short: the program's heap could not be used (it may be corrupt).";
const char* const CUT_BY_FAULT = " *** The stack trace was cut short: another fatal error occurred while it was made.";

const char* const ERROR_HINT[] = {
    " *** Since your program crashed due to an ErrorException, ",
    " *** you should try setting a breakpoint at the error() function",
    " *** and then obtain a backtrace when the debugger stops your",
    " *** program there.",
    " ***",
};

// ---- Stack-trace block ----

// Standard-library spellings shortened to what a student wrote.
const char* const NAME_REWRITES[][2] = {
    {"std::", ""},
    {"basic_ostream", "ostream"},
    {"basic_istream", "istream"},
    {"basic_ofstream", "ofstream"},
    {"basic_ifstream", "ifstream"},
    {"basic_string", "string"},
};

// Frames of the crash machinery, the runtime and the start-up: matched by
// prefix, exactly, or found anywhere in the function text.
const char* const HIDDEN_PREFIXES[] = {"__"};
const char* const HIDDEN_NAMES[] = {"??", "error(string)", "error", "startupMain(int, char**)"};
const char* const HIDDEN_PARTS[] = {
    "stacktrace::", "testing::", "printStackTrace", "corvaneCppLibSignalHandler",
    "corvaneCppLibPosixSignalHandler", "corvaneCppLibTerminateHandler", "InitializeExceptionChain",
    "BaseThreadInitThunk", "GetProfileString", "KnownExceptionFilter", "UnhandledException",
    "crtexe.c", "_sigtramp", "autograderMain",
};

const char* const UNKNOWN_TOOL_LOCATION = "?? ??:0";

// Removes every balanced group of angle brackets with what it holds; a
// "<" without a partner stays, and so does a ">" that closes nothing.
void stripTemplateArguments(std::string& text) {
    int start = stringIndexOf(text, "<");
    while (start >= 0) {
        int depth = 1;
        size_t end = size_t(start) + 1;
        for (; end < text.size(); end++) {
            if (text[end] == '<') depth++;
            if (text[end] == '>' && --depth == 0) break;
        }
        if (depth == 0) {
            text.erase(size_t(start), end - size_t(start) + 1);
            start = stringIndexOf(text, "<", start);
        } else {
            start = stringIndexOf(text, "<", start + 1);
        }
    }
}

void rewriteFunctionName(std::string& function) {
    for (const auto& rewrite : NAME_REWRITES) {
        stringReplaceInPlace(function, rewrite[0], rewrite[1], -1);
    }
    stripTemplateArguments(function);
}

bool shouldFilterOutFromStackTrace(const std::string& function) {
    for (const char* prefix : HIDDEN_PREFIXES) {
        if (startsWith(function, std::string(prefix))) return true;
    }
    for (const char* name : HIDDEN_NAMES) {
        if (function == name) return true;
    }
    for (const char* part : HIDDEN_PARTS) {
        if (function.find(part) != std::string::npos) return true;
    }
    return false;
}

std::string lineText(const stacktrace::entry& e) {
    if (!e.lineStr.empty()) return e.lineStr == UNKNOWN_TOOL_LOCATION ? "(unknown)" : e.lineStr;
    if (e.line != 0) return "line " + integerToString(int(e.line));
    return "";
}

void printLines(std::ostream& out, const char* const* lines, size_t count) {
    for (size_t i = 0; i < count; i++) out << lines[i] << std::endl;
}

// ---- Installing and resetting the signal handlers ----

void corvaneCppLibSignalHandler(int signum);

_Unwind_Reason_Code stopAtFirstFrame(_Unwind_Context*, void*) {
    return _URC_END_OF_STACK;
}

// Straight to descriptor 2, without allocating. Async-signal-safe.
void writeToStandardError(const char* text, std::streamsize count) {
    writeWhole(2, text, size_t(count));
}

// On a desktop the console is a window of its own, and the program's
// standard error (a terminal, an editor's run pane) would hear nothing of
// the crash: while a report is written, what goes to cerr goes to
// descriptor 2 as well, as the runtime's own words reach both when reports
// are off. Allocates nothing.
class CopyToStandardError : public std::streambuf {
public:
    void forwardTo(std::streambuf* to) {
        target = to;
    }

protected:
    int overflow(int ch) override {
        if (ch == traits_type::eof()) return sync() == 0 ? 0 : ch;
        char byte = traits_type::to_char_type(ch);
        writeToStandardError(&byte, 1);
        return target->sputc(byte);
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override {
        writeToStandardError(text, count);
        return target->sputn(text, count);
    }

    int sync() override {
        return target->pubsync();
    }

private:
    std::streambuf* target = nullptr;
};

CopyToStandardError* reportCopy = nullptr;

// cerr, for as long as a report is written: copied to standard error
// where the console is a window; as it is where the console is the
// terminal, whose standard error already has the report once (and in a
// report begun inside another, which copies already).
class ReportStream {
public:
    ReportStream() {
        if (reportCopy == nullptr || !consoleIsWindow() || std::cerr.rdbuf() == reportCopy) return;
        original = std::cerr.rdbuf();
        reportCopy->forwardTo(original);
        std::cerr.rdbuf(reportCopy);
    }

    ~ReportStream() {
        if (original != nullptr) std::cerr.rdbuf(original);
    }

    ReportStream(const ReportStream&) = delete;
    ReportStream& operator=(const ReportStream&) = delete;

private:
    std::streambuf* original = nullptr;
};

// What a report needs that it cannot safely set up while the process is
// failing: its own stack, the unwinder's tables (set up on first use), and
// the copy of its text for standard error.
void prepareForReports() {
    if (reportStack != nullptr) return;
    reportStack = new char[REPORT_STACK_BYTES];
    stack_t stack = {};
    stack.ss_sp = reportStack;
    stack.ss_size = REPORT_STACK_BYTES;
    sigaltstack(&stack, nullptr);
    _Unwind_Backtrace(stopAtFirstFrame, nullptr);
    reportCopy = new CopyToStandardError();
}

const int FATAL_SIGNALS[] = {SIGSEGV, SIGILL, SIGFPE, SIGABRT};

// The handler runs on the report stack. It stays in place while a report
// is written (no SA_RESETHAND), so that the same signal in another thread
// waits for the report's end instead of ending the program first.
void signalHandlerEnable() {
    prepareForReports();
    SIGNALS_HANDLED.clear();
    for (int signum : FATAL_SIGNALS) SIGNALS_HANDLED.push_back(signum);
    struct sigaction action = {};
    action.sa_handler = corvaneCppLibSignalHandler;
    action.sa_flags = SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signum : SIGNALS_HANDLED) sigaction(signum, &action, nullptr);
}

bool inReportThread() {
    return pthread_equal(reportThread.load(), pthread_self());
}

// ---- A report that cannot finish ----

// One line of a report, without allocating, where the report's own lines
// go: on the console, and on standard error as well where the console is a
// window, or there is none.
void sayLine(const char* line) {
    bool onConsole = sendErrorLineOnFatalSignal(line);
    if (onConsole && !consoleIsWindow()) return;
    writeToStandardError(line, std::streamsize(std::strlen(line)));
    writeToStandardError("\n", 1);
}

// The pieces joined, as lines of a report (a newline among them starts
// the next), without allocating; cut at the length of a console line.
void sayJoined(std::initializer_list<const char*> pieces) {
    static char text[ConsoleStreambuf::BUFFER_SIZE + 1];
    size_t length = 0;
    for (const char* piece : pieces) {
        size_t n = std::min(std::strlen(piece), sizeof text - 1 - length);
        std::memcpy(text + length, piece, n);
        length += n;
    }
    text[length] = '\0';
    char* line = text;
    for (char* newline = std::strchr(line, '\n'); newline != nullptr; newline = std::strchr(line, '\n')) {
        *newline = '\0';
        sayLine(line);
        line = newline + 1;
    }
    sayLine(line);
}

// The frame of the report in progress, for a heap that could not write it.
void sayFrameWithoutAllocating() {
    sayJoined({"\n ***\n", BANNER});
    sayJoined({" *** ", frameKind, frameKindEnding});
    sayJoined({" *** ", frameDetails, "\n ***"});
}

// Says, once, why the report's trace is missing or incomplete, if it is;
// a report that never got its heap shows its frame first.
void sayWhyCutShort(int signum) {
    const char* why = nullptr;
    if (reportStage == CHECKING_HEAP) {
        sayFrameWithoutAllocating();
        why = CUT_BY_HEAP;
    } else if (reportStage == WRITING) {
        why = signum == SIGALRM ? CUT_BY_TIME_LIMIT : CUT_BY_FAULT;
    }
    reportStage = WRITTEN;
    if (why != nullptr) sayLine(why);
}

// A fault while the report is written, or the watchdog: whatever the
// report was doing is given up, its helper first. A fault in another
// thread waits for the report's end; the watchdog's alarm, which may come
// to any thread, goes on to the report's.
void endWithoutReport(int signum) {
    if (!inReportThread()) {
        if (signum == SIGALRM) {
            pthread_kill(reportThread.load(), SIGALRM);
            return;
        }
        claimProgramEnd();  // does not return: the end is the report's thread's
    }
    alarm(0);
    stacktrace::stopRunningCommand();
    sayWhyCutShort(signum);
    endByFatalSignal(finalSignal);
    _exit(128 + finalSignal);   // a final value that is no signal: the program cannot go on from here
}

// Asks for a block the size of HEAP_CHECK_BYTES and gives it back; kept
// apart from the optimiser, which would drop the pair.
void checkTheHeap() {
    void* volatile block = std::malloc(HEAP_CHECK_BYTES);
    std::free(block);
}

// From here until the report is delivered, a fatal signal in the
// report's thread and the watchdog's alarm end the program by finalSignal;
// none of them is blocked, so none can wait for the report to return. A
// fatal signal in another thread waits for that end. SIGTERM, SIGINT and SIGHUP end the
// report's helper with the program. The heap serves a block within its
// limit before the report allocates anything else, and then the report
// has the watchdog's ten seconds. The frame is what the report will say
// of the failure.
void startReport(int signalAtEnd, const char* kind, const char* kindEnding, const char* details) {
    finalSignal = signalAtEnd;
    reportThread.store(pthread_self());
    frameKind = kind;
    frameKindEnding = kindEnding;
    frameDetails = details;
    reportStage = CHECKING_HEAP;
    struct sigaction action = {};
    action.sa_handler = endWithoutReport;
    action.sa_flags = SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigset_t fatal;
    sigemptyset(&fatal);
    for (int signum : FATAL_SIGNALS) {
        sigaction(signum, &action, nullptr);
        sigaddset(&fatal, signum);
    }
    sigaction(SIGALRM, &action, nullptr);
    sigaddset(&fatal, SIGALRM);
    pthread_sigmask(SIG_UNBLOCK, &fatal, nullptr);
    stopOnTerminationSignals(stacktrace::stopRunningCommand);
    alarm(HEAP_CHECK_SECONDS);
    checkTheHeap();
    reportStage = WRITING;
    alarm(WATCHDOG_SECONDS);
}

// The report is written: the watchdog stops, as the back end's delivery,
// which comes next, has limits of its own.
void reportWritten() {
    alarm(0);
    reportStage = WRITTEN;
}

// ---- Signal report ----

const SignalText& signalText(int signum) {
    for (const SignalText& text : SIGNAL_TEXTS) {
        if (text.signum == signum) return text;
    }
    return DEFAULT_SIGNAL_TEXT;
}

// The first fatal end is the program's: while another thread's is under
// way, this thread waits for it. A report of this thread's own is under way
// when its handlers are not in place yet, or no longer.
void corvaneCppLibSignalHandler(int signum) {
    claimProgramEnd();
    if (inReportThread()) endWithoutReport(signum);
    noteSignalReport();
    const SignalText& text = signalText(signum);
    startReport(signum == STACK_OVERFLOW_SIGNAL ? SIGABRT : signum, text.kind, SIGNAL_KIND_ENDING, text.details);
    // The program's last output comes out ahead of the report, as it
    // would have had the program gone on; on the console without
    // allocating, since the signal may mean a corrupt heap.
    sendOutputOnFatalSignal();
    std::cout.flush();
    {
        ReportStream report;
        std::cerr << std::endl;
        std::cerr << " ***" << std::endl;
        std::cerr << BANNER << std::endl;
        std::cerr << " *** " << text.kind << SIGNAL_KIND_ENDING << std::endl;
        std::cerr << " *** " << text.details << std::endl;
        std::cerr << " ***" << std::endl;
        printStackTrace();
        std::cerr.flush();
    }
    reportWritten();
    finishBackend(128 + finalSignal);
    // Only the final signal ends the program by default from here; the
    // other fatal signals keep waiting for this end.
    restoreDefaultAction(finalSignal);
    raise(finalSignal);     // called directly with a number that is no signal: the program goes on
}

// ---- Exception report ----

struct ExceptionText {
    std::string kind;
    std::string details;
};

std::string textOrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// Names the exception in flight by the first matching type; with none in
// flight (termination asked for directly) it is an exception of unknown
// type.
ExceptionText describeExceptionInFlight() {
    if (!std::current_exception()) return {DEFAULT_EXCEPTION_KIND, ""};
    try {
        throw;
    } catch (const ErrorException& ex) {
        return {ERROR_EXCEPTION_KIND, ex.what()};
    } catch (const std::exception& ex) {
        return {"A C++ exception", textOrEmpty(ex.what())};
    } catch (std::string text) {
        return {"A string exception", text};
    } catch (const char* text) {
        return {"A string exception", textOrEmpty(text)};
    } catch (int n) {
        return {"An int exception", integerToString(n)};
    } catch (long n) {
        return {"A long exception", longToString(n)};
    } catch (char ch) {
        return {"A char exception", charToString(ch)};
    } catch (bool b) {
        return {"A bool exception", boolToString(b)};
    } catch (double d) {
        return {"A double exception", realToString(d)};
    } catch (...) {
        return {DEFAULT_EXCEPTION_KIND, ""};
    }
}

std::string exceptionReport(const ExceptionText& text) {
    std::string report = "\n";
    report += " ***\n";
    report += std::string(BANNER) + "\n";
    report += std::string(" *** ") + DEFAULT_EXCEPTION_KIND + EXCEPTION_KIND_ENDING + "\n";
    report += std::string(" *** ") + DEFAULT_EXCEPTION_DETAILS + "\n";
    report += " ***\n";
    if (!text.kind.empty()) stringReplaceInPlace(report, DEFAULT_EXCEPTION_KIND, text.kind, -1);
    if (!text.details.empty()) stringReplaceInPlace(report, DEFAULT_EXCEPTION_DETAILS, text.details, -1);
    return report;
}

void printErrorHint(std::ostream& out) {
    printLines(out, ERROR_HINT, sizeof ERROR_HINT / sizeof ERROR_HINT[0]);
}

[[noreturn]] void corvaneCppLibTerminateHandler() {
    claimProgramEnd();      // another thread's end under way: this one waits for it
    noteProgramEnding();
    // What the exception is cannot be told without allocating.
    startReport(SIGABRT, DEFAULT_EXCEPTION_KIND, EXCEPTION_KIND_ENDING, DEFAULT_EXCEPTION_DETAILS);
    int entry = ++terminateEntries;
    if (entry > 2) std::abort();
    // Entered again: describing the exception ended in termination itself.
    ExceptionText text = entry == 1 ? describeExceptionInFlight() : ExceptionText{DEFAULT_EXCEPTION_KIND, ""};
    std::cout.flush();
    {
        ReportStream report;
        std::cerr << exceptionReport(text);
        printStackTrace(std::cerr);
        if (text.kind == ERROR_EXCEPTION_KIND) printErrorHint(std::cerr);
        std::cerr.flush();
    }
    reportWritten();
    finishBackend(128 + SIGABRT);
    restoreDefaultAction(SIGABRT);
    std::abort();
}

} // namespace

// ---- Public operations ----

void setProgramNameForStackTrace(char* programName) {
    PROGRAM_NAME = programName != nullptr ? programName : "";
}

std::string getProgramNameForStackTrace() {
    return PROGRAM_NAME;
}

void setTopLevelExceptionHandlerEnabled(bool enabled) {
    if (enabled && !topLevelExceptionHandlerEnabled) {
        old_terminate = std::set_terminate(corvaneCppLibTerminateHandler);
        signalHandlerEnable();
    } else if (!enabled && topLevelExceptionHandlerEnabled) {
        std::set_terminate(old_terminate);
    }
    topLevelExceptionHandlerEnabled = enabled;
}

bool getTopLevelExceptionHandlerEnabled() {
    return topLevelExceptionHandlerEnabled;
}

void printStackTrace(std::ostream& out) {
    stacktrace::call_stack trace(0);
    std::vector<stacktrace::entry> entries = trace.entries;
    void* fakePointer = stacktrace::getFakeCallStackPointer();

    size_t width = 0;
    int shown = 0;
    for (stacktrace::entry& e : entries) {
        rewriteFunctionName(e.function);
        if (shouldFilterOutFromStackTrace(e.function)) continue;
        shown++;
        width = std::max(width, e.lineStr.size());
    }
    if (shown == 0) {
        out << " *** No useful stack trace available." << std::endl;
        out << " ***" << std::endl;
        return;
    }

    out << (width > 0 ? " *** Stack trace (line numbers are approximate):" : " *** Stack trace:") << std::endl;
    for (stacktrace::entry e : entries) {
        if (shouldFilterOutFromStackTrace(e.function)) continue;
        if (startsWith(e.function, std::string("Main("))) e.function.replace(0, 5, "main(");
        out << " *** " << std::left << std::setw(int(width)) << lineText(e) << "  " << e.function << std::endl;
        if (e.function == "main()") break;
    }
    if (entries.size() == 1 && entries[0].address == fakePointer) {
        out << " *** (partial stack due to crash)" << std::endl;
    }
    printLines(out, STACK_TRACE_NOTE, sizeof STACK_TRACE_NOTE / sizeof STACK_TRACE_NOTE[0]);
}

void printStackTrace() {
    printStackTrace(std::cerr);
}

void corvaneCppLibPosixSignalHandler(int signum, siginfo_t*, void*) {
    corvaneCppLibSignalHandler(signum);
}

} // namespace exceptions
