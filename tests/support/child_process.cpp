/*
 * child_process.cpp: fork, placing the child's descriptors, exec, and the
 * test's side of the pipes.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace {

const int HIGHEST_DESCRIPTOR = 1024;

void applyEnvironment(const std::vector<std::string>& changes) {
    for (const std::string& change : changes) {
        if (change.empty()) continue;
        if (change[0] != '-') {
            putenv(strdup(change.c_str()));     // the child's environment keeps the text
            continue;
        }
        std::string name = change.substr(1);
        if (name.empty() || name.back() != '*') {
            unsetenv(name.c_str());
            continue;
        }
        name.pop_back();
        std::vector<std::string> matching;
        for (char** e = environ; *e != nullptr; ++e) {
            std::string entry = *e;
            if (entry.compare(0, name.size(), name) == 0) matching.push_back(entry.substr(0, entry.find('=')));
        }
        for (const std::string& each : matching) unsetenv(each.c_str());
    }
}

// In the child: an open descriptor for what the setup asks, or -1.
int openFor(const Descriptor& d, const int ends[2]) {
    switch (d.kind) {
    case Descriptor::TO_CHILD: return ends[0];
    case Descriptor::FROM_CHILD: return ends[1];
    case Descriptor::READ_FILE: return ::open(d.path.c_str(), O_RDONLY);
    case Descriptor::WRITE_FILE: return ::open(d.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    case Descriptor::CLOSED: return -1;
    }
    return -1;
}

void setNonBlockingAndPrivate(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    // A process the test starts later must not hold this end open.
    fcntl(fd, F_SETFD, FD_CLOEXEC);
}

}  // namespace

int statusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
    return -1;
}

ChildProcess::ChildProcess(const ChildSetup& setup, const std::vector<std::string>& argv,
                           const std::string& path) {
    if (argv.empty()) throw std::invalid_argument("ChildProcess: no program to run");
    start(setup, [&argv, &path] {
        std::vector<char*> words;
        for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
        words.push_back(nullptr);
        execv(path.empty() ? words[0] : path.c_str(), words.data());
        _exit(127);
    }, true);
}

ChildProcess::ChildProcess(const ChildSetup& setup, const std::function<int()>& body) {
    start(setup, [&body] { std::exit(body()); }, false);
}

ChildProcess::~ChildProcess() {
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    for (auto& entry : pipes) {
        if (entry.second.fd >= 0) ::close(entry.second.fd);
    }
}

void ChildProcess::start(const ChildSetup& setup, const std::function<void()>& work, bool exec) {
    // A write to a child that has gone must fail, not end the test.
    ::signal(SIGPIPE, SIG_IGN);
    std::map<int, std::array<int, 2>> ends;
    for (const auto& entry : setup.descriptors) {
        Descriptor::Kind kind = entry.second.kind;
        if (kind != Descriptor::TO_CHILD && kind != Descriptor::FROM_CHILD) continue;
        std::array<int, 2> pair{-1, -1};
        if (::pipe(pair.data()) != 0) throw std::runtime_error("ChildProcess: no pipe");
        ends[entry.first] = pair;
    }
    std::fflush(nullptr);
    pid = fork();
    if (pid < 0) throw std::runtime_error("ChildProcess: fork failed");
    if (pid == 0) {
        // The child starts as a program started by a shell would: the test's
        // own disposition of SIGPIPE is not its.
        ::signal(SIGPIPE, SIG_DFL);
        if (setup.inChild) setup.inChild();
        if (!setup.folder.empty() && ::chdir(setup.folder.c_str()) != 0) _exit(126);
        // The ends and files to place are first moved above every number
        // they go to, so that placing one never overwrites another still
        // to be placed (and no higher, for a test that limits descriptors).
        int outOfTheWay = setup.descriptors.empty() ? 0 : setup.descriptors.rbegin()->first + 1;
        std::map<int, int> moved;       // child descriptor -> its source, out of the way
        std::vector<int> opened;        // every descriptor made here or for here
        for (const auto& pair : ends) opened.insert(opened.end(), pair.second.begin(), pair.second.end());
        for (const auto& entry : setup.descriptors) {
            int none[2] = {-1, -1};
            auto pair = ends.find(entry.first);
            int source = openFor(entry.second, pair != ends.end() ? pair->second.data() : none);
            if (source < 0 && entry.second.kind != Descriptor::CLOSED) _exit(125);
            if (source >= 0) opened.push_back(source);
            moved[entry.first] = source < 0 ? -1 : fcntl(source, F_DUPFD, outOfTheWay);
            if (source >= 0 && moved[entry.first] < 0) _exit(124);
            if (moved[entry.first] >= 0) opened.push_back(moved[entry.first]);
        }
        for (const auto& entry : moved) {
            if (entry.second >= 0) {
                dup2(entry.second, entry.first);
            } else {
                ::close(entry.first);
            }
        }
        if (exec) {
            for (int fd = 3; fd < HIGHEST_DESCRIPTOR; ++fd) {
                if (setup.descriptors.count(fd) == 0) ::close(fd);
            }
        } else {
            // The forked test keeps its own descriptors, but nothing made for
            // this child beyond those it placed.
            for (int fd : opened) {
                if (setup.descriptors.count(fd) == 0) ::close(fd);
            }
        }
        applyEnvironment(setup.environment);
        work();
        _exit(127);
    }
    for (const auto& entry : ends) {
        bool toChild = setup.descriptors.at(entry.first).kind == Descriptor::TO_CHILD;
        ::close(toChild ? entry.second[0] : entry.second[1]);
        Pipe pipe;
        pipe.fd = toChild ? entry.second[1] : entry.second[0];
        pipe.toChild = toChild;
        setNonBlockingAndPrivate(pipe.fd);
        pipes[entry.first] = pipe;
    }
}

void ChildProcess::signal(int sig) const {
    if (pid > 0) kill(pid, sig);
}

void ChildProcess::send(int fd, const std::string& text) {
    pipes.at(fd).pending += text;
}

void ChildProcess::closeWhenSent(int fd) {
    Pipe& pipe = pipes.at(fd);
    pipe.closeWhenSent = true;
    if (pipe.drained()) writeSome(pipe);
}

bool ChildProcess::flush(int fd, double seconds) {
    Clock::time_point deadline = after(seconds);
    const Pipe& pipe = pipes.at(fd);
    while (!pipe.drained() && pipe.fd >= 0) {
        if (Clock::now() > deadline || !pump(deadline)) return false;
    }
    return pipe.drained();
}

const std::string& ChildProcess::received(int fd) const {
    return pipes.at(fd).received;
}

bool ChildProcess::isOpen(int fd) const {
    return pipes.at(fd).fd >= 0;
}

bool ChildProcess::drain(double seconds, const std::function<bool()>& until) {
    Clock::time_point deadline = after(seconds);
    while (true) {
        if (until && until()) return true;
        bool reading = std::any_of(pipes.begin(), pipes.end(), [](const auto& entry) {
            return !entry.second.toChild && entry.second.fd >= 0;
        });
        if (!reading) return !until;
        if (Clock::now() > deadline || !pump(deadline)) return false;
    }
}

int ChildProcess::wait(double seconds) {
    if (pid <= 0) return -1;
    Clock::time_point deadline = after(seconds);
    while (true) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            pid = -1;
            raw = status;
            return statusOf(status);
        }
        if (r < 0 && errno != EINTR) return -1;
        if (Clock::now() > deadline) return -1;
        usleep(5000);
    }
}

int ChildProcess::waitOrKill(double seconds) {
    int status = wait(seconds);
    if (status >= 0 || pid <= 0) return status;
    kill(pid, SIGKILL);
    waitpid(pid, &raw, 0);
    pid = -1;
    return statusOf(raw);
}

ChildProcess::Clock::time_point ChildProcess::after(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// One round of polling; false when nothing can move any more.
bool ChildProcess::pump(Clock::time_point deadline) {
    std::vector<pollfd> fds;
    std::vector<Pipe*> polled;
    for (auto& entry : pipes) {
        Pipe& pipe = entry.second;
        if (pipe.fd < 0) continue;
        if (pipe.toChild && pipe.drained() && !pipe.closeWhenSent) continue;
        fds.push_back({pipe.fd, static_cast<short>(pipe.toChild ? POLLOUT : POLLIN), 0});
        polled.push_back(&pipe);
    }
    if (fds.empty()) return false;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(1, left))) < 0) return errno == EINTR;
    for (size_t i = 0; i < fds.size(); ++i) {
        if (fds[i].revents == 0) continue;
        if (polled[i]->toChild) {
            writeSome(*polled[i]);
        } else {
            readSome(*polled[i]);
        }
    }
    return true;
}

void ChildProcess::writeSome(Pipe& pipe) {
    if (pipe.fd < 0) return;
    if (!pipe.drained()) {
        ssize_t n = ::write(pipe.fd, pipe.pending.data() + pipe.written, pipe.pending.size() - pipe.written);
        if (n > 0) pipe.written += static_cast<size_t>(n);
        if (n < 0 && errno != EAGAIN && errno != EINTR) pipe.written = pipe.pending.size();   // the child has gone
        // What is written goes only once it is most of the text: taking it
        // off the front after every write would copy hundreds of megabytes
        // as many times as the pipe takes a piece of them.
        if (pipe.drained() || pipe.written > pipe.pending.size() / 2) {
            pipe.pending.erase(0, pipe.written);
            pipe.written = 0;
        }
    }
    if (pipe.drained() && pipe.closeWhenSent) {
        ::close(pipe.fd);
        pipe.fd = -1;
    }
}

void ChildProcess::readSome(Pipe& pipe) {
    char buffer[65536];
    ssize_t n = ::read(pipe.fd, buffer, sizeof buffer);
    if (n > 0) {
        pipe.received.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        ::close(pipe.fd);
        pipe.fd = -1;
    }
}
