/*
 * backendprogress.cpp: the back end's counters in /proc, and the program's
 * own standard output and error looked at for text not yet read.
 */
#include "private/link/backendprogress.h"

#include <cstring>

#include <dirent.h>      // dirent64, the entries getdents64 gives
#include <fcntl.h>
#include <sys/ioctl.h>  // FIONREAD, TIOCOUTQ: text still waiting for a reader
#include <sys/stat.h>
#include <sys/syscall.h> // SYS_getdents64
#include <unistd.h>

namespace {

// The figures below come from an idle tvk.jar (a window open, its input
// held open, nothing sent) on two processors of a machine busy with other
// builds, watched every few milliseconds for 15 to 60 seconds at a time,
// with no busy loops of ours there and with 6 or 12 of them
// (bench/backend_end_run.sh measures it again). Its service threads (the
// periodic task thread, the one that deflates monitors, the VM thread)
// wake every 50 milliseconds or so, run for a moment and sleep again; they
// were runnable at 1 to 5 percent of the looks, 5 to 11 with the busy
// loops, and each time for at most 170 milliseconds without sleeping in
// between, about half a second with the busy loops (a wakeup waiting that
// long for a processor, or the compiler finishing a method). It used 0.4
// to 0.8 clock ticks of processor time a second, never more than 2 within
// one second, and read and wrote nothing at all.

// A thread runnable at every look for this long, without going to sleep in
// between, is at work, however little processor time it gets: about twice
// the longest that the idle JVM's threads stayed runnable.
// Counting looks in a row instead would take a service thread that wakes
// as often as the looks come, caught waiting at each, for one that stays.
const long long LASTING_RUNNABLE_MS = 1000;

// The share of the processor, in percent of the time since the last sign of
// work, that counts as work: well above an idle JVM's housekeeping (about
// 1 percent), well below what a JVM gets that starts or draws. On a machine
// so crowded that it gets less, its threads stay runnable.
const long long WORKING_CPU_PERCENT = 5;

// Fewer clock ticks than this never count, however soon after the last
// sign of work they come: more than the idle JVM ever took in a second.
const long long MIN_WORKING_TICKS = 3;

// ---- Reading /proc without allocating ----

// Appends the decimal digits of n (not negative) at *p.
void appendNumber(char*& p, long long n) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count > 0) *p++ = digits[--count];
}

// Appends text at *p, up to end.
void appendText(char*& p, const char* text, const char* end) {
    while (*text != '\0' && p < end) *p++ = *text++;
}

// The room of the paths built here, their NUL included.
const size_t PATH_ROOM = 64;

// "/proc/<pid>/<name>"; path has room for PATH_ROOM characters.
void procPath(char* path, int pid, const char* name) {
    char* p = path;
    const char* end = path + PATH_ROOM - 1;
    appendText(p, "/proc/", end);
    appendNumber(p, pid);
    appendText(p, "/", end);
    appendText(p, name, end);
    *p = '\0';
}

// "/proc/<pid>/task/<thread><name>", the same way.
void threadFilePath(char* path, int pid, const char* thread, const char* name) {
    procPath(path, pid, "task/");
    char* p = path + std::strlen(path);
    const char* end = path + PATH_ROOM - 1;
    appendText(p, thread, end);
    appendText(p, name, end);
    *p = '\0';
}

// The start of the file, NUL-terminated; false when it cannot be read.
bool readStart(const char* path, char* buffer, size_t size) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    size_t used = 0;
    while (used + 1 < size) {
        ssize_t n = ::read(fd, buffer + used, size - 1 - used);
        if (n <= 0) break;
        used += size_t(n);
    }
    ::close(fd);
    buffer[used] = '\0';
    return used > 0;
}

// The number that follows key in text, or -1.
long long numberAfter(const char* text, const char* key) {
    const char* at = std::strstr(text, key);
    if (at == nullptr) return -1;
    long long n = -1;
    for (const char* p = at + std::strlen(key); *p >= '0' && *p <= '9'; p++) n = (n < 0 ? 0 : n * 10) + (*p - '0');
    return n;
}

