/*
 * backendlink.h: the two pipes to the back end once it runs: writing one
 * line, reading one line, the trace of both on the terminal, and the one
 * way the program ends when the back end has gone. Not for student code:
 * commands are written through CommandLine (private/link/commandline.h) and
 * replies read through private/link/replies.h.
 *
 * The link is closed until the launch opens it (never in the no-console
 * mode): writing then raises an ErrorException naming the command; before
 * Main has started (a global variable), saying that graphics objects are
 * made only once it has; or, in a program whose own main keeps the
 * library's start-up from ever running, saying that it defines main
 * instead of Main.
 */
#ifndef _backendlink_h
#define _backendlink_h

#include <cstddef>
#include <string>

// ---- Opening (the launch, private/link/backendlaunch.h) ----

// Returns whether QVRTRACE asks for the trace (it begins with "t" or "T"),
// and then opens the program's terminal, /dev/tty, for it. Nothing else
// opens that name, and nothing makes or empties a file there: with no
// terminal (or a plain file of that name) the trace is off, said in one
// line on standard error.
bool openTrace();

// The back end runs as process child, reading commands from toBackend,
// writing its lines to fromBackend, and saying on delivery (the read end of
// its descriptor 5) when the program's output is delivered.
//
// The link is this process's alone. A child made by the system's fork
// closes its copies of the descriptors at once and leaves the back end
// alone: its lines go nowhere, a reply it waits for ends it with one line,
// and its end (exit, a return from Main, a signal) waits for nothing, says
// nothing and keeps its own status. Every descriptor of the link is closed
// on exec.
void openLink(int child, int fromBackend, int toBackend, int delivery);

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

// Before Main has started (in the constructor of a global variable), raises
// the ErrorException that says graphics objects can be made only once it
// has, in the name of operation ("GWindow::constructor"). Any other time it
// does nothing: a command then fails as every other does.
void requireMainStarted(const std::string& operation);

// True once the back end has been launched.
bool isLinkOpen();

// True while a command can still reach the back end: the link is open, has
// not failed, and the program has not asked the back end to end.
bool isLinkUsable();

// True while a line written now still reaches the back end: the link is
// open, this process's own (not a forked child's), has not failed, and is
// not being closed at the program's end.
bool isLinkTakingLines();

// The program has decided to end: a back end that is gone from now on is
// no failure, and later writes are dropped silently.
void noteEndRequested();

// Ends the back end with SIGTERM (and SIGCONT, in case someone stopped it),
// if it was launched and is not finished.
void terminateBackend();

// For what runs processes the program's own process group does not hold
// (the crash report's command for its stack trace, in a group of its own):
// SIGTERM, SIGINT or SIGHUP that ends the program calls stop first, as
// the end below describes, also in a program without the link. stop is
// async-signal-safe; it replaces the one given before.
void stopOnTerminationSignals(void (*stop)());

// ---- The end of the program ----
//
// Every way the program ends comes here first, so that the shell has the
// program's console text and pictures complete when it has its status: what
// cout holds is sent, both pipes are closed (the back end sees the end of
// its input), and the program waits for its back end as long as that
// delivers, as cat would for a slow reader.
//
// The wait ends when the back end has ended, or has said that all of the
// program's output is delivered. It says so outside the line protocol, on
// a descriptor of its own (5, named by TVK_DELIVERY_FD), with one byte: 0
// when every piece of console text was written or shown and every picture
// written, 74 when some could not be (it has said why on standard error;
// an exit status of 74 says the same). On a desktop it may live on after
// the byte, alone, for a console window the user has not read yet; it has
// let go of the program's streams by then.
//
// Only that byte says that the output arrived. A back end that ends without
// it, killed or never started, has lost whatever it still held: when the
// program had sent it anything, the program says so in one line on standard
// error, with the back end's exit status or signal, and the status is a
// failure. Before that byte, once the program waits, the back end names on
// the same descriptor each temporary picture file just before it makes it;
// the one it named last, the only one it can have left unfinished, is
// removed, and no other file. When no name was told, the line names the
// picture folder instead.
//
// A back end is never stopped while it works (private/link/backendprogress.h:
// one of its threads stays running or waiting for a processor, it reads or
// writes, uses the processor beyond a JVM's housekeeping, or waits for a
// reader of the program's standard output or error). Only one that has shown no sign of work for 5 seconds is sent
// SIGTERM (and SIGCONT, in case someone stopped it), and SIGKILL once it
// shows none for 2 seconds more; the program says so in one line, which
// says too that console text or pictures may be lost when the program had
// sent it anything, and the status is then a failure.
//
// A program ended by SIGTERM, SIGINT or SIGHUP sends its back end SIGCONT,
// and nothing else, so that a stopped back end too sees the end of its
// input and finishes, and calls what stopOnTerminationSignals gave; the
// signal then ends the program as it would have, also when a handler of
// the program's own passed it on to the library's.
//
// Runs once, in the first thread that asks; a later call in that thread
// only answers. Any other thread that asks, then or later (two ends at
// once: a notice heard by two threads, exit or a return from Main while the
// last window closes), never returns: it waits for the first one to end the
// process, and so does an exit called meanwhile. Returns the status the
// program should end with: status, or 1 in place of 0 when output was lost.
// Usable from the crash report's handlers.
int finishBackend(int status);

// The calling thread asks to end the program without finishing the back
// end yet (a fatal signal, an uncaught exception, the crash report of
// either, which finish it once the report is out): returns when the end is
// this thread's (it asked first, or asked before), and never returns in
// any other thread, which waits for that end as above. So the first fatal
// end decides the program's status, and a fault of another thread meanwhile
// neither cuts it short nor starts an end of its own. Async-signal-safe.
void claimProgramEnd();

// The same for a program that dies of a signal, with async-signal-safe calls
// only; what cout held has been sent already (ConsoleStreambuf::sendPendingOnSignal).
void finishBackendOnSignal();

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

// Writes whole command lines, newlines included, for a program that dies
// of a signal: async-signal-safe and untraced. A line the program was
// writing when the signal came is ended first, so the lines keep in step.
void putPipeOnSignal(const char* lines, size_t length);

#endif // _backendlink_h
