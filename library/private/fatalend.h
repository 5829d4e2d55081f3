/*
 * fatalend.h: the end of a program that dies of a fatal signal (SIGSEGV,
 * SIGILL, SIGFPE, SIGABRT) without a crash report: start-up's hook for a
 * program that has not switched the report on, and the crash report itself
 * when it cannot finish (a fault while it is written, a corrupt heap, its
 * time limit). Not for student code.
 */
#ifndef _fatalend_h
#define _fatalend_h

class ConsoleStreambuf;

// Installs the hook for the fatal signals, on a stack of its own (a stack
// overflow leaves none): what cout holds reaches the back end before the
// program ends, and a fatal signal in another thread meanwhile waits for
// that end. The crash report replaces the hook when it is switched on.
void keepOutputOnFatalSignals(ConsoleStreambuf* console);

// Async-signal-safe, and allocates nothing: what cout holds on the console
// goes to the back end, ahead of anything said about the signal.
void sendOutputOnFatalSignal();

// The same, then one line of error text on the console (at most
// ConsoleStreambuf::BUFFER_SIZE characters of it), for a crash report cut
// short. False when the console takes no lines: there is none, or the link
// is done with.
bool sendErrorLineOnFatalSignal(const char* line);

// signum takes its default action again, whatever handler is installed for
// it by then (one of the program's that passes the signal on would bring it
// back there without end), and the calling thread no longer blocks it.
// Async-signal-safe.
void restoreDefaultAction(int signum);

// The end itself, in the thread whose end it is (claimProgramEnd: any
// other thread waits in here for that end): what cout holds goes out, on a
// desktop the shell's name for the signal ("Segmentation fault",
// "Aborted") shows in the console window as error text, the back end is
// waited for while it delivers, and signum ends the program by its default
// action, whatever handler is installed for it by then. A fault on the way
// comes back here and ends the program at once by the first signal.
// Returns only when signum is no signal.
void endByFatalSignal(int signum);

#endif // _fatalend_h
