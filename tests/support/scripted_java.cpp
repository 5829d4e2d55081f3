/*
 * scripted_java.cpp: a stand-in for the Java back end, installed by the
 * tests as an executable named "java" first on the search path.
 *
 * It works in the folder named by TVK_SCRIPT_DIR:
 *   script     read at start: one step per line (see below)
 *   argv       written at start: its arguments, one per line
 *   env        written at start: "fds=" TVK_CONSOLE_FDS, "fd3=" and "fd4="
 *              open/closed, "cwd=" its working folder, "fd3to=" what 3 is,
 *              "delivery=" TVK_DELIVERY_FD and "fd5=" open/closed,
 *              "reply=" TVK_REPLY_FD and "fd6=" open/closed,
 *              "notices=" TVK_NOTICE_FD and "fd7=" open/closed,
 *              "display=" TVK_DISPLAY_UNUSABLE
 *   received   every byte read from standard input, as it arrives
 *   signal     "TERM" when it was ended by SIGTERM (on which it says first,
 *              as the back end does, that all is delivered)
 *   done       written last, when it ends for any reason
 *
 * Steps, run in order:
 *   await          wait until one more line has been received
 *   await N        wait until N lines in all have been received
 *   awaitline TEXT wait for a line beginning with TEXT, looking only at
 *                  lines after the one the last awaitline matched
 *   send TEXT      write TEXT and a newline on the reply descriptor
 *                  (TVK_REPLY_FD, else standard output); "${N}" in TEXT becomes the first
 *                  double-quoted argument of received line N (1-based),
 *                  "${N.K}" its K-th one; N may be "matched", the line the
 *                  last awaitline matched
 *   sendraw TEXT   write TEXT without a newline
 *   console TEXT   write TEXT and a newline to descriptor 4 (the program's
 *                  own standard output)
 *   stdout TEXT    write TEXT and a newline on its standard output, as the
 *                  JVM writes its log there
 *   die [CODE]     end at once with status CODE (0 by default)
 *   eof            wait until the end of input (the program has closed its
 *                  command pipe); the steps after it run after that
 *   sleep MS       wait MS milliseconds
 *   work MS        keep busy for MS milliseconds, as a back end that starts
 *                  or draws on a crowded machine: a few bytes written to
 *                  the file "work" every 100 milliseconds
 *   starved MS     keep busy for MS milliseconds starved of processor time:
 *                  pinned to its processor, niced, with four busy processes
 *                  there; no reading or writing meanwhile
 *   deliver CODE   write the byte CODE on the descriptor TVK_DELIVERY_FD
 *                  names (all output delivered when 0) and close it
 *   notice TEXT    write the bytes of TEXT on the descriptor TVK_NOTICE_FD
 *                  names, as the back end tells a program that reads no
 *                  line of a notice that ends it ("L", "C")
 *   ignoreterm     ignore SIGTERM from now on
 *   loseonterm     SIGTERM ends it without saying that all is delivered
 *   stop           stop itself (SIGSTOP), as someone may stop a back end
 *   kill           end at once by SIGKILL, as a back end someone killed
 *   picture PATH   name the temporary picture file PATH on the delivery
 *                  descriptor ('T', PATH, a NUL), as the back end does once
 *                  the program waits for it, and make that file
 *   nopicture      say there that no file named is left (an empty name)
 * After the last step it keeps receiving until end of input, then says on
 * the delivery descriptor that all is delivered (0), as the back end does at
 * its end, unless a step has said it already, and ends.
 */
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>          // the processor a starved stand-in keeps to
#include <sys/prctl.h>
#include <sys/resource.h>   // its nice value
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string folder;
int receivedFd = -1;
std::vector<std::string> lines;
std::string partial;
size_t matchCursor = 0;     // lines before it are done with for awaitline

void writeFile(const std::string& name, const std::string& text) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out << text;
}

// Async-signal-safe: open and write only.
void markDone() {
    std::string path = folder + "/done";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        ssize_t ignored = ::write(fd, "done\n", 5);
        (void) ignored;
        ::close(fd);
    }
}

std::string signalPath;
std::string donePath;
int deliveryFd = -1;                        // TVK_DELIVERY_FD, -1 without it
int replyFd = 1;                            // TVK_REPLY_FD, standard output without it
int noticeFd = -1;                          // TVK_NOTICE_FD, -1 without it
volatile sig_atomic_t deliverySaid = 0;
volatile sig_atomic_t deliversOnTerm = 1;   // SIGTERM ends it as the back end: all delivered

