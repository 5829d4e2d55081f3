/*
 * crash_program.cpp: a student's program that dies in the way its first
 * argument names, with the crash reporter switched on, for the crash-report
 * tests (crash_test.cpp), unless told otherwise. It leaves "before the crash" pending on cout,
 * without a line end, just before it fails.
 *
 * The student's functions are kept out of line, whole and under their own
 * names, and keep their own frames (tests/crash.cmake turns sibling calls
 * off), so that the stack trace names each of them:
 * Main -> studentProgram -> Relay<...>::pass -> crash.
 */
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>      // the cue of the thread that faults second, and its answer
#include <malloc.h>     // malloc_usable_size: where the next block's header lies
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console.h"
#include "error.h"
#include "exceptions.h"
#include "startup.h"

#define STUDENT_FUNCTION __attribute__((noinline, noclone))

namespace {

// A pointer the compiler cannot prove null, so the write really happens.
int* volatile nowhere = nullptr;

[[noreturn]] void writeThroughNull() {
    *nowhere = 1;
    std::abort();   // not reached
}

// A write to a page the program may not touch: a real fault, which the
// sanitizers' own checks (of null pointers, of heap and stack memory) do
// not stop first.
[[noreturn]] void writeToProtectedPage() {
    void* page = mmap(nullptr, size_t(sysconf(_SC_PAGESIZE)), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
    std::abort();   // not reached
}

// Thrown from what() while the report describes the exception.
const char* describeBadly() {
    throw std::runtime_error("what() failed");
}

struct BadlyDescribed : std::exception {
    const char* what() const noexcept override {
        return describeBadly();
    }
};

struct Unknown {
};

// A cerr for the report that writes to the program's own standard error
// and faults once the report's six framing lines are out.
class FaultAfterFrame : public std::streambuf {
protected:
    int overflow(int ch) override {
        char byte = char(ch);
        ssize_t ignored = ::write(2, &byte, 1);
        (void) ignored;
        if (ch == '\n' && ++lines == 6) writeToProtectedPage();
        return ch;
    }

private:
    int lines = 0;
};

// A cerr for the report that never finishes a write.
class Hang : public std::streambuf {
protected:
    int overflow(int) override {
        for (;;) pause();
    }
};

void replaceErrorStream(std::streambuf* buffer) {
    std::cerr.rdbuf(buffer);
}

// A handler of the program's own, installed after the library's (the
// crash reporter's, or start-up's when the reporter is never switched on),
// that passes the signal on to the handler it replaced. A few rounds at
// most: a handler that comes back to it again and again would otherwise
// never end the program.
const int MAX_ROUNDS = 3;
const char TOO_MANY_ROUNDS[] = "the signal came back to the program's own handler again and again\n";
void (*replacedHandlers[NSIG])(int);
volatile sig_atomic_t rounds = 0;

void passOn(int signum) {
    if (++rounds > MAX_ROUNDS) {
        ssize_t ignored = ::write(2, TOO_MANY_ROUNDS, sizeof TOO_MANY_ROUNDS - 1);
        (void) ignored;
        _exit(3);
    }
    void (*replaced)(int) = replacedHandlers[signum];
    if (replaced != SIG_DFL && replaced != SIG_IGN && replaced != SIG_ERR) replaced(signum);
}

void chainHandlers() {
    for (int signum : {SIGSEGV, SIGABRT}) replacedHandlers[signum] = std::signal(signum, passOn);
}

// Writes past a block over the size of the freed block after it, as a
// student's off-by-a-few loop would, then asks for memory: the allocator
// finds its own records broken and aborts. The blocks are taken large
// (nothing set aside for reuse serves them) and until they lie side by
// side. Should the allocator not notice, the program goes on.
void corruptTheHeap() {
    for (size_t size = 2000; size < 4000; size += 16) {
        char* block = static_cast<char*>(std::malloc(size));
        char* next = static_cast<char*>(std::malloc(2 * size));
        void* guard = std::malloc(size);    // keeps next from joining the free space at the heap's end
        size_t usable = malloc_usable_size(block);
        bool sideBySide = next == block + usable + sizeof(size_t)
                          && guard == next + malloc_usable_size(next) + sizeof(size_t);
        if (!sideBySide) continue;
        std::free(next);
        for (size_t i = usable; i < usable + sizeof(size_t); i++) static_cast<char* volatile>(block)[i] = 'x';
        std::free(std::malloc(3 * size));
        std::free(guard);
        return;
    }
}

// Takes every block the allocator keeps apart for this thread's small
// requests, and keeps them: the next small request of the thread goes to
// the allocator's shared records, under their lock.
void emptyTheThreadsCache() {
    const size_t BLOCKS_PER_SIZE = 16;     // more than the cache keeps of one size
    for (size_t size = 8; size <= 1100; size += 8) {
        for (size_t i = 0; i < BLOCKS_PER_SIZE; i++) {
            void* volatile block = std::malloc(size);
            (void) block;
        }
    }
}

// Asks for memory and gives it back without end, from a thread of its own.
void useTheHeapForever() {
    for (unsigned round = 0;; round++) {
        void* volatile block = std::malloc(100 + round % 5000);
        std::free(block);
    }
}

// Whether the file has something in it.
bool holdsText(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0 && st.st_size > 0;
}

// A thread that waits until the file CRASH_CUE names holds text, makes the
// file of that name with ".faulting" added, and writes to a protected page.
void faultOnCue() {
    const char* cue = std::getenv("CRASH_CUE");
    if (cue == nullptr) return;
    while (!holdsText(cue)) usleep(1000);
    std::string faulting = std::string(cue) + ".faulting";
    ::close(::open(faulting.c_str(), O_WRONLY | O_CREAT, 0644));
    writeToProtectedPage();
}

} // namespace

STUDENT_FUNCTION void recurseForever(int depth) {
    volatile char frame[512];
    frame[depth % 512] = 1;
    if (depth == INT_MAX) return;
    recurseForever(depth + 1);
    frame[0] = frame[1];    // work after the call: no tail call
}

STUDENT_FUNCTION void crash(const char* kind) {
    std::string k = kind;
    std::cout << "before the crash";
    if (k == "error") error("the board is upside down");
    if (k == "std-exception") throw std::out_of_range("index 7 is past the end");
    if (k == "string") throw std::string("a string thrown");
    if (k == "empty-string") throw std::string();
    if (k == "c-string") throw "a literal thrown";
    if (k == "null-c-string") throw static_cast<const char*>(nullptr);
    if (k == "int") throw 42;
    if (k == "long") throw 1234567890123L;
    if (k == "char") throw 'x';
    if (k == "bool") throw true;
    if (k == "double") throw 1234567.0;
    if (k == "float") throw 1.5f;
    if (k == "class") throw Unknown();
    if (k == "badly-described") throw BadlyDescribed();
    if (k == "terminate") std::terminate();
    if (k == "null-write") writeThroughNull();
    if (k == "protected-write") writeToProtectedPage();
    if (k == "divide-by-zero") {
        volatile int zero = 0;
        volatile int quotient = 7 / zero;
        (void) quotient;
    }
    if (k == "abort") std::abort();
    if (k == "corrupt-heap") corruptTheHeap();
    if (k == "stack-overflow") recurseForever(0);
    if (k == "interrupt-report") exceptions::corvaneCppLibPosixSignalHandler(SIGINT, nullptr, nullptr);
    if (k == "overflow-marker-report") {
        exceptions::corvaneCppLibPosixSignalHandler(int(0xDEADBEEF), nullptr, nullptr);
    }
    if (k == "unlisted-signal-report") exceptions::corvaneCppLibPosixSignalHandler(SIGUSR1, nullptr, nullptr);
    std::cout << std::endl << "no crash for \"" << kind << "\"" << std::endl;
}

template <typename T>
struct Relay {
    STUDENT_FUNCTION static void pass(const char* kind, const std::vector<T>&) {
        crash(kind);
    }
};

STUDENT_FUNCTION void studentProgram(const char* kind) {
    Relay<std::string>::pass(kind, {});
}

bool hasTwist(const std::string& word) {
    for (int i = 2; i < getArgumentCount(); i++) {
        if (getArguments()[i] == word) return true;
    }
    return false;
}

// argv[1]: how to die; then, optional twists: "reporter-on" (the default,
// named), "reporter-off" (switched on and off again first),
// "reporter-never-on", "fault-while-reporting",
// "hang-while-reporting", "cerr-untied" (writing to cerr no longer flushes
// cout first), "chained-handler" (a handler of the program's own for
// SIGSEGV and SIGABRT passes the signal on to the one it replaced),
// "busy-heap-thread" (another thread allocates and frees all the time),
// "second-fault-on-cue" (another thread faults on the cue of faultOnCue),
// "empty-cache" (the blocks kept for the thread's small requests are used up).
int Main() {
    const char* kind = getArgumentCount() > 1 ? getArguments()[1] : "";
    if (!hasTwist("reporter-never-on")) setConsolePrintExceptions(true);
    if (hasTwist("reporter-off")) setConsolePrintExceptions(false);
    if (hasTwist("fault-while-reporting")) replaceErrorStream(new FaultAfterFrame);
    if (hasTwist("hang-while-reporting")) replaceErrorStream(new Hang);
    if (hasTwist("cerr-untied")) std::cerr.tie(nullptr);
    if (hasTwist("chained-handler")) chainHandlers();
    if (hasTwist("busy-heap-thread")) std::thread(useTheHeapForever).detach();
    if (hasTwist("second-fault-on-cue")) std::thread(faultOnCue).detach();
    if (hasTwist("empty-cache")) emptyTheThreadsCache();
    studentProgram(kind);
    return 0;
}
