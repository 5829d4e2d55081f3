/*
 * startup.h: the program's entry. The library's own main starts the back
 * end, routes cin, cout and cerr to the console window and then calls the
 * student's Main:
 *
 *     int Main() {
 *         cout << "hello" << endl;
 *         return 0;
 *     }
 *
 * With the environment variable NOCONSOLE set to a text beginning with "t"
 * no back end is started and the program uses the terminal.
 */
#ifndef _startup_h
#define _startup_h

// The student's program.
int Main();

// Ignores its arguments and returns Main()'s result.
int Main(int argc, char** argv);

// Records the command line and runs Main; an ErrorException escaping Main
// is written to cerr as "Error: " and its message, and gives 1.
int mainWrapper(int argc, char** argv);

// Start-up and the run of Main; returns Main's result.
int startupMain(int argc, char** argv);

// The command line as start-up received it.
int getArgumentCount();
char** getArguments();

// Globals of the start-up unit.
extern int _mainFlags;      // set to 3 by the process entry; nothing reads it
extern int argcMain;
extern char** argvMain;

// What the process entry does: saves the standard stream buffers, runs
// startupMain, flushes cout and cerr and gives the streams their buffers
// back. An exception leaving startupMain is not caught: the program ends
// through the terminate handler, where the crash reporter (when enabled)
// reports it with the stack as it was at the throw.
int tvkProcessEntry(int argc, char** argv);

#endif // _startup_h
