/*
 * call_stack.h: a snapshot of the functions active on the current thread,
 * each with the source location the symbolising tool finds for it. The
 * crash reporter (exceptions.h) prints it; a program may take one too:
 *
 *     stacktrace::call_stack trace(0);
 *     for (const stacktrace::entry& e : trace.entries)
 *         cout << e.function << " " << e.lineStr << endl;
 *
 * Names come from the dynamic loader, so a program must be linked with
 * -rdynamic to have its own functions named (the library's build passes it
 * on), and locations need -g. Functions with internal linkage (static, or
 * in an anonymous namespace) have no name the loader can see and are left
 * out.
 */
#ifndef _call_stack_h
#define _call_stack_h

#include <cstdint>
#include <string>
#include <vector>

namespace stacktrace {

// One captured frame.
struct entry {
    std::string file;           // the loaded image (program or shared library) holding the code
    uint64_t line = 0;          // 0: none (a capture never fills it)
    std::string lineStr;        // "file.cpp:42", "?? ??:0" when unknown, "" when the tool gave nothing
    std::string function;       // demangled when the demangler accepts the symbol
    void* address = nullptr;    // a capture leaves it null
};

// The current thread's stack at construction, innermost frame first; the
// first frame is this constructor itself. At most 20 frames are taken.
class call_stack {
public:
    explicit call_stack(unsigned long ignored);
    virtual ~call_stack();

    std::vector<entry> entries;
};

// Runs command through the shell, its standard error joined to its
// standard output, and collects everything it prints into output. Returns
// its wait status, as pclose reports it, or -1 (output untouched) when it
// cannot start. The shell and all it starts run in a process group of
// their own, so that they can be ended together.
int execAndCapture(std::string command, std::string& output);

// Ends the command that execAndCapture is running, if any, with its whole
// process group: for a crash report that gives up waiting for it, and for
// a program that SIGTERM, SIGINT or SIGHUP ends meanwhile (no signal for
// the program's own process group reaches the command's). Async-signal-safe.
void stopRunningCommand();

// Runs the symbolising tool once for the addresses, in order, on the
// program named by exceptions::getProgramNameForStackTrace(). The output
// holds one line per address, the source location inside its last
// parentheses ("(file.cpp:42)"), or "?? ??:0" when the location is
// unknown; error text of the tool comes as it is. Returns what
// execAndCapture returned; with no addresses nothing runs, the output is
// empty and the result 0.
int addr2line_all(void** addresses, int addressCount, std::string& output);
int addr2line_all(std::vector<void*> addresses, std::string& output);
int addr2line(void* address, std::string& output);

// One line of the tool's output cut down to its location: the text inside
// the last " (" ... ")" pair, trimmed.
std::string addr2line_clean(std::string outputLine);

// A pointer the stack-trace printer compares with the address of a lone
// captured frame; null unless a program sets it.
void* getFakeCallStackPointer();
void setFakeCallStackPointer(void* pointer);

} // namespace stacktrace

#endif // _call_stack_h
