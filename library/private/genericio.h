/*
 * genericio.h: the library's generic value reader and writer, which turn a
 * value into the text form used in commands and files and read it back. Not
 * for student code.
 *
 * Only strings travel this way: they are written as quoted literals and read
 * back quoted or bare, exactly as writeQuotedString and readQuotedString do.
 */
#ifndef _genericio_h
#define _genericio_h

#include <iosfwd>
#include <string>

#include "strlib.h"

inline void writeGenericValue(std::ostream& os, const std::string& value, bool forceQuotes) {
    writeQuotedString(os, value, forceQuotes);
}

inline void readGenericValue(std::istream& is, std::string& value) {
    readQuotedString(is, value);
}

#endif // _genericio_h
