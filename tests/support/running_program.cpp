/*
 * running_program.cpp: a program of the library's run in its own folder.
 */
#include "support/running_program.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

#include "support/child_process.h"

namespace backend_driver {

namespace {

const int INPUT = 0;

// Entries of /proc that are not process numbers turn into 0 through atoi and are skipped. With
// several children the last one listed wins; -1 means none was found or /proc did not open.
pid_t anyChildOf(pid_t parent) {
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

// Both outputs go to files, so output() and errors() can read them while the program still runs.
ChildSetup programSetup(const std::string& path, const std::vector<std::string>& env, const std::string& out,
                        const std::string& err) {
    ChildSetup setup;
    setup.descriptors = {{INPUT, Descriptor::toChild()}, {1, Descriptor::writeFile(out)},
                         {2, Descriptor::writeFile(err)}};
    setup.folder = path.substr(0, path.rfind('/'));
    setup.environment = env;
    return setup;
}

// The first word is relative to the folder programSetup sets: for "/b/demo/hello" the folder is
// "/b/demo" and the word "./hello".
std::vector<std::string> programWords(const std::string& path, const std::vector<std::string>& args) {
    std::vector<std::string> words = {"./" + path.substr(path.rfind('/') + 1)};
    words.insert(words.end(), args.begin(), args.end());
    return words;
}

}  // namespace

ProcessState processState(pid_t pid) {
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
    auto nameEnd = text.rfind(')');
    ProcessState s;
    // An empty text, from a process already gone, has no parenthesis either and gives the defaults
    // {-1, ""}.
    if (nameEnd == std::string::npos) return s;
    // For "42 (a b) S 7 ..." the rest is " S 7 ...", which gives state "S" and parent 7.
    std::istringstream rest(text.substr(nameEnd + 1));
    rest >> s.state >> s.parent;
    return s;
}

bool processEnds(pid_t pid, double seconds) {
    // Looks every 50 ms, 20 times a second; with <= there is one look even when seconds is 0.
    for (int i = 0; i <= seconds * 20; ++i) {
        std::string state = processState(pid).state;
        if (state.empty() || state == "Z") return true;
        usleep(50000);
    }
    return false;
}

// The members out and err are declared before child, so their paths are set by the time
// programSetup takes them.
RunningProgram::RunningProgram(const std::string& path, const std::vector<std::string>& env, const TempFolder& dir,
                               const std::vector<std::string>& args)
    : out(dir.file("out.txt")), err(dir.file("err.txt")),
      child(std::make_unique<ChildProcess>(programSetup(path, env, out, err), programWords(path, args))) {
}

// Defined here because the header only declares ChildProcess, and unique_ptr needs the complete
// type to delete it.
RunningProgram::~RunningProgram() = default;

int RunningProgram::wait(double seconds) {
    return child->wait(seconds);
}

// Each look reads the whole file again, so text printed before the call counts too.
bool RunningProgram::waitForOutput(const std::string& text, double seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (output().find(text) != std::string::npos) return true;
        usleep(50000);
    }
    return false;
}

std::string RunningProgram::output() const {
    return readWholeFile(out);
}

std::string RunningProgram::errors() const {
    return readWholeFile(err);
}

void RunningProgram::type(const std::string& text) {
    // Typing after closeInput does nothing.
    if (!child->isOpen(INPUT)) return;
    child->send(INPUT, text);
    // The failure is recorded without ending the test.
    if (!child->flush(INPUT, 30)) ADD_FAILURE() << "could not type " << text;
}

void RunningProgram::closeInput() {
    if (child->isOpen(INPUT)) child->closeWhenSent(INPUT);
}

void RunningProgram::signal(int sig) {
    child->signal(sig);
}

pid_t childOf(pid_t parent, double seconds) {
    for (int i = 0; i <= seconds * 20; ++i) {
        if (pid_t found = anyChildOf(parent); found > 0) return found;
        usleep(50000);
    }
    return -1;
}

// Any direct child of the program counts as its back end.
pid_t RunningProgram::backend(double seconds) const {
    return childOf(child->id(), seconds);
}

}  // namespace backend_driver
