/*
 * backendnotices.cpp: the thread that waits for the back end's notices
 * outside the line protocol.
 */
#include "private/link/backendnotices.h"

#include <cerrno>
#include <csignal>      // the thread blocks the signals meant for the program

#include <pthread.h>
#include <unistd.h>

#include "private/link/backendlink.h"   // whether the program's end has begun

namespace {

// Both written before the thread starts, and never again.
int noticeFd = -1;
NoticeHandler noticeHandler = nullptr;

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

// Reads until the back end has ended (the end of the pipe). A notice that
// comes once the program's end has begun is dropped: that end is under way.
void* awaitNotices(void*) {
    while (true) {
        char byte;
        ssize_t n = ::read(noticeFd, &byte, 1);
        if (n == 0 || (n < 0 && errno != EINTR)) return nullptr;
        const char* line = n == 1 ? noticeLine(byte) : nullptr;
        if (line != nullptr && isLinkUsable()) noticeHandler(line);
    }
}

// The signals that the system sends to a thread for what the thread itself
// did stay open to it, so the crash report still covers the end that the
// thread may run.
void blockSignalsMeantForTheProgram(sigset_t& blocked) {
    sigfillset(&blocked);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) sigdelset(&blocked, sig);
}

// In a child of the system's fork, which has no such thread: the notices
// are the parent's.
void leaveNoticesToParent() {
    ::close(noticeFd);
}

} // namespace

void watchNotices(int fd, NoticeHandler onNotice) {
    noticeFd = fd;
    noticeHandler = onNotice;
    pthread_atfork(nullptr, nullptr, leaveNoticesToParent);
    // The thread inherits the mask it is started with: the program's own
    // signals (SIGINT, SIGTERM, SIGALRM, those of its own threads) go to
    // the program's threads, as before it had this one.
    sigset_t blocked, previous;
    blockSignalsMeantForTheProgram(blocked);
    pthread_sigmask(SIG_SETMASK, &blocked, &previous);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t watcher;
    pthread_create(&watcher, &attributes, awaitNotices, nullptr);
    pthread_attr_destroy(&attributes);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}
