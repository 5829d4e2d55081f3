/*
 * scripted_backend.cpp: the scenarios' folders, their child process and
 * what the test reads back from them.
 */
#include "support/scripted_backend.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sched.h>       // unshare: a /dev of the program's own
#include <sys/mount.h>
#include <sys/prctl.h>   // the test adopts the back end when the program ends
#include <sys/resource.h>   // a limit on the program's open files
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "startup.h"
#include "support/child_process.h"

#ifndef TVK_SCRIPTED_JAVA
#error "TVK_SCRIPTED_JAVA (the scripted back end's path) is set where the test support library is built"
#endif

namespace scripted {

namespace {

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Waits until every process adopted from the scenario (of the program's
// own process group, which is numbered after it) has ended.
void waitForDescendants(pid_t group) {
    for (int waited = 0; waited < 60000; waited += 5) {
        int status = 0;
        pid_t r = waitpid(-group, &status, WNOHANG);
        if (r < 0 && errno != EINTR) return;        // no children left
        if (r == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string drainTerminal(int master) {
    int flags = fcntl(master, F_GETFL);
    fcntl(master, F_SETFL, flags | O_NONBLOCK);
    std::string text;
    char buffer[4096];
    while (true) {
        ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, size_t(n));
    }
    std::string clean;
    for (char ch : text) {
        if (ch != '\r') clean += ch;
    }
    return clean;
}

bool writeSmallFile(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool whole = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    return ::close(fd) == 0 && whole;
}

bool placeTerminalStandIn(const TerminalStandIn& tty) {
    switch (tty.kind) {
    case TerminalStandIn::PLAIN_FILE:
        return writeSmallFile("/dev/tty", tty.text);
    case TerminalStandIn::FIFO:
        return mkfifo("/dev/tty", 0666) == 0;
    default:
        return true;
    }
}

// In a child about to run the program: a user namespace in which it is
// root (so that it may mount), a mount namespace, and a fresh /dev in it
// holding the system's /dev/null and, at /dev/tty, what tty says. Nothing
// here reaches the system's own /dev. False when the system refuses any
// step.
bool enterDevicesWithoutTerminal(const TerminalStandIn& tty) {
    uid_t uid = getuid();
    gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    if (!writeSmallFile("/proc/self/setgroups", "deny") ||
        !writeSmallFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !writeSmallFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
        return false;
    }
    int systemDevices = ::open("/dev", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (systemDevices < 0) return false;
    const std::string systemNull = "/proc/self/fd/" + std::to_string(systemDevices) + "/null";
    bool entered = mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   mount("tmpfs", "/dev", "tmpfs", 0, "mode=755") == 0 && writeSmallFile("/dev/null", "") &&
                   mount(systemNull.c_str(), "/dev/null", nullptr, MS_BIND, nullptr) == 0 &&
                   placeTerminalStandIn(tty);
    ::close(systemDevices);
    return entered;
}

}  // namespace

bool privateDevicesPossible() {
    pid_t child = fork();
    if (child == 0) _exit(enterDevicesWithoutTerminal(TerminalStandIn::nothing()) ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void report(const std::string& text) {
    std::string line = text + "\n";
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(1, p, left);
        if (n <= 0) return;
        p += n;
        left -= size_t(n);
    }
}

void waitForBackendExit() {
    int status = 0;
    while (waitpid(-1, &status, 0) < 0 && errno == EINTR) {
    }
}

// ---- Scenario ----

Scenario::Scenario() : dir(folderHolder.path) {
    ::mkdir((dir + "/bin").c_str(), 0755);
    ::mkdir((dir + "/home").c_str(), 0755);
    if (::symlink(TVK_SCRIPTED_JAVA, (dir + "/bin/java").c_str()) != 0) {
        throw std::runtime_error("cannot install the scripted back end");
    }
    programWord = dir + "/scenario";
    // The program finds its back end in its current folder.
    writeWholeFile(dir + "/tvk.jar", "");
}

Scenario::~Scenario() = default;

Scenario& Scenario::script(const std::vector<std::string>& steps) {
    std::string text;
    for (const std::string& step : steps) text += step + "\n";
    writeWholeFile(dir + "/script", text);
    return *this;
}

Scenario& Scenario::env(const std::string& name, const std::string& value) {
    setVars[name] = value;
    return *this;
}

Scenario& Scenario::unsetEnv(const std::string& name) {
    unsetVars.push_back(name);
    return *this;
}

Scenario& Scenario::input(const std::string& text) {
    stdinText = text;
    return *this;
}

Scenario& Scenario::closedInput() {
    inputClosed = true;
    return *this;
}

Scenario& Scenario::optionsFile(const std::string& text) {
    writeWholeFile(dir + "/home/.tvk", text);
    return *this;
}

Scenario& Scenario::programPath(const std::string& word) {
    programWord = word;
    return *this;
}

Scenario& Scenario::extraArguments(const std::vector<std::string>& words) {
    extraWords = words;
    return *this;
}

Scenario& Scenario::withoutBackend() {
    ::unlink((dir + "/bin/java").c_str());
    noSystemPath = true;
    return *this;
}

Scenario& Scenario::javaRelease(const std::string& version) {
    std::string java = dir + "/bin/java";
    ::unlink(java.c_str());
    writeWholeFile(java, readWholeFile(TVK_SCRIPTED_JAVA));
    if (::chmod(java.c_str(), 0755) != 0) throw std::runtime_error("cannot make the scripted back end runnable");
    writeWholeFile(dir + "/release", "IMPLEMENTOR=\"scenario\"\nJAVA_VERSION=\"" + version + "\"\n");
    return *this;
}

Scenario& Scenario::withoutJar() {
    ::unlink((dir + "/tvk.jar").c_str());
    return *this;
}

Scenario& Scenario::onTerminal() {
    terminal = true;
    return *this;
}

Scenario& Scenario::openFilesLimit(int limit) {
    filesLimit = limit;
    return *this;
}

Scenario& Scenario::inheritedDescriptor(int fd) {
    inheritedDescriptors.push_back(fd);
    return *this;
}

Scenario& Scenario::devicesWithoutTerminal(const TerminalStandIn& tty) {
    privateDevices = true;
    privateTty = tty;
    return *this;
}

Scenario& Scenario::keepFolder() {
    folderHolder.keep();
    return *this;
}

Outcome Scenario::run(std::function<int()> body) {
    start(body);
    return collect();
}

void Scenario::start(std::function<int()> body) {
    if (!fileExists(dir + "/script")) script({});
    std::string slaveName;
    if (terminal) {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
            throw std::runtime_error("no pseudo-terminal");
        }
        slaveName = ptsname(master);
    }
    writeWholeFile(dir + "/stdin", stdinText);

    ChildSetup setup;
    setup.folder = dir;
    int terminalMaster = master;
    bool devices = privateDevices;
    TerminalStandIn tty = privateTty;
    setup.inChild = [terminalMaster, slaveName, devices, tty] {
        if (terminalMaster >= 0) {
            ::close(terminalMaster);
            setsid();
            int slave = ::open(slaveName.c_str(), O_RDWR);   // becomes the controlling terminal
            if (slave < 0) _exit(91);
        } else {
            setpgid(0, 0);      // a group of its own, that its back end joins
        }
        if (devices && !enterDevicesWithoutTerminal(tty)) _exit(94);
    };
    setup.descriptors = {
        {0, inputClosed ? Descriptor::closed() : Descriptor::readFile(dir + "/stdin")},
        {1, Descriptor::writeFile(dir + "/stdout")},
        {2, Descriptor::writeFile(dir + "/stderr")},
    };
    for (int fd : inheritedDescriptors) setup.descriptors[fd] = Descriptor::readFile("/dev/null");
    std::string path = dir + "/bin";
    const char* oldPath = std::getenv("PATH");
    if (oldPath != nullptr && !noSystemPath) path += std::string(":") + oldPath;
    setup.environment = {"PATH=" + path, "HOME=" + dir + "/home", "TVK_SCRIPT_DIR=" + dir,
                         "-NOCONSOLE", "-QVRTRACE", "-CPPFONT"};
    for (const std::string& name : unsetVars) setup.environment.push_back("-" + name);
    for (const auto& entry : setVars) setup.environment.push_back(entry.first + "=" + entry.second);

    // Orphaned descendants (the back end outliving the program) become
    // this process's children, so their end can be waited for.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    started = std::chrono::steady_clock::now();
    child = std::make_unique<ChildProcess>(setup, [this, body] { return runEntry(body); });
    group = child->id();
}

// In the child: the program's entry, with the scenario's command line.
int Scenario::runEntry(const std::function<int()>& body) {
    std::vector<std::string> words = {programWord};
    words.insert(words.end(), extraWords.begin(), extraWords.end());
    static std::vector<std::string> keptWords;   // argv must outlive the run
    keptWords = words;
    static std::vector<char*> argv;
    for (std::string& w : keptWords) argv.push_back(&w[0]);
    argv.push_back(nullptr);

    if (filesLimit >= 0) {
        struct rlimit limit;
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = rlim_t(filesLimit);
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(92);
    }
    if (!programFile.empty()) {
        execv(programFile.c_str(), argv.data());
        _exit(93);
    }

    currentBody() = body;
    // As from a real main, an exception leaving the entry is uncaught
    // (terminate), never caught by the test framework in this child.
    auto entry = [&]() noexcept { return tvkProcessEntry(int(keptWords.size()), argv.data()); };
    return entry();
}

Outcome Scenario::collect() {
    Outcome out;
    out.folder = dir;
    // A scenario that does not end within a minute is killed: a hang shows
    // as status 128 + SIGKILL instead of stopping the whole test run.
    out.status = child->waitOrKill(60);
    out.secondsToStatus = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out.stdoutAtStatus = readWholeFile(dir + "/stdout");
    out.stderrAtStatus = readWholeFile(dir + "/stderr");
    waitForDescendants(group);
    out.backendStarted = fileExists(dir + "/argv");
    if (master >= 0) {
        out.terminalText = drainTerminal(master);
        ::close(master);
        master = -1;
    }
    out.stdoutText = readWholeFile(dir + "/stdout");
    out.stderrText = readWholeFile(dir + "/stderr");
    out.receivedBytes = readWholeFile(dir + "/received");
    out.received = splitLines(out.receivedBytes);
    out.arguments = splitLines(readWholeFile(dir + "/argv"));
    out.backendEnv = readWholeFile(dir + "/env");
    out.backendTerminated = fileExists(dir + "/signal");
    return out;
}

Outcome Scenario::runProgram(const std::string& executable) {
    programFile = executable;
    return run([] { return 0; });
}

}  // namespace scripted
