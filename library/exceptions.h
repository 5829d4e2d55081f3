/*
 * exceptions.h: switches for the crash reporter, which prints a report with
 * a stack trace on cerr when the program dies of an uncaught exception or a
 * fatal signal. Programs switch it on with setConsolePrintExceptions(true).
 */
#ifndef _exceptions_h
#define _exceptions_h

#include <string>

namespace exceptions {

// The program path used to symbolise stack traces; start-up passes the
// first command-line word.
void setProgramNameForStackTrace(char* programName);
std::string getProgramNameForStackTrace();

// Whether the crash reporter handles uncaught exceptions and fatal
// signals; off at start.
void setTopLevelExceptionHandlerEnabled(bool enabled);
bool getTopLevelExceptionHandlerEnabled();

} // namespace exceptions

#endif // _exceptions_h
