/*
 * A program for the tests of a program's end: prints "line 1" to "line N"
 * (N its first argument), each ended by a newline alone, so the last ones
 * are still in cout's buffer when it ends, and then ends in the way its
 * second argument names:
 *   return   Main returns 0
 *   error    an ErrorException escapes Main
 *   throw    a standard exception escapes Main
 *   abort    abort is called
 *   segv     a write to a page the program may not touch (a real fault,
 *            which the sanitizers' own checks do not stop first)
 *   close    closeConsoleAndExit is called while another thread waits
 *            for a console line (the back end is then ended by a signal)
 *   term     cout is flushed and the program sends itself SIGTERM
 *   fork     a child made by the system's fork prints a line and calls
 *            exit(0); the program waits for it, prints "the child ended
 *            with " and its status, and returns 0
 *   exec     the same with a child that runs a shell, which names on
 *            standard error every descriptor above 2 that it holds
 *   forktwice a child of the system's fork makes a pipe and a child of its
 *            own, which writes to it: the child ends with status 0 when it
 *            reads what was written, else 3
 *   forkheld the same as fork, made while another thread is in the middle
 *            of a library call (it holds the link's lock), the child ending
 *            by _exit once its line is out; the child gives up by SIGALRM
 *            after 5 seconds should it wait for that call
 *   forkending the same as fork, made while another thread ends the
 *            program by exitGraphics, once the back end is finished (from a
 *            handler of exit that runs on that thread); the child still ends
 *            by exit, and the parent's line goes straight to standard output
 * Words after that: "reports" switches the crash report on first;
 * "chained" installs, once the library has started, a handler of the signal
 * that ends the program (SIGTERM for term, SIGSEGV for segv) that calls
 * the handler it replaced, as a program that passes a signal on does; the
 * program ends with status 99 should the two call each other 1,000 times;
 * "errors" has each line written to cerr too, after it is written to cout.
 */
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console.h"
#include "error.h"
#include "platform.h"
#include "private/link/linklock.h"    // a library call in progress, as another thread makes one
#include "simpio.h"
#include "startup.h"
#include "thread.h"

