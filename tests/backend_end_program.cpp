/*
 * A program for the tests of a program's end: prints "line 1" to "line N"
 * (N its first argument), each ended by a newline alone, so the last ones
 * are still in cout's buffer when it ends, and then ends in the way its
 * second argument names:
 *   return   Main returns 0
 *   error    an ErrorException escapes Main
 *   throw    a standard exception escapes Main
 *   abort    abort is called
 *   segv     a write to a page the program may not touch (a real fault,
 *            which the sanitizers' own checks do not stop first)
 *   close    closeConsoleAndExit is called while another thread waits
 *            for a console line (the back end is then ended by a signal)
 * A third argument "reports" switches the crash report on first; "errors"
 * has each line written to cerr too, after it is written to cout.
 */
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "console.h"
#include "error.h"
#include "platform.h"
#include "simpio.h"
#include "startup.h"
#include "thread.h"

namespace {

void writeToProtectedPage() {
    void* page = mmap(nullptr, size_t(sysconf(_SC_PAGESIZE)), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}

void readALine() {
    getLine("Name? ");
}

[[noreturn]] void closeWhileReading() {
    fork(readALine);
    while (!getPlatform()->isBlockedForConsoleIO()) usleep(10000);
    closeConsoleAndExit();
}

}  // namespace

int Main() {
    char** argv = getArguments();
    int lines = getArgumentCount() > 1 ? std::atoi(argv[1]) : 0;
    std::string how = getArgumentCount() > 2 ? argv[2] : "return";
    std::string extra = getArgumentCount() > 3 ? argv[3] : "";
    if (extra == "reports") setConsolePrintExceptions(true);
    for (int i = 1; i <= lines; ++i) {
        std::cout << "line " << i << "\n";
        if (extra == "errors") std::cerr << "line " << i << "\n";
    }
    if (how == "error") error("the program failed after its last line");
    if (how == "throw") throw std::runtime_error("the program failed after its last line");
    if (how == "abort") std::abort();
    if (how == "segv") writeToProtectedPage();
    if (how == "close") closeWhileReading();
    return 0;
}
