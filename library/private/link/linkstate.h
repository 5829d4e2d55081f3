/*
 * linkstate.h: the plain part of the platform unit's shared state, as the
 * launch, the link and start-up reach it. Not for student code. The state
 * that names the program's objects is in private/platformstate.h.
 *
 * These objects are built before main in the platform unit's fixed order
 * and destroyed in reverse at exit (platform.cpp).
 */
#ifndef _linkstate_h
#define _linkstate_h

#include <streambuf>
#include <string>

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

// False once process exit has begun to destroy the shared state: clean-up
// that runs later (the Platform object, static objects of user code) must
// leave it alone.
bool isSharedStateAlive();

#endif // _linkstate_h