// Bytes the process has read and written, files, pipes and sockets alike.
long long ioCount(int pid) {
    char path[PATH_ROOM], text[512];
    procPath(path, pid, "io");
    if (!readStart(path, text, sizeof text)) return -1;
    long long readBytes = numberAfter(text, "rchar: ");
    long long writtenBytes = numberAfter(text, "wchar: ");
    return readBytes < 0 || writtenBytes < 0 ? -1 : readBytes + writtenBytes;
}

// The processor time of all its threads (user and system), in clock ticks.
long long cpuTicks(int pid) {
    char path[PATH_ROOM], text[1024];
    procPath(path, pid, "stat");
    if (!readStart(path, text, sizeof text)) return -1;
    // The command name in parentheses may hold blanks: the fields are
    // counted from the last ')', which is followed by field 3, the state.
    const char* p = std::strrchr(text, ')');
    if (p == nullptr) return -1;
    long long fields[2] = {-1, -1};     // 14 utime, 15 stime
    int field = 2;
    for (p++; *p != '\0' && field < 15; p++) {
        if (*p != ' ') continue;
        field++;
        if (field == 14 || field == 15) fields[field - 14] = numberAfter(p, " ");
    }
    return fields[0] < 0 || fields[1] < 0 ? -1 : fields[0] + fields[1];
}

// The state letter of a process or thread from the text of its stat file
// ("R" running or ready to run, "S" asleep, ...); '\0' when unknown. The
// command name in parentheses may hold blanks: the state follows the last ')'.
char stateIn(const char* statText) {
    const char* p = std::strrchr(statText, ')');
    return p != nullptr && p[1] == ' ' ? p[2] : '\0';
}

// How often the thread has gone to sleep so far: the number on the line
// "voluntary_ctxt_switches:" of its status file, read a piece at a time
// (the file's lines of processor masks grow with the machine); -1 when
// unknown.
long long sleepsOf(int pid, const char* thread) {
    static const char KEY[] = "voluntary_ctxt_switches:";
    char path[PATH_ROOM];
    threadFilePath(path, pid, thread, "/status");
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    long long sleeps = -1;
    char text[512];
    size_t kept = 0;        // the start of a line not yet complete
    ssize_t n;
    while (sleeps < 0 && (n = ::read(fd, text + kept, sizeof text - 1 - kept)) > 0) {
        size_t used = kept + size_t(n);
        text[used] = '\0';
        const char* line = text;
        for (const char* end; sleeps < 0 && (end = std::strchr(line, '\n')) != nullptr; line = end + 1) {
            if (std::strncmp(line, KEY, sizeof KEY - 1) == 0) sleeps = numberAfter(line + sizeof KEY - 1, "\t");
        }
        // An unfinished line is kept for the next piece; one longer than
        // the buffer is no line of ours, and is let go.
        kept = used - size_t(line - text);
        if (kept == sizeof text - 1) kept = 0;
        std::memmove(text, line, kept);
    }
    ::close(fd);
    return sleeps;
}

// Adds to found each of the process's threads that is running or waiting
// for a processor, up to BackendLook::MOST_RUNNABLE. The threads are listed
// with getdents64 (opendir allocates).
void findRunnableThreads(int pid, BackendLook& found) {
    char path[PATH_ROOM];
    procPath(path, pid, "task");
    int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    alignas(8) char entries[4096];
    long n;
    while (found.runnableCount < BackendLook::MOST_RUNNABLE
           && (n = ::syscall(SYS_getdents64, folder, entries, sizeof entries)) > 0) {
        for (long at = 0; at < n && found.runnableCount < BackendLook::MOST_RUNNABLE;) {
            const dirent64* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;   // "." and ".."
            char stat[PATH_ROOM], text[1024];
            threadFilePath(stat, pid, entry->d_name, "/stat");
            if (!readStart(stat, text, sizeof text) || stateIn(text) != 'R') continue;
            RunnableThread& thread = found.runnable[found.runnableCount++];
            thread.id = int(numberAfter(entry->d_name, ""));
            thread.sleeps = sleepsOf(pid, entry->d_name);
        }
    }
    ::close(folder);
}

