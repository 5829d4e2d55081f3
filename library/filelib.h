/*
 * filelib.h: files and folders for student programs: taking path names
 * apart, opening files (by prompting, on a search path or by name), reading
 * whole files, matching wildcard patterns, and testing, listing, creating,
 * renaming and removing files and folders.
 *
 *     ifstream in;
 *     string name = promptUserForFile(in, "Data file: ");
 *     cout << getTail(name) << " has extension " << getExtension(name) << endl;
 *
 * Path names are plain bytes. The path-name functions treat both "/" and
 * "\" as separators and never touch the file system.
 */
#ifndef _filelib_h
#define _filelib_h

#include <string>

// ---- Path names (pure text, never fail) ----

// The name without its extension: "a/b.txt" gives "a/b", ".bashrc" gives "".
std::string getRoot(std::string filename);

// The extension of the last component, its dot included, or "".
std::string getExtension(std::string filename);

// The folder part, without the last separator: "/usr" gives "/", "x" gives "".
std::string getHead(std::string filename);

// The last component: "a/b/c" gives "c", "dir/" gives "".
std::string getTail(std::string filename);

// The name with ext added when it has no extension; an ext beginning with
// "*" replaces any extension ("foo.cpp" with "*.txt" gives "foo.txt").
// ext is appended as given, so pass it with its dot.
std::string defaultExtension(std::string filename, std::string ext);

#endif // _filelib_h
