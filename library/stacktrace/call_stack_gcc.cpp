/*
 * call_stack_gcc.cpp: stack capture with the compiler runtime's unwinder,
 * names through the dynamic loader and the C++ demangler, and source
 * locations through binutils' addr2line, run once per capture.
 *
 * addr2line stands in for the symbolising tool the crash report was
 * designed around, which prints one line per address with the location
 * inside its last parentheses. This unit runs addr2line and brings each of
 * its lines into that shape, so the report reads it the same way.
 */
#include "stacktrace/call_stack.h"

#include <cerrno>
#include <csignal>      // SIGKILL for a command given up on
#include <cstdlib>
#include <sstream>

#include <cxxabi.h>     // abi::__cxa_demangle
#include <dlfcn.h>      // dladdr
#include <fcntl.h>      // O_CLOEXEC
#include <link.h>       // ElfW, PT_PHDR
#include <spawn.h>      // posix_spawn: the command in a process group of its own
#include <sys/auxv.h>   // getauxval: where the program was loaded, without the loader's lock
#include <sys/wait.h>
#include <unistd.h>
#include <unwind.h>     // _Unwind_Backtrace

#include "exceptions.h"
#include "strlib.h"

namespace stacktrace {

namespace {

const int MAX_FRAMES = 20;
const size_t READ_BUFFER_BYTES = 65536;
const char* const UNKNOWN_LOCATION = "?? ??:0";

void* fakeCallStackPointer = nullptr;

// The process group of the command execAndCapture runs, numbered after
// the shell that leads it; 0 while none runs.
volatile sig_atomic_t runningCommandGroup = 0;

// ---- The symbolising tool ----

// One shell word that the shell takes literally, whatever the text holds:
// single quotes around it, each inner single quote closed, escaped and
// reopened.
std::string shellWord(const std::string& text) {
    std::string word = "'";
    for (char ch : text) {
        if (ch == '\'') {
            word += "'\\''";
        } else {
            word += ch;
        }
    }
    return word + "'";
}

// How far the running program lies from the addresses in its file: zero for
// a program linked at a fixed address, the load address for a
// position-independent one. addr2line reads the file, so it needs the
// latter subtracted.
uintptr_t programLoadBias() {
    auto headers = reinterpret_cast<const ElfW(Phdr)*>(getauxval(AT_PHDR));
    unsigned long count = getauxval(AT_PHNUM);
    if (headers == nullptr) return 0;
    for (unsigned long i = 0; i < count; i++) {
        if (headers[i].p_type == PT_PHDR) {
            return reinterpret_cast<uintptr_t>(headers) - headers[i].p_vaddr;
        }
    }
    return 0;
}

// The addresses as addr2line reads them, in the program file's own terms.
std::vector<uintptr_t> fileAddresses(void** addresses, int addressCount) {
    uintptr_t bias = programLoadBias();
    std::vector<uintptr_t> result;
    for (int i = 0; i < addressCount; i++) {
        result.push_back(reinterpret_cast<uintptr_t>(addresses[i]) - bias);
    }
    return result;
}

// An address as "0x" and lower-case hexadecimal digits.
std::string hexWord(uintptr_t address) {
    std::ostringstream word;
    word << "0x" << std::hex << address;
    return word.str();
}

bool isLineNumber(const std::string& text) {
    if (text.empty()) return false;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return false;
    }
    return true;
}

// Whether an addr2line line is a location, "file:line" (the line "?" when
// unknown), perhaps with " (discriminator N)" after it; and its parts.
bool parseLocation(std::string line, std::string& file, std::string& number) {
    size_t discriminator = line.find(" (discriminator ");
    if (discriminator != std::string::npos) line.erase(discriminator);
    size_t colon = line.rfind(':');
    if (colon == std::string::npos) return false;
    file = line.substr(0, colon);
    number = line.substr(colon + 1);
    return number == "?" || isLineNumber(number);
}

// addr2line's lines in the shape the report reads: the location of the
// i-th address "file.cpp:42" becomes "0x... (file.cpp:42)", and a location
// without a file or a line number ("??:0", "??:?", "crtstuff.c:?") the
// unknown form. Text that is no location (the tool's own error messages)
// stays as it is and belongs to no address.
std::string normaliseToolOutput(const std::string& output, const std::vector<uintptr_t>& addresses) {
    std::string result;
    size_t nextAddress = 0;
    for (const std::string& line : stringSplit(output, "\n")) {
        std::string file, number;
        if (!parseLocation(line, file, number)) {
            result += line + "\n";
            continue;
        }
        bool known = file != "??" && !file.empty() && number != "?"
                     && number.find_first_not_of('0') != std::string::npos;
        std::string address = nextAddress < addresses.size() ? hexWord(addresses[nextAddress]) : "?";
        nextAddress++;
        result += known ? address + " (" + file + ":" + number + ")\n" : std::string(UNKNOWN_LOCATION) + "\n";
    }
    return result;
}

// ---- Capture ----

struct FrameList {
    void* frames[MAX_FRAMES];
    int count = 0;
};

// Each frame by the instruction it was at: a return address lies just past
// its call, which may be the last instruction of the function (a call that
// never returns: a throw, abort, error), so it stands for the call one byte
// back. A frame that a signal interrupted holds the very instruction, which
// may be the first of its function; the unwinder tells such frames apart.
_Unwind_Reason_Code collectFrame(_Unwind_Context* context, void* list) {
    FrameList& frames = *static_cast<FrameList*>(list);
    if (frames.count == MAX_FRAMES) return _URC_END_OF_STACK;
    int interrupted = 0;
    uintptr_t address = _Unwind_GetIPInfo(context, &interrupted);
    if (address == 0) return _URC_END_OF_STACK;
    frames.frames[frames.count++] = reinterpret_cast<void*>(interrupted ? address : address - 1);
    return _URC_NO_REASON;
}

// The demangled name when the demangler accepts the symbol, else the
// symbol itself.
std::string functionName(const char* symbol) {
    int status = -1;
    char* demangled = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled != nullptr) ? demangled : symbol;
    std::free(demangled);
    return name;
}

} // namespace

