/*
 * backend_end_client.cpp: the program of bench/backend_end_run.sh. It
 * opens a window, so that its back end has started and answered (and says
 * so on standard error), leaves a
 * child process behind that keeps a copy of its command pipe as long as the
 * program lives, for at most as many seconds as its first argument says
 * (the back end never sees the end of its input and idles, as when a
 * program's own child process lives on),
 * writes the moment its Main returns on standard error (nanoseconds of the
 * system clock, as `date +%s%N` gives them) and returns. A second argument
 * has it wait that many seconds before it returns, its back end idle and
 * the program not yet at its end: how much an idle back end does.
 */
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>      // the child ends with the program
#include <unistd.h>

#include "gwindow.h"
#include "startup.h"

namespace {

// The library closes a forked child's copies of the link's descriptors, so
// the child is given copies of every descriptor above the standard ones,
// made for it above those numbers, which it keeps.
const int FIRST_HELD_COPY = 100;

std::vector<int> copiesOfOpenDescriptors() {
    std::vector<int> copies;
    for (int fd = 3; fd < FIRST_HELD_COPY; fd++) {
        if (fcntl(fd, F_GETFD) < 0) continue;
        int copy = fcntl(fd, F_DUPFD, FIRST_HELD_COPY);
        if (copy >= 0) copies.push_back(copy);
    }
    return copies;
}

// A child that lives on with the parent's descriptors, the command pipe
// among them, until the program has ended or the seconds are over.
void leaveChildHoldingThePipe(int seconds) {
    if (seconds <= 0) return;
    std::vector<int> copies = copiesOfOpenDescriptors();
    if (::fork() != 0) {
        for (int copy : copies) ::close(copy);
        return;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::sleep(unsigned(seconds));
    ::_exit(0);
}

long long systemClockNs() {
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// A mark for the timing script, straight on descriptor 2: C's stderr is
// the console's, which reaches standard error only through the back end,
// and the scripted one does not pass it on.
void mark(const char* text) {
    ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void) ignored;
}

}  // namespace

int Main() {
    int holdSeconds = getArgumentCount() > 1 ? std::atoi(getArguments()[1]) : 0;
    GWindow window(200, 100);
    mark("back end answered\n");
    if (getArgumentCount() > 2) ::sleep(unsigned(std::atoi(getArguments()[2])));
    leaveChildHoldingThePipe(holdSeconds);
    char returns[64];
    std::snprintf(returns, sizeof returns, "main returns at %lld\n", systemClockNs());
    mark(returns);
    return 0;
}
