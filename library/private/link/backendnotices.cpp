/*
 * backendnotices.cpp: the thread that waits for the back end's notices
 * outside the line protocol.
 */
#include "private/link/backendnotices.h"

#include <atomic>
#include <cerrno>
#include <csignal>      // the thread blocks the signals meant for the program
#include <cstdint>
#include <ctime>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>   // how a fork wakes the thread
#include <unistd.h>

#include "private/link/backendlink.h"   // whether the program's end has begun

namespace {

// Written before the thread first starts, and never again.
int noticeFd = -1;
int wakeFd = -1;            // an eventfd: a fork wakes the thread through it, to stop it
NoticeHandler noticeHandler = nullptr;

// The thread, as the threads that start and stop it see it: under
// watcherTurn, which a fork holds from before it until after it.
pthread_mutex_t watcherTurn = PTHREAD_MUTEX_INITIALIZER;
pthread_t watcher;
bool watcherRunning = false;
bool stoppedForFork = false;

// The thread acts on a notice (it ends the program, or looks whether the
// notice ends it): a fork meanwhile does not stop it.
std::atomic<bool> acting{false};

// Each byte and the event line of the notice it stands for.
struct NoticeByte {
    char byte;
    const char* line;
};

const NoticeByte NOTICE_BYTES[] = {
    {'L', "lastWindowClosed"},
    {'C', "consoleWindowClosed"},
};

// The line of the notice the byte stands for; null for any other byte.
const char* noticeLine(char byte) {
    for (const NoticeByte& notice : NOTICE_BYTES) {
        if (notice.byte == byte) return notice.line;
    }
    return nullptr;
}

// A notice that comes once the program's end has begun is dropped: that
// end is under way.
void actOn(char byte) {
    const char* line = noticeLine(byte);
    if (line == nullptr) return;
    acting = true;
    if (isLinkUsable()) noticeHandler(line);
    acting = false;
}

void napAfterFailedWait() {
    timespec nap = {0, 100 * 1000 * 1000};
    nanosleep(&nap, nullptr);
}

// Reads the notices until the back end has ended (the end of the pipe),
// and returns only when a fork wakes it to stop it: a thread that had ended
// by itself would still be one for the program to collect.
void* awaitNotices(void*) {
    bool noticesMayCome = true;
    while (true) {
        pollfd waits[2] = {{noticesMayCome ? noticeFd : -1, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno != EINTR) napAfterFailedWait();
            continue;
        }
        if (waits[1].revents != 0) return nullptr;
        if (waits[0].revents == 0) continue;
        char byte;
        ssize_t n = ::read(noticeFd, &byte, 1);
        if (n == 1) actOn(byte);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) noticesMayCome = false;
    }
}

// The signals that the system sends to a thread for what the thread itself
// did stay open to it, so the crash report still covers the end that the
// thread may run.
void blockSignalsMeantForTheProgram(sigset_t& blocked) {
    sigfillset(&blocked);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) sigdelset(&blocked, sig);
}

// Under watcherTurn. The thread inherits the mask it is started with: the
// program's own signals (SIGINT, SIGTERM, SIGALRM, those of its own
// threads) go to the program's threads, as before it had this one. Without
// a thread (the system refuses one) the notices are heard only as lines.
void startWatcher() {
    sigset_t blocked, previous;
    blockSignalsMeantForTheProgram(blocked);
    pthread_sigmask(SIG_SETMASK, &blocked, &previous);
    watcherRunning = pthread_create(&watcher, nullptr, awaitNotices, nullptr) == 0;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// Before the system's fork: the thread is woken, ends and is collected,
// so that the child is made from a process without it (a sanitizer that
// keeps its own list of the threads would still count it in the child).
// While it acts on a notice it stays: the program is ending.
void stopWatcherForFork() {
    pthread_mutex_lock(&watcherTurn);
    stoppedForFork = watcherRunning && !acting;
    if (!stoppedForFork) return;
    uint64_t wake = 1;
    ssize_t ignored = ::write(wakeFd, &wake, sizeof wake);
    pthread_join(watcher, nullptr);
    ignored = ::read(wakeFd, &wake, sizeof wake);   // asleep again, for the next start
    (void) ignored;
    watcherRunning = false;
}

// After it, in the parent: the thread waits again.
void restartWatcherAfterFork() {
    if (stoppedForFork) startWatcher();
    stoppedForFork = false;
    pthread_mutex_unlock(&watcherTurn);
}

// In the child, which has no such thread: the notices are the parent's.
void leaveNoticesToParent() {
    ::close(noticeFd);
    ::close(wakeFd);
    stoppedForFork = false;
    pthread_mutex_unlock(&watcherTurn);
}

} // namespace

void watchNotices(int fd, NoticeHandler onNotice) {
    noticeFd = fd;
    noticeHandler = onNotice;
    wakeFd = eventfd(0, EFD_CLOEXEC);
    if (wakeFd < 0) return;     // without a way to stop it at a fork, no thread: the notices come as lines
    pthread_atfork(stopWatcherForFork, restartWatcherAfterFork, leaveNoticesToParent);
    pthread_mutex_lock(&watcherTurn);
    startWatcher();
    pthread_mutex_unlock(&watcherTurn);
}
