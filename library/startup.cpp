/*
 * startup.cpp: the process entry's steps, start-up, the options file and
 * the entry points offered to user code.
 */
#include "startup.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>    // the terminate hook
#include <fstream>
#include <iostream>
#include <string>
#include <typeinfo>

#include <cxxabi.h>     // the exception's type, named as the runtime names it
#include <unistd.h>

#include "console.h"
#include "error.h"
#include "exceptions.h"
#include "filelib.h"
#include "private/link/backendlaunch.h"
#include "private/link/backendlink.h" // start-up noted; the back end finished before the status is returned
#include "private/consolestreambuf.h"
#include "private/link/linklock.h"    // the end never waits for a thread stuck on the link
#include "private/platformstate.h"    // the saved buffers, options, program name, console buffer, event lines

int _mainFlags = 0;
int argcMain = 0;
char** argvMain = nullptr;

namespace {

const char* const OPTIONS_FILE = "/.tvk";
const char* const BUNDLE_MARK = ".app/Contents/";

// Fills the options table from HOME + "/.tvk": a line "key=value" defines
// one option, nothing trimmed; the last definition of a key wins.
void scanOptions() {
    const char* home = std::getenv("HOME");
    if (home == nullptr) return;
    std::ifstream in(std::string(home) + OPTIONS_FILE);
    if (!in) return;
    std::string line;
    while (std::getline(in, line)) {
        size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        putOption(line.substr(0, equals), line.substr(equals + 1));
    }
}

// An environment variable of the same name wins, even when empty.
std::string getOption(const std::string& key) {
    const char* value = std::getenv(key.c_str());
    if (value != nullptr) return value;
    return getOptionTableValue(key);
}

void setConsoleProperties() {
}

// A program inside an application bundle runs from the bundle's folder,
// where the back end's jar lies.
void enterBundleFolder(const std::string& path) {
    size_t mark = path.find(BUNDLE_MARK);
    if (mark == std::string::npos) return;
    size_t slash = path.rfind('/', mark);
    if (slash == std::string::npos || slash == 0) return;
    int ignored = chdir(path.substr(0, slash).c_str());
    (void) ignored;
}

bool noConsoleMode() {
    const char* value = std::getenv("NOCONSOLE");
    return value != nullptr && value[0] == 't';
}

// ---- Output kept on an abnormal end ----
//
// However the program dies, what cout holds reaches the back end first, and
// the back end is waited for. The crash report does that for its own
// handlers once it is switched on (setConsolePrintExceptions); these hooks
// do it before, and for a program that never switches it on. They end the
// program as it would have ended without them.
//
// What ends it reaches the terminal (the runtime's message for an
// exception, the shell's name for the signal). On a desktop the console is
// a window of its own and the terminal may be out of sight (a program
// started from an editor), so the hooks show the same words there too, as
// error text; standard error gets what it always did. Where the console is
// the terminal they show nothing more: the words would come twice.

// The one console buffer, for the signal hook.
ConsoleStreambuf* consoleBuffer = nullptr;

std::terminate_handler terminateBeforeStartup = nullptr;

// What GCC's runtime handler writes on standard error for the exception in
// flight: its type as the runtime names it and, for a standard exception,
// what() on a line of its own.
std::string runtimeTerminateMessage() {
    std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr) return "terminate called without an active exception\n";
    int status = -1;
    char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    std::string message = std::string("terminate called after throwing an instance of '") +
                          (status == 0 ? demangled : type->name()) + "'\n";
    std::free(demangled);
    try {
        throw;
    } catch (const std::exception& ex) {
        try {
            message += std::string("  what():  ") + ex.what() + "\n";
        } catch (...) {
            // what() itself threw: the runtime's handler meets that below.
        }
    } catch (...) {
    }
    return message;
}

// The runtime's words in the console window, when the handler that goes on
// is the runtime's own (another one's words are not known).
void showTerminationInConsoleWindow() {
    // Entered again when describing the exception ended in termination, or
    // when two threads end by exceptions at once: the words show once.
    static std::atomic<bool> shown{false};
    if (!consoleIsWindow() || terminateBeforeStartup != __gnu_cxx::__verbose_terminate_handler) return;
    if (shown.exchange(true)) return;
    std::cerr << runtimeTerminateMessage() << std::flush;
}

// An exception that nothing catches ends the program here, without
// unwinding: cout is flushed, and the runtime's own handler goes on as it
// would have (its message, then abort). The exception is thrown again only
// inside this handler, to be named, so nothing unwinds: a debugger or the
// crash report still sees the frames that threw.
[[noreturn]] void sendOutputThenTerminate() {
    noteProgramEnding();    // a thread waiting for the back end does not hold this flush up
    std::cout.flush();
    showTerminationInConsoleWindow();
    terminateBeforeStartup();
    std::abort();   // a terminate handler never returns
}

