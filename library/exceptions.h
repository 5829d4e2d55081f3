/*
 * exceptions.h: the crash reporter. When a program dies of an exception
 * that nothing catches, or of a fatal signal (SIGSEGV, SIGILL, SIGFPE,
 * SIGABRT), it prints a framed report on cerr that says what happened,
 * with a stack trace of the functions that were active, and ends the
 * program. Programs switch it on through the console:
 *
 *     setConsolePrintExceptions(true);
 *     Vector<int> v;
 *     v[3] = 1;        // the report names the ErrorException and where it came from
 */
#ifndef _exceptions_h
#define _exceptions_h

#include <csignal>      // siginfo_t
#include <ostream>
#include <string>

namespace exceptions {

// The program path used to symbolise stack traces; start-up passes the
// first command-line word.
void setProgramNameForStackTrace(char* programName);
std::string getProgramNameForStackTrace();

// Whether the crash reporter handles uncaught exceptions and fatal
// signals; off at start. Switching off gives uncaught exceptions back to
// the terminate handler that was in force before; the signal handlers
// stay.
void setTopLevelExceptionHandlerEnabled(bool enabled);
bool getTopLevelExceptionHandlerEnabled();

// Writes the stack-trace block of a crash report: the active functions,
// innermost first, down to main, each beside its source location.
void printStackTrace(std::ostream& out);
void printStackTrace();     // to cerr

// The signal report as a three-argument signal action; installed nowhere
// by the library. Ends the process by the signal (SIGABRT for the
// stack-overflow marker 0xDEADBEEF).
void corvaneCppLibPosixSignalHandler(int signum, siginfo_t* info, void* context);

} // namespace exceptions

#endif // _exceptions_h
