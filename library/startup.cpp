/*
 * startup.cpp: the process entry's steps, start-up, the options file and
 * the entry points offered to user code.
 */
#include "startup.h"

#include <atomic>
#include <cstdio>       // the options file, read by lines of any length (getline)
#include <cstdlib>
#include <exception>    // the terminate hook
#include <iostream>
#include <string>
#include <typeinfo>

#include <cxxabi.h>     // the exception's type, named as the runtime names it
#include <ext/stdio_sync_filebuf.h>   // the saved buffers write through C's real streams, as the standard ones do
#include <fcntl.h>      // the options file is opened without waiting for a writer
#include <sys/stat.h>
#include <unistd.h>

#include "console.h"
#include "error.h"
#include "exceptions.h"
#include "filelib.h"
#include "private/link/backendlaunch.h"
#include "private/link/backendlink.h" // start-up noted; the back end finished before the status is returned
#include "private/consolestreambuf.h"
#include "private/fatalend.h"    // the signal hook
#include "private/link/linklock.h"    // the end never waits for a thread stuck on the link
#include "private/link/pipewrite.h"   // the runtime's last words never end the program by SIGPIPE
#include "private/platformstate.h"    // the saved buffers, options, program name, console buffer, event lines

int _mainFlags = 0;
int argcMain = 0;
char** argvMain = nullptr;

namespace {

const char* const OPTIONS_FILE = "/.tvk";
const char* const BUNDLE_MARK = ".app/Contents/";

// What the options file is when it is neither a regular file nor a folder,
// in the words the back end uses for a script of that kind.
const char* specialFileKind(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

void sayOptionsFileNotRead(const std::string& path, const char* kind) {
    std::cerr << getProgramName() << ": the options file " << path << " is not read (it is " << kind
              << ", not a regular file); the program runs without it" << std::endl;
}

// The options file open for reading, or -1. Only a regular file is read: a
// named pipe would hold the start until a writer came and a device such as
// /dev/zero never ends, so either is said in one line and passed over. The
// file is opened without waiting and looked at once open, so nothing put in
// its place meanwhile can hold the start either. A missing or unreadable
// file, or a folder, gives no options, silently.
int openOptionsFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    bool looked = ::fstat(fd, &info) == 0;
    if (looked && S_ISREG(info.st_mode)) return fd;
    if (looked && !S_ISDIR(info.st_mode)) sayOptionsFileNotRead(path, specialFileKind(info.st_mode));
    ::close(fd);
    return -1;
}

// A line "key=value" defines one option, nothing trimmed; the last
// definition of a key wins. A last line without a newline counts.
void readOptions(FILE* in) {
    char* buffer = nullptr;
    size_t capacity = 0;
    ssize_t length;
    while ((length = ::getline(&buffer, &capacity, in)) >= 0) {
        std::string line(buffer, size_t(length));
        if (!line.empty() && line.back() == '\n') line.pop_back();
        size_t equals = line.find('=');
        if (equals != std::string::npos) putOption(line.substr(0, equals), line.substr(equals + 1));
    }
    std::free(buffer);
}

// Fills the options table from HOME + "/.tvk".
void scanOptions() {
    const char* home = std::getenv("HOME");
    if (home == nullptr) return;
    int fd = openOptionsFile(std::string(home) + OPTIONS_FILE);
    if (fd < 0) return;
    FILE* in = ::fdopen(fd, "r");
    if (in == nullptr) {
        ::close(fd);
        return;
    }
    readOptions(in);
    std::fclose(in);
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
// the terminal they show nothing more: the words would come twice. The
// signal hook is in private/fatalend.cpp, which the crash report shares.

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
// crash report still sees the frames that threw. The end is this thread's
// from here on: a fatal signal or exception in another thread waits for it.
[[noreturn]] void sendOutputThenTerminate() {
    claimProgramEnd();
    noteProgramEnding();    // a thread waiting for the back end does not hold this flush up
    std::cout.flush();
    showTerminationInConsoleWindow();
    useRealStandardError();     // the runtime's own words go where they always went, once
    // Standard error's reader may be gone: those words are then lost, and
    // the abort still ends the program, once its output is delivered.
    holdSigpipeBackFromHereOn();
    terminateBeforeStartup();
    std::abort();   // a terminate handler never returns
}

void keepOutputOnTermination() {
    terminateBeforeStartup = std::set_terminate(sendOutputThenTerminate);
}

// ---- Console mode ----

// A program that calls sync_with_stdio(false) itself would have cin, cout
// and cerr swapped for buffers on the descriptors, off the console, and
// cout on a descriptor C's console stream does not have: taken off C here,
// the C++ streams stay where start-up puts them whatever the program calls.
// The standard's own buffers go with that call, so the saved ones, and
// clog's, become their like: buffers that write through C's real streams.
void takeCppStreamsOffC() {
    using SyncBuffer = __gnu_cxx::stdio_sync_filebuf<char>;
    SyncBuffer* in = new SyncBuffer(stdin);     // these live until the process ends
    SyncBuffer* out = new SyncBuffer(stdout);
    SyncBuffer* err = new SyncBuffer(stderr);
    std::ios_base::sync_with_stdio(false);
    savein = in;
    saveout = out;
    saveerr = err;
    std::clog.rdbuf(err);
}

void routeStandardStreams() {
    ConsoleStreambuf* console = new ConsoleStreambuf();   // lives until the process ends
    setConsoleBuffer(console);
    keepOutputOnFatalSignals(console);
    takeCppStreamsOffC();
    routeCStreams(*console);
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
    restoreCStreams();
    return result;
}
