/*
 * platformstate.h: the platform unit's shared state as start-up, the console
 * and the timer unit reach it. Not for student code.
 */
#ifndef _platformstate_h
#define _platformstate_h

#include <streambuf>
#include <string>

class ConsoleStreambuf;
class GObject;
class GTimerData;

// The stream buffers cin, cout and cerr had when the program began.
extern std::streambuf* savein;
extern std::streambuf* saveout;
extern std::streambuf* saveerr;

// Program name, as start-up derives it from the first command-line word.
void setProgramName(const std::string& name);
std::string getProgramName();

// The options table: filled from the options file by start-up.
void putOption(const std::string& key, const std::string& value);
std::string getOptionTableValue(const std::string& key);   // "" when absent

// Launches the back end and opens the link. A failure ends the program with
// one line on standard error and a non-zero status.
void initPipe();

// The one console stream buffer, or null (before start-up, no-console mode).
void setConsoleBuffer(ConsoleStreambuf* buffer);

// The console lines of the protocol.
std::string getLineConsole();
void putConsole(const std::string& text, bool isStderr);
void endLineConsole();

// True when the timer table still maps data's id to data: the record is
// alive and may be handed to a new GTimer.
bool isLiveTimer(const GTimerData* data);

// True when the source table still maps gobj's id to gobj.
bool isLiveSource(const GObject* gobj);

// Retires a timer whose last handle goes: removes its table entry and tells
// the back end when the link is usable. Never throws.
void retireTimer(GTimerData* data);

#endif // _platformstate_h
