/*
 * backendlink.h: the two pipes to the back end once it runs: writing one
 * line, reading one line, the trace of both on the terminal, and the one
 * way the program ends when the back end has gone. Not for student code:
 * commands are written through CommandLine (private/commandline.h) and
 * replies read through private/replies.h.
 *
 * The link is closed until the launch opens it (never in the no-console
 * mode): writing then raises an ErrorException naming the command, or,
 * in a program whose own main keeps the library's start-up from ever
 * running, saying that it defines main instead of Main.
 */
#ifndef _backendlink_h
#define _backendlink_h

#include <string>

// ---- Opening (the launch, private/backendlaunch.h) ----

// Opens the trace log on the terminal, trace or not, and returns whether
// the trace is on: QVRTRACE begins with "t" or "T".
bool openTrace();

// The back end runs as process child, reading commands from toBackend and
// writing its lines to fromBackend.
void openLink(int child, int fromBackend, int toBackend);

// The back end has gone or never started: one line on the program's real
// standard error, and the program ends with status 1.
[[noreturn]] void linkFailed(const std::string& message);

// The same with the line "Back-end link: ", what, ": " and the system's
// text for err.
[[noreturn]] void linkFailed(const std::string& what, int err);

// ---- State ----

// Start-up has begun: from now on a link that is not open means the back
// end was turned off (NOCONSOLE), not that the library's start-up never
// runs because the program has a main of its own.
void noteStartUpBegun();

// True once the back end has been launched.
bool isLinkOpen();

// True while a command can still reach the back end: the link is open, has
// not failed, and the program has not asked the back end to end.
bool isLinkUsable();

// The program has decided to end: a back end that is gone from now on is
// no failure, and later writes are dropped silently.
void noteEndRequested();

// Ends the back end with SIGTERM, if it was launched and is not finished.
void terminateBackend();

// ---- The end of the program ----

// Every way the program ends comes here first, so that the shell has the
// back end's console text and pictures complete when it has the program's
// status: flushes cout, closes both pipes (the back end sees the end of its
// input) and waits for the back end to end. One that has not ended 5
// seconds later is sent SIGTERM, and SIGKILL 2 seconds after that, with
// one line on standard error. Runs once; later calls only answer.
// Returns the status the program should end with: status, or 1 in place
// of 0 when the back end could not write console text (it says why in one
// line on standard error). Usable from the crash report's handlers.
int finishBackend(int status);

// ---- Lines ----

// Writes one command line (the newline is added here). Raises an
// ErrorException when the link is not open. A failed write means the back
// end is gone: the program ends through linkFailed (silently with status 0
// after it asked the back end to end).
void putPipe(const std::string& line);

// Reads one line, without its newline; a carriage return is kept. The end
// of the back end's output, a read failure or a line longer than any reply
// ends the program through linkFailed.
std::string getPipe();

#endif // _backendlink_h