namespace {

void writeToProtectedPage() {
    void* page = mmap(nullptr, size_t(sysconf(_SC_PAGESIZE)), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}

void readALine() {
    getLine("Name? ");
}

[[noreturn]] void closeWhileReading() {
    fork(readALine);
    while (!getPlatform()->isBlockedForConsoleIO()) usleep(10000);
    closeConsoleAndExit();
}

// ---- A handler that passes the signal on ----

typedef void (*SignalHandler)(int);
SignalHandler replaced = SIG_DFL;
volatile sig_atomic_t rounds = 0;
const int MOST_ROUNDS = 1000;
const int ENDLESS_STATUS = 99;

extern "C" void passSignalOn(int sig) {
    if (++rounds >= MOST_ROUNDS) _exit(ENDLESS_STATUS);
    if (replaced != SIG_DFL && replaced != SIG_IGN && replaced != SIG_ERR) replaced(sig);
}

void chainHandlerOf(int sig) {
    replaced = std::signal(sig, passSignalOn);
}

// ---- Children of the system's fork ----

const char* const LIST_HELD_DESCRIPTORS =
    "for fd in $(seq 3 255); do [ -e /proc/$$/fd/$fd ] && echo \"held $fd: $(readlink /proc/$$/fd/$fd)\" >&2; done; "
    "exit 0";

// How a child ended, as a line.
std::string endOf(int status) {
    if (WIFEXITED(status)) return "status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "an unknown end";
}

// What a child does. PRINT_AND_LEAVE ends by _exit: in a child of a parent
// with threads, the leak check of the sanitizer build, which exit runs,
// counts the parent's threads among the child's and says so.
enum class ChildDoes { PRINT, PRINT_AND_LEAVE, EXEC, FORK_AGAIN };

// The leak check asks this before it runs: a child, which ends by exit
// while its parent's threads are not its own, goes without it.
volatile int leakCheckOff = 0;

}  // namespace

extern "C" int __lsan_is_turned_off() {
    return leakCheckOff;
}

namespace {

// A child of the child writes to a pipe the child made after the fork (on
// the lowest numbers free, those the link's descriptors had): the child
// ends with status 0 when it reads what was written, else 3.
[[noreturn]] void forkAgainThroughAPipe() {
    int ends[2];
    if (pipe(ends) != 0) _exit(3);
    pid_t grandchild = ::fork();
    if (grandchild == 0) _exit(::write(ends[1], "hi", 2) == 2 ? 0 : 3);
    ::close(ends[1]);
    char got[3] = {};
    ssize_t n = ::read(ends[0], got, 2);
    waitpid(grandchild, nullptr, 0);
    _exit(n == 2 && std::string(got) == "hi" ? 0 : 3);
}

// Makes a child and waits for it; returns how it ended.
std::string forkChild(ChildDoes what) {
    pid_t child = ::fork();
    if (child == 0) {
        if (what == ChildDoes::EXEC) {
            execl("/bin/sh", "sh", "-c", LIST_HELD_DESCRIPTORS, static_cast<char*>(nullptr));
            _exit(127);
        }
        alarm(5);
        leakCheckOff = 1;
        if (what == ChildDoes::FORK_AGAIN) forkAgainThroughAPipe();
        std::cout << "the child's line" << std::endl;
        if (what == ChildDoes::PRINT_AND_LEAVE) _exit(0);
        std::exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) error("the child could not be made or waited for");
    return endOf(status);
}

void runChild(ChildDoes what) {
    std::cout << "the child ended with " << forkChild(what) << "\n";
}

// Forks while another thread is in the middle of a library call, which
// that thread, absent from the child, never ends there.
void runChildWhileAnotherThreadCalls() {
    std::cout.flush();
    std::atomic<bool> calling{false};
    std::atomic<bool> done{false};
    std::thread caller([&] {
        LinkGuard hold;
        calling = true;
        while (!done) usleep(1000);
    });
    while (!calling) usleep(1000);
    std::string childEnd = forkChild(ChildDoes::PRINT_AND_LEAVE);
    done = true;
    caller.join();
    std::cout << "the child ended with " << childEnd << "\n";
}

// ---- A fork while another thread ends the program ----
// exitGraphics finishes the back end, then calls exit, which runs its
// handlers newest first: this one, registered by Main, runs on the ending
// thread before the library's own, and has Main fork then.

std::atomic<bool> forkAsked{false};
std::atomic<bool> childDone{false};
pid_t endingProcess = 0;

void forkOnTheEndingThread() {
    if (getpid() != endingProcess) return;
    forkAsked = true;
    while (!childDone) usleep(1000);
}

void runChildWhileAnotherThreadEnds() {
    endingProcess = getpid();
    std::atexit(forkOnTheEndingThread);
    std::thread([] { getPlatform()->exitGraphics(); }).detach();
    while (!forkAsked) usleep(1000);
    // The back end has delivered the output by now: this line follows it.
    std::string line = "the child ended with " + forkChild(ChildDoes::PRINT) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) _exit(5);
    childDone = true;
    while (true) pause();
}

bool hasWord(int from, const std::string& word) {
    for (int i = from; i < getArgumentCount(); ++i) {
        if (getArguments()[i] == word) return true;
    }
    return false;
}

}  // namespace

int Main() {
    char** argv = getArguments();
    int lines = getArgumentCount() > 1 ? std::atoi(argv[1]) : 0;
    std::string how = getArgumentCount() > 2 ? argv[2] : "return";
    if (hasWord(3, "reports")) setConsolePrintExceptions(true);
    if (hasWord(3, "chained")) chainHandlerOf(how == "term" ? SIGTERM : SIGSEGV);
    bool errors = hasWord(3, "errors");
    for (int i = 1; i <= lines; ++i) {
        std::cout << "line " << i << "\n";
        if (errors) std::cerr << "line " << i << "\n";
    }
    if (how == "error") error("the program failed after its last line");
    if (how == "throw") throw std::runtime_error("the program failed after its last line");
    if (how == "abort") std::abort();
    if (how == "segv") writeToProtectedPage();
    if (how == "close") closeWhileReading();
    if (how == "term") {
        std::cout.flush();
        raise(SIGTERM);
    }
    if (how == "fork") runChild(ChildDoes::PRINT);
    if (how == "exec") runChild(ChildDoes::EXEC);
    if (how == "forktwice") runChild(ChildDoes::FORK_AGAIN);
    if (how == "forkheld") runChildWhileAnotherThreadCalls();
    if (how == "forkending") runChildWhileAnotherThreadEnds();
    return 0;
}