// Says on the delivery descriptor, once, that the program's output is
// delivered with the status code, and closes it. Async-signal-safe.
void sayDelivered(unsigned char code) {
    if (deliveryFd < 0 || deliverySaid) return;
    deliverySaid = 1;
    ssize_t ignored = ::write(deliveryFd, &code, 1);
    (void) ignored;
    ::close(deliveryFd);
}

// As the back end does on SIGTERM: it finishes, says all is delivered and
// ends (unless the script has it lose its text).
extern "C" void onTerm(int) {
    if (deliversOnTerm) sayDelivered(0);
    int fd = ::open(signalPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        ssize_t ignored = ::write(fd, "TERM\n", 5);
        (void) ignored;
        ::close(fd);
    }
    fd = ::open(donePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        ssize_t ignored = ::write(fd, "done\n", 5);
        (void) ignored;
        ::close(fd);
    }
    _exit(0);
}

void writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= size_t(n);
    }
}

// Reads more input; false at end of input.
bool receiveMore() {
    char buffer[65536];
    ssize_t n;
    do {
        n = ::read(0, buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    writeAll(receivedFd, std::string(buffer, size_t(n)));
    for (ssize_t i = 0; i < n; i++) {
        if (buffer[i] == '\n') {
            lines.push_back(partial);
            partial.clear();
        } else {
            partial += buffer[i];
        }
    }
    return true;
}

std::string quotedArgument(const std::string& line, size_t k) {
    size_t pos = 0;
    for (size_t i = 1; ; i++) {
        size_t open = line.find('"', pos);
        if (open == std::string::npos) return "";
        size_t close = line.find('"', open + 1);
        if (close == std::string::npos) return "";
        if (i == k) return line.substr(open + 1, close - open - 1);
        pos = close + 1;
    }
}

std::string substitute(const std::string& text) {
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t start = text.find("${", pos);
        if (start == std::string::npos) break;
        size_t end = text.find('}', start);
        if (end == std::string::npos) break;
        out += text.substr(pos, start - pos);
        std::string ref = text.substr(start + 2, end - start - 2);
        size_t dot = ref.find('.');
        size_t lineNo = ref.compare(0, 7, "matched") == 0 ? matchCursor : std::strtoul(ref.c_str(), nullptr, 10);
        size_t k = dot == std::string::npos ? 1 : std::strtoul(ref.c_str() + dot + 1, nullptr, 10);
        if (lineNo >= 1 && lineNo <= lines.size()) out += quotedArgument(lines[lineNo - 1], k);
        pos = end + 1;
    }
    return out + text.substr(pos);
}

// What a /proc/self/fd entry names ("" when it names nothing).
std::string linkTarget(const char* path) {
    char target[4096];
    ssize_t n = ::readlink(path, target, sizeof target - 1);
    return n > 0 ? std::string(target, n) : "";
}

bool isOpen(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0;
}

void sleepMs(long ms) {
    timespec pause = {ms / 1000, (ms % 1000) * 1000000};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

// Keeps busy for ms milliseconds while starved of processor time, as a back
// end at work on a crowded machine: pinned to one processor with busy
// processes of higher priority (lower nice) there, it is ready to run all
// the time and gets very little. It reads and writes nothing meanwhile.
void workStarved(long ms) {
    const int hogs = 4;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    pid_t hog[hogs];
    for (int& each : hog) {
        each = fork();
        if (each == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);   // never outlives the stand-in
            for (int fd = 0; fd < 1024; fd++) ::close(fd);
            while (true) {
            }
        }
    }
    if (setpriority(PRIO_PROCESS, 0, 19) != 0) writeFile("starved", "not niced\n");
    timespec start, now;
    clock_gettime(CLOCK_MONOTONIC, &start);
    do {
        clock_gettime(CLOCK_MONOTONIC, &now);
    } while ((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000 < ms);
    for (pid_t each : hog) {
        kill(each, SIGKILL);
        waitpid(each, nullptr, 0);
    }
}

// Names a temporary picture file on the delivery descriptor, as the back
// end does at its end ("" when none is left).
void tellPictureName(const std::string& path) {
    if (deliveryFd < 0 || deliverySaid) return;
    std::string record = "T" + path + std::string(1, '\0');
    ssize_t ignored = ::write(deliveryFd, record.data(), record.size());
    (void) ignored;
}

// Names a temporary picture file, then makes it (empty).
void startPicture(const std::string& path) {
    tellPictureName(path);
    std::ofstream made(path, std::ios::binary);
}

// The end a back end comes to when its input ends: all delivered.
int endNormally() {
    sayDelivered(0);
    markDone();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const char* dir = std::getenv("TVK_SCRIPT_DIR");
    if (dir == nullptr) return 2;
    folder = dir;
    signalPath = folder + "/signal";
    donePath = folder + "/done";
    if (const char* fd = std::getenv("TVK_DELIVERY_FD")) deliveryFd = std::atoi(fd);
    if (const char* fd = std::getenv("TVK_REPLY_FD")) replyFd = std::atoi(fd);
    if (const char* fd = std::getenv("TVK_NOTICE_FD")) noticeFd = std::atoi(fd);
    std::signal(SIGTERM, onTerm);
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);     // outlives the end of a program run on its own terminal

    std::string args;
    for (int i = 0; i < argc; i++) args += std::string(argv[i]) + "\n";
    writeFile("argv", args);
    const char* fds = std::getenv("TVK_CONSOLE_FDS");
    const char* delivery = std::getenv("TVK_DELIVERY_FD");
    const char* reply = std::getenv("TVK_REPLY_FD");
    const char* notices = std::getenv("TVK_NOTICE_FD");
    const char* unusable = std::getenv("TVK_DISPLAY_UNUSABLE");
    char cwd[4096] = "";
    if (getcwd(cwd, sizeof cwd) == nullptr) cwd[0] = '\0';
    writeFile("env", std::string("fds=") + (fds ? fds : "(unset)") + "\n"
              + "fd3=" + (isOpen(3) ? "open" : "closed") + "\n"
              + "fd4=" + (isOpen(4) ? "open" : "closed") + "\n"
              + "cwd=" + cwd + "\n"
              + "fd3to=" + linkTarget("/proc/self/fd/3") + "\n"
              + "delivery=" + (delivery ? delivery : "(unset)") + "\n"
              + "fd5=" + (isOpen(5) ? "open" : "closed") + "\n"
              + "reply=" + (reply ? reply : "(unset)") + "\n"
              + "fd6=" + (isOpen(6) ? "open" : "closed") + "\n"
              + "notices=" + (notices ? notices : "(unset)") + "\n"
              + "fd7=" + (isOpen(7) ? "open" : "closed") + "\n"
              + "display=" + (unusable ? unusable : "(unset)") + "\n");
    receivedFd = ::open((folder + "/received").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::ifstream script(folder + "/script", std::ios::binary);
    std::string step;
    while (std::getline(script, step)) {
        std::string word = step.substr(0, step.find(' '));
        std::string rest = step.size() > word.size() ? step.substr(word.size() + 1) : "";
        if (word == "await") {
            size_t want = rest.empty() ? lines.size() + 1 : std::strtoul(rest.c_str(), nullptr, 10);
            while (lines.size() < want) {
                if (!receiveMore()) return endNormally();
            }
        } else if (word == "awaitline") {
            while (true) {
                while (matchCursor < lines.size() && lines[matchCursor].compare(0, rest.size(), rest) != 0) {
                    matchCursor++;
                }
                if (matchCursor < lines.size()) break;
                if (!receiveMore()) return endNormally();
            }
            matchCursor++;
        } else if (word == "send") {
            writeAll(replyFd, substitute(rest) + "\n");
        } else if (word == "sendraw") {
            writeAll(replyFd, substitute(rest));
        } else if (word == "stdout") {
            writeAll(1, rest + "\n");
        } else if (word == "console") {
            writeAll(4, rest + "\n");
        } else if (word == "eof") {
            while (receiveMore()) {
            }
        } else if (word == "ignoreterm") {
            std::signal(SIGTERM, SIG_IGN);
        } else if (word == "loseonterm") {
            deliversOnTerm = 0;
        } else if (word == "stop") {
            raise(SIGSTOP);
        } else if (word == "kill") {
            raise(SIGKILL);
        } else if (word == "picture") {
            startPicture(rest);
        } else if (word == "nopicture") {
            tellPictureName("");
        } else if (word == "sleep") {
            sleepMs(std::strtol(rest.c_str(), nullptr, 10));
        } else if (word == "starved") {
            workStarved(std::strtol(rest.c_str(), nullptr, 10));
        } else if (word == "work") {
            int work = ::open((folder + "/work").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            for (long left = std::strtol(rest.c_str(), nullptr, 10); left > 0; left -= 100) {
                writeAll(work, "work\n");
                sleepMs(left < 100 ? left : 100);
            }
            ::close(work);
        } else if (word == "deliver") {
            sayDelivered((unsigned char) std::atoi(rest.c_str()));
        } else if (word == "notice") {
            if (noticeFd >= 0) writeAll(noticeFd, rest);
        } else if (word == "die") {
            markDone();
            _exit(std::atoi(rest.c_str()));
        }
    }
    while (receiveMore()) {
    }
    return endNormally();
}
