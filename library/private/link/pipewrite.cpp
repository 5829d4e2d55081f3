/*
 * pipewrite.cpp: SIGPIPE held back from the writing thread for the length
 * of one write.
 */
#include "private/link/pipewrite.h"

#include <cerrno>
#include <csignal>
#include <ctime>

#include <pthread.h>
#include <unistd.h>

namespace {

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

ssize_t writeSparingSigpipe(int fd, const void* data, size_t size) {
    SigpipeHeldBack held;
    return held.written(::write(fd, data, size));
}

ssize_t writevSparingSigpipe(int fd, const iovec* parts, int count) {
    SigpipeHeldBack held;
    return held.written(::writev(fd, parts, count));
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