// The fatal signals the crash report handles, with the names the shell
// gives them when one ends a program.
struct FatalSignal {
    int number;
    const char* name;
};

const FatalSignal FATAL_SIGNALS[] = {
    {SIGSEGV, "Segmentation fault"},
    {SIGILL, "Illegal instruction"},
    {SIGFPE, "Floating point exception"},
    {SIGABRT, "Aborted"},
};

const char* fatalSignalName(int signum) {
    for (const FatalSignal& signal : FATAL_SIGNALS) {
        if (signal.number == signum) return signal.name;
    }
    return "";
}

// Room for the hook when the fault was a stack overflow: the longest
// console line built on a signal is about 4 KB.
const size_t HOOK_STACK_BYTES = 64 * 1024;
char hookStack[HOOK_STACK_BYTES];

// Async-signal-safe throughout: the signal may have come inside the
// allocator or a stream, whose locks are then held. The signal takes its
// default action again from the start, so a fault here ends the program;
// the default is set again before the signal is raised, for a handler of
// the program's own that replaced this one and calls it to pass the signal
// on: the signal must then end the program, not reach that handler again.
void sendOutputOnFatalSignal(int signum) {
    if (consoleBuffer != nullptr) {
        consoleBuffer->sendPendingOnSignal();
        if (consoleIsWindow()) consoleBuffer->sendErrorLineOnSignal(fatalSignalName(signum));
    }
    finishBackendOnSignal();
    std::signal(signum, SIG_DFL);
    raise(signum);
}

void keepOutputOnFatalSignals() {
    stack_t stack = {};
    stack.ss_sp = hookStack;
    stack.ss_size = HOOK_STACK_BYTES;
    sigaltstack(&stack, nullptr);
    struct sigaction action = {};
    action.sa_handler = sendOutputOnFatalSignal;
    action.sa_flags = SA_ONSTACK | SA_NODEFER | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const FatalSignal& signal : FATAL_SIGNALS) sigaction(signal.number, &action, nullptr);
}

void keepOutputOnTermination() {
    terminateBeforeStartup = std::set_terminate(sendOutputThenTerminate);
}

// ---- Console mode ----

void routeStandardStreams() {
    ConsoleStreambuf* console = new ConsoleStreambuf();   // lives until the process ends
    setConsoleBuffer(console);
    consoleBuffer = console;
    std::cin.rdbuf(console);
    std::cout.rdbuf(console);
    std::cerr.rdbuf(new ForwardingStreambuf(*console, true));    // lives until the process ends
}

} // namespace

int startupMain(int argc, char** argv) {
    noteStartUpBegun();
    argcMain = argc;
    argvMain = argv;
    std::string path = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    exceptions::setProgramNameForStackTrace(argc > 0 ? argv[0] : nullptr);
    setProgramName(getRoot(getTail(path)));
    enterBundleFolder(path);
    keepOutputOnTermination();
    if (noConsoleMode()) return Main();
    scanOptions();
    initPipe(receiveEventLine, receiveNotice);
    routeStandardStreams();
    keepOutputOnFatalSignals();
    std::string font = getOption("CPPFONT");
    if (!font.empty()) setConsoleFont(font);
    setConsoleProperties();
    return Main();
}

int Main(int, char**) {
    return Main();
}

int mainWrapper(int argc, char** argv) {
    argcMain = argc;
    argvMain = argv;
    try {
        return Main();
    } catch (ErrorException& ex) {
        noteProgramEnding();
        std::cerr << "Error: " << ex.getMessage() << std::endl;
        return 1;
    }
}

int getArgumentCount() {
    return argcMain;
}

char** getArguments() {
    return argvMain;
}

int tvkProcessEntry(int argc, char** argv) {
    _mainFlags = 3;
    savein = std::cin.rdbuf();
    saveout = std::cout.rdbuf();
    saveerr = std::cerr.rdbuf();
    // No catch clause for an exception leaving start-up: with no handler
    // anywhere the runtime terminates at the throw itself, so the crash
    // report's stack trace still holds the functions that threw. Catching
    // and throwing again would unwind them first.
    int result = startupMain(argc, argv);
    noteProgramEnding();    // the last output does not wait for a thread that waits for the back end
    std::cout.flush();
    std::cerr.flush();
    result = finishBackend(result);
    std::cin.rdbuf(savein);
    std::cout.rdbuf(saveout);
    std::cerr.rdbuf(saveerr);
    return result;
}
