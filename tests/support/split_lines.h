/*
 * split_lines.h: the lines of a text that a test read back (a program's
 * output, a pipe's bytes).
 *
 *     splitLines("a\n\nb")    // {"a", "", "b"}
 */
#ifndef _split_lines_h
#define _split_lines_h

#include <string>
#include <vector>

// Split at each line feed, which is dropped; a last piece without one is a
// line too, an empty last piece is none.
std::vector<std::string> splitLines(const std::string& text);

#endif // _split_lines_h
