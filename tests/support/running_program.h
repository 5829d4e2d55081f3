/*
 * running_program.h: a program built with the library, run by a test in its
 * own folder (where it finds tvk.jar), with its output in files and a
 * console input that the test holds open until it types or closes it.
 *
 *     RunningProgram program(TVK_CONSOLE_PROGRAM, {"TVK_CONSOLE=terminal"}, dir);
 *     program.type("Ada\n");
 *     EXPECT_TRUE(program.waitForOutput("Hi Ada", 30));
 */
#ifndef _running_program_h
#define _running_program_h

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/backend_driver.h"

namespace backend_driver {

// The parent and the state letter of a process ("R", "S", "Z", ...) from
// /proc; {-1, ""} once it is gone.
struct ProcessState {
    pid_t parent = -1;
    std::string state;
};

inline ProcessState processState(pid_t pid) {
    // Read with the system's calls: a process that ends meanwhile makes the
    // read fail ("No such process"), which a C++ file stream throws for.
    std::string text;
    int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char block[1024];
        ssize_t n;
        while ((n = read(fd, block, sizeof block)) > 0) text.append(block, size_t(n));
        close(fd);
    }
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    auto close = text.rfind(')');
    ProcessState s;
    if (close == std::string::npos) return s;
    std::istringstream rest(text.substr(close + 1));
    rest >> s.state >> s.parent;
    return s;
}

// True when the process has ended (gone, or a zombie its parent has not
// collected yet) within the time.
inline bool processEnds(pid_t pid, double seconds) {
    for (int i = 0; i <= seconds * 20; ++i) {
        std::string state = processState(pid).state;
        if (state.empty() || state == "Z") return true;
        usleep(50000);
    }
    return false;
}

class RunningProgram {
public:
    // env: NAME=value settings added, or "-NAME" for one taken away; args: its arguments.
    RunningProgram(const std::string& path, const std::vector<std::string>& env, const TempFolder& dir,
                   const std::vector<std::string>& args = {})
        : out(dir.file("out.txt")), err(dir.file("err.txt")) {
        int in[2];
        if (pipe(in)) std::abort();
        pid = fork();
        if (pid == 0) {
            dup2(in[0], 0);
            dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            for (int fd = 3; fd < 1024; ++fd) close(fd);
            for (auto& e : env) {
                if (e[0] == '-') {
                    unsetenv(e.c_str() + 1);
                } else {
                    putenv(strdup(e.c_str()));
                }
            }
            std::string folder = path.substr(0, path.rfind('/'));
            if (chdir(folder.c_str()) != 0) _exit(126);
            std::string name = "./" + path.substr(path.rfind('/') + 1);
            std::vector<char*> argv = {const_cast<char*>(name.c_str())};
            for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(name.c_str(), argv.data());
            _exit(127);
        }
        close(in[0]);
        input = in[1];
        // A program the test stops must not find its input still held by a command the test runs.
        fcntl(input, F_SETFD, FD_CLOEXEC);
    }

    ~RunningProgram() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        closeInput();
    }

    // The exit status, or -1 when the program has not ended within the time.
    int wait(double seconds) {
        for (int i = 0; i < seconds * 20; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(50000);
        }
        return -1;
    }

    // Waits until the program's standard output holds the text.
    bool waitForOutput(const std::string& text, double seconds) {
        for (int i = 0; i < seconds * 20; ++i) {
            if (output().find(text) != std::string::npos) return true;
            usleep(50000);
        }
        return false;
    }

    std::string output() const { return readFile(out); }
    std::string errors() const { return readFile(err); }

    // What the user types on the program's standard input.
    void type(const std::string& text) {
        if (input >= 0 && write(input, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            ADD_FAILURE() << "could not type " << text;
        }
    }

    // The end of the program's standard input.
    void closeInput() {
        if (input >= 0) close(input);
        input = -1;
    }

    void signal(int sig) { kill(pid, sig); }

    // The program's back end, once it has started one (within the time); -1 when none shows.
    pid_t backend(double seconds) const {
        for (int i = 0; i <= seconds * 20; ++i) {
            if (pid_t child = childOf(pid); child > 0) return child;
            usleep(50000);
        }
        return -1;
    }

private:
    static pid_t childOf(pid_t parent) {
        pid_t found = -1;
        if (DIR* proc = opendir("/proc")) {
            while (dirent* entry = readdir(proc)) {
                pid_t candidate = static_cast<pid_t>(std::atoi(entry->d_name));
                if (candidate > 0 && processState(candidate).parent == parent) found = candidate;
            }
            closedir(proc);
        }
        return found;
    }

    std::string out, err;
    pid_t pid = -1;
    int input = -1;
};

}  // namespace backend_driver

#endif // _running_program_h
