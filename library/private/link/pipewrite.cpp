/*
 * pipewrite.cpp: the library's writes that never end the program by
 * SIGPIPE. Where the program leaves SIGPIPE at its default, the library
 * takes it with a handler of its own, which lets the signal of its own
 * writes pass and ends the program by any other, as the default would; a
 * handler, unlike an ignored signal, is reset for the programs the program
 * runs. A write then costs nothing more. Where the program set an action of
 * its own, the signal is held back from the writing thread for the length
 * of each write instead, so that its handler never hears of the library's.
 */
#include "private/link/pipewrite.h"

#include <cerrno>
#include <csignal>
#include <ctime>

#include <pthread.h>
#include <unistd.h>

namespace {

// Set while the thread writes for the library: a SIGPIPE then is that
// write's, whose failure (EPIPE) says all there is to say.
thread_local volatile sig_atomic_t writingForLibrary = 0;

// A failed write's SIGPIPE is the writing process's own; one sent from
// elsewhere (kill -PIPE) names its sender.
bool fromAWriteOfThisProcess(const siginfo_t* info) {
    return info != nullptr && info->si_code == SI_USER && info->si_pid == getpid();
}

extern "C" void passLibrarysSigpipe(int, siginfo_t* info, void*) {
    if (writingForLibrary && fromAWriteOfThisProcess(info)) return;
    // The program's own write found no reader, or someone sent the signal:
    // the default action, which the program left, ends it once this
    // handler returns.
    std::signal(SIGPIPE, SIG_DFL);
    raise(SIGPIPE);
}

// The library's handler is still SIGPIPE's action: the program did not set
// one of its own since.
bool libraryTakesSigpipe() {
    struct sigaction current;
    return sigaction(SIGPIPE, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) != 0 &&
           current.sa_sigaction == passLibrarysSigpipe;
}

// One write of the library's while its handler is SIGPIPE's action. In a
// thread that holds SIGPIPE back itself, a failed write leaves the signal
// pending, as any write does there: it may be the program's own as well.
class LibraryWrite {
public:
    LibraryWrite() : before(writingForLibrary) {
        writingForLibrary = 1;
    }

    ~LibraryWrite() {
        writingForLibrary = before;
    }

    LibraryWrite(const LibraryWrite&) = delete;
    LibraryWrite& operator=(const LibraryWrite&) = delete;

private:
    sig_atomic_t before;
};

// Held back in the calling thread only (the mask is per thread, and the
// signal of a failed write goes to the thread that wrote), from its making
// to its end, an unwinding thread's too. A SIGPIPE raised meanwhile stays
// pending, and is taken when the write failed for want of a reader and
// none was pending before: one that was is the program's, and stays.
class SigpipeHeldBack {
public:
    SigpipeHeldBack() {
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        sigset_t previous;
        pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
        heldBefore = sigismember(&previous, SIGPIPE) == 1;
        sigset_t pending;
        pendingBefore = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    }

    // Lets SIGPIPE through again, unless the thread held it back itself.
    ~SigpipeHeldBack() {
        if (!heldBefore) pthread_sigmask(SIG_UNBLOCK, &pipeSignal, nullptr);
    }

    SigpipeHeldBack(const SigpipeHeldBack&) = delete;
    SigpipeHeldBack& operator=(const SigpipeHeldBack&) = delete;

    // After the write, with its result: errno stays the write's.
    ssize_t written(ssize_t result) {
        int err = errno;
        if (result < 0 && err == EPIPE && !pendingBefore) {
            const timespec now = {0, 0};
            sigtimedwait(&pipeSignal, nullptr, &now);
        }
        errno = err;
        return result;
    }

private:
    sigset_t pipeSignal;
    bool heldBefore = false;
    bool pendingBefore = false;
};

} // namespace

void takeSigpipeForLibraryWrites() {
    struct sigaction current;
    if (sigaction(SIGPIPE, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    struct sigaction take = {};
    take.sa_sigaction = passLibrarysSigpipe;
    sigemptyset(&take.sa_mask);
    take.sa_flags = SA_RESTART | SA_SIGINFO;
    sigaction(SIGPIPE, &take, nullptr);
}

void holdSigpipeBackFromHereOn() {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
}

namespace {

// One write, made by the call given, that spares SIGPIPE in the way the
// signal's action allows.
template <typename Write>
ssize_t sparingSigpipe(Write write) {
    if (libraryTakesSigpipe()) {
        LibraryWrite mark;
        return write();
    }
    SigpipeHeldBack held;
    return held.written(write());
}

} // namespace

ssize_t writeSparingSigpipe(int fd, const void* data, size_t size) {
    return sparingSigpipe([=] { return ::write(fd, data, size); });
}

ssize_t writevSparingSigpipe(int fd, const iovec* parts, int count) {
    return sparingSigpipe([=] { return ::writev(fd, parts, count); });
}

size_t writeWhole(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = writeSparingSigpipe(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    return done;
}
