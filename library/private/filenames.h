/*
 * filenames.h: the test every file operation makes before it hands a name
 * to the system. Not for student code.
 */
#ifndef _filenames_h
#define _filenames_h

#include <string>

// A name with a NUL byte would reach the system cut short and name another
// file, so such a name is never handed to it.
inline bool holdsNul(const std::string& name) {
    return name.find('\0') != std::string::npos;
}

#endif // _filenames_h
