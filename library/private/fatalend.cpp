/*
 * fatalend.cpp: the end of a program that dies of a fatal signal without a
 * crash report.
 */
#include "private/fatalend.h"

#include <csignal>

#include <pthread.h>    // pthread_sigmask: a signal a handler of the program blocked is let through

#include "private/consolestreambuf.h"
#include "private/link/backendlaunch.h"   // consoleIsWindow: the shell's words shown there too
#include "private/link/backendlink.h"     // the back end delivers before the program ends

namespace {

// The fatal signals, with the names the shell gives them when one ends a
// program.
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

// The one console buffer; null in the no-console mode.
ConsoleStreambuf* consoleBuffer = nullptr;

// Room for the hook when the fault was a stack overflow: the longest
// console line built on a signal is about 4 KB.
const size_t HOOK_STACK_BYTES = 64 * 1024;
char hookStack[HOOK_STACK_BYTES];

// The signal whose end has begun; 0 before. Only the thread that ends the
// program gets that far: when it comes back here, a fault on the way, it
// ends at once by that first signal.
volatile sig_atomic_t endingSignal = 0;

} // namespace

void restoreDefaultAction(int signum) {
    std::signal(signum, SIG_DFL);
    sigset_t raised;
    sigemptyset(&raised);
    sigaddset(&raised, signum);
    pthread_sigmask(SIG_UNBLOCK, &raised, nullptr);   // blocked by such a handler, it would wait for its return
}

void keepOutputOnFatalSignals(ConsoleStreambuf* console) {
    consoleBuffer = console;
    stack_t stack = {};
    stack.ss_sp = hookStack;
    stack.ss_size = HOOK_STACK_BYTES;
    sigaltstack(&stack, nullptr);
    struct sigaction action = {};
    action.sa_handler = endByFatalSignal;
    action.sa_flags = SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (const FatalSignal& signal : FATAL_SIGNALS) sigaction(signal.number, &action, nullptr);
}

// The signal may have come inside the allocator or a stream, whose locks
// are then held, or the heap may be corrupt: nothing here allocates or locks.
void sendOutputOnFatalSignal() {
    if (consoleBuffer != nullptr) consoleBuffer->sendPendingOnSignal();
}

bool sendErrorLineOnFatalSignal(const char* line) {
    sendOutputOnFatalSignal();
    if (consoleBuffer == nullptr || !isLinkTakingLines()) return false;
    consoleBuffer->sendErrorLineOnSignal(line);
    return true;
}

// The hook stays in place while the program ends (no SA_RESETHAND): the
// same signal in another thread then waits here for this end, where its
// default action would end the program before the back end had delivered.
// The signal takes its default action again before it is raised: a handler
// the program installed after the hook, that passes the signal on to the
// one it replaced, would otherwise bring it back here without end.
void endByFatalSignal(int signum) {
    claimProgramEnd();
    if (endingSignal == 0) {
        endingSignal = signum;
        sendOutputOnFatalSignal();
        if (consoleBuffer != nullptr && consoleIsWindow()) {
            consoleBuffer->sendErrorLineOnSignal(fatalSignalName(signum));
        }
        finishBackendOnSignal();
    }
    restoreDefaultAction(endingSignal);
    raise(endingSignal);
}