// True when text written to fd still waits for its reader: a pipe holding
// unread bytes, a socket or terminal with output not yet taken.
bool readerBehind(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    int waiting = 0;
    if (S_ISFIFO(st.st_mode)) return ::ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0;
    if (S_ISSOCK(st.st_mode) || S_ISCHR(st.st_mode)) return ::ioctl(fd, TIOCOUTQ, &waiting) == 0 && waiting > 0;
    return false;
}

// How long a clock tick of the processor times in /proc lasts.
long long tickMs() {
    long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    long long ms = ticksPerSecond > 0 ? 1000 / ticksPerSecond : 10;
    return ms > 0 ? ms : 1;
}

} // namespace

BackendLook lookAtBackend(int pid) {
    BackendLook found;
    found.ioBytes = ioCount(pid);
    found.cpuTicks = cpuTicks(pid);
    findRunnableThreads(pid, found);
    found.readerBehind = readerBehind(1) || readerBehind(2);
    return found;
}

BackendProgress::BackendProgress(int pid, long long nowMs) : BackendProgress(lookAtBackend(pid), nowMs, tickMs()) {
    this->pid = pid;
}

BackendProgress::BackendProgress(const BackendLook& first, long long nowMs, long long msEachTick)
    : pid(0), lastWorkMs(nowMs), ioAtLastLook(first.ioBytes), cpuAtLastWork(first.cpuTicks), msPerTick(msEachTick),
      stretchCount(0) {
    runnableForLong(first, nowMs);
}

void BackendProgress::look(long long nowMs) {
    if (pid > 0) take(lookAtBackend(pid), nowMs);
}

void BackendProgress::take(const BackendLook& found, long long nowMs) {
    bool staysRunnable = runnableForLong(found, nowMs);     // at every look, to follow each thread
    bool worked = staysRunnable || found.ioBytes != ioAtLastLook || found.readerBehind;
    if (found.cpuTicks >= 0 && cpuAtLastWork >= 0) {
        long long used = found.cpuTicks - cpuAtLastWork;
        long long share = (nowMs - lastWorkMs) * WORKING_CPU_PERCENT / 100 / msPerTick;
        worked = worked || (used >= MIN_WORKING_TICKS && used >= share);
    }
    ioAtLastLook = found.ioBytes;
    if (worked) {
        lastWorkMs = nowMs;
        cpuAtLastWork = found.cpuTicks;
    }
}

long long BackendProgress::idleMs(long long nowMs) const {
    return nowMs - lastWorkMs;
}

bool BackendProgress::runnableForLong(const BackendLook& found, long long nowMs) {
    Stretch now[BackendLook::MOST_RUNNABLE];
    int count = 0;
    bool lasting = false;
    for (int i = 0; i < found.runnableCount && count < BackendLook::MOST_RUNNABLE; i++) {
        const RunnableThread& thread = found.runnable[i];
        long long sinceMs = nowMs;
        for (int j = 0; j < stretchCount; j++) {
            const Stretch& before = stretches[j];
            // One that has slept since, or whose sleeps are unknown, starts anew.
            if (before.thread == thread.id && thread.sleeps >= 0 && before.sleeps == thread.sleeps) {
                sinceMs = before.sinceMs;
            }
        }
        now[count++] = {thread.id, thread.sleeps, sinceMs};
        lasting = lasting || nowMs - sinceMs >= LASTING_RUNNABLE_MS;
    }
    for (int i = 0; i < count; i++) stretches[i] = now[i];
    stretchCount = count;
    return lasting;
}