call_stack::call_stack(unsigned long) {
    FrameList list;
    _Unwind_Backtrace(collectFrame, &list);     // frame 0: this constructor
    void** frames = list.frames;
    int count = list.count;
    std::vector<std::string> pieces;
    if (count > 0) {
        std::string output;
        addr2line_all(frames, count, output);
        pieces = stringSplit(output, "\n");
    }
    // Pieces belong to frame numbers: a frame that yields no entry still
    // uses up its piece.
    for (int i = 0; i < count; i++) {
        Dl_info info;
        if (dladdr(frames[i], &info) == 0) continue;
        if (info.dli_fname == nullptr || info.dli_fname[0] == '\0') continue;
        if (info.dli_sname == nullptr || info.dli_sname[0] == '\0') continue;
        entry e;
        e.file = info.dli_fname;
        e.function = functionName(info.dli_sname);
        if (size_t(i) < pieces.size()) e.lineStr = addr2line_clean(pieces[size_t(i)]);
        entries.push_back(e);
    }
}

call_stack::~call_stack() = default;

int execAndCapture(std::string command, std::string& output) {
    command += " 2>&1";
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    char* const argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), &command[0], nullptr};
    pid_t shell = 0;
    int failed = posix_spawn(&shell, "/bin/sh", &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeEnds[1]);
    if (failed != 0) {
        ::close(pipeEnds[0]);
        return -1;
    }
    runningCommandGroup = shell;
    output.clear();
    // On the heap: a crash report may run on a small alternate signal stack.
    std::vector<char> buffer(READ_BUFFER_BYTES);
    while (true) {
        ssize_t n = ::read(pipeEnds[0], buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output.append(buffer.data(), size_t(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    pid_t r;
    do {
        r = waitpid(shell, &status, 0);
    } while (r < 0 && errno == EINTR);
    runningCommandGroup = 0;
    return r == shell ? status : -1;
}

void stopRunningCommand() {
    pid_t group = runningCommandGroup;
    if (group > 0) kill(-group, SIGKILL);
}

int addr2line_all(void** addresses, int addressCount, std::string& output) {
    if (addressCount <= 0) {
        output.clear();
        return 0;
    }
    // -s: file names without their folders. No -i: one line per address,
    // an inlined call named by its innermost location. The tool reads no
    // addresses from standard input, which may be the console.
    std::vector<uintptr_t> inFile = fileAddresses(addresses, addressCount);
    std::string command = "addr2line -s -e " + shellWord(exceptions::getProgramNameForStackTrace());
    for (uintptr_t address : inFile) command += " " + hexWord(address);
    int status = execAndCapture(command + " </dev/null", output);
    output = normaliseToolOutput(output, inFile);
    return status;
}

int addr2line_all(std::vector<void*> addresses, std::string& output) {
    return addr2line_all(addresses.data(), int(addresses.size()), output);
}

int addr2line(void* address, std::string& output) {
    return addr2line_all(&address, 1, output);
}

std::string addr2line_clean(std::string outputLine) {
    size_t open = outputLine.rfind(" (");
    if (open != std::string::npos) outputLine = outputLine.substr(open + 2);
    size_t close = outputLine.rfind(')');
    if (close != std::string::npos) outputLine = outputLine.substr(0, close);
    return trim(outputLine);
}

void* getFakeCallStackPointer() {
    return fakeCallStackPointer;
}

void setFakeCallStackPointer(void* pointer) {
    fakeCallStackPointer = pointer;
}

} // namespace stacktrace
