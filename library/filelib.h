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

#include <fstream>
#include <istream>
#include <string>
#include <vector>

#include "vector.h"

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

// ---- Opening and search paths ----

// Name-taking functions that open, create a folder path, remove, rename or
// change folder pass the name through expandPathname first; the file-kind
// tests, createDirectory, listDirectory and readEntireFile by name take it
// exactly as passed.

// A leading "~" or "~user" becomes that home folder and every backslash
// becomes "/". Raises "expandPathname: No such user" for an unknown user.
std::string expandPathname(std::string filename);

// Opens the stream on the expanded name (reading, or writing with the file
// created or emptied). False, with the stream failed, when it cannot be
// opened, also when the stream is already open. Prints nothing.
bool openFile(std::ifstream& stream, std::string filename);
bool openFile(std::ofstream& stream, std::string filename);

// Tries folder + "/" + filename for each folder of the search path in order
// (separated by ";" when the path holds one, else by ":"; empty pieces are
// skipped) and returns the first name that opened, unexpanded, or "".
std::string openOnPath(std::ifstream& stream, std::string path, std::string filename);
std::string openOnPath(std::ofstream& stream, std::string path, std::string filename);

// The first name on the search path that opens for reading, or ""; no file
// stays open.
std::string findOnPath(std::string path, std::string filename);

// ---- Patterns ----

// True when the whole name matches the whole pattern: "*" any run, "?" any
// one character, "[set]" and "[^set]" one character in or out of the set
// (members are characters or ranges "a-z"). Case-sensitive, no escapes.
// Raises "matchFilenamePattern: missing ]" when matching reaches an unclosed
// "[" with a character left to match.
bool matchFilenamePattern(std::string filename, std::string pattern);

// ---- Files and folders ----

bool fileExists(std::string filename);       // anything by that name; links followed
bool isFile(std::string filename);           // a regular file
bool isSymbolicLink(std::string filename);   // the name itself is a link
bool isDirectory(std::string filename);      // a folder (or a link to one)

// Raise "setCurrentDirectory: " or "getCurrentDirectory: " and the system's
// error text.
void setCurrentDirectory(std::string path);
std::string getCurrentDirectory();

std::string getDirectoryPathSeparator();     // "/"
std::string getSearchPathSeparator();        // ":"

// Creates one folder; an existing folder is no error. Raises
// "createDirectory: " and the system's error text.
void createDirectory(std::string path);

// Creates the folder and every missing folder above it; stops at the first
// failure, keeping the folders made before it.
void createDirectoryPath(std::string path);

// Remove a file or empty folder, rename a file; nothing is reported.
void deleteFile(std::string filename);
void renameFile(std::string oldname, std::string newname);

// Replaces list with the folder's entries but "." and "..", sorted byte-wise;
// "" means the current folder. Raises "listDirectory: Can't open " and the
// path, leaving list as it was.
void listDirectory(std::string path, std::vector<std::string>& list);
void listDirectory(std::string path, Vector<std::string>& list);

// ---- Prompting and whole-file reading ----

// Asks on the console until a typed name opens; returns the name as typed.
// After a refused answer an empty prompt becomes "Input file: " or
// "Output file: ". Raises "promptUserForFile: end of input" when the
// console has no more lines to read.
std::string promptUserForFile(std::ifstream& stream, std::string prompt = "");
std::string promptUserForFile(std::ofstream& stream, std::string prompt = "");

// Show the back end's file chooser and return the path chosen there (what
// a cancelled dialog gives is the back end's reply). The path to start in
// is expanded; "" means the current folder.
std::string openFileDialog();
std::string openFileDialog(std::string title);
std::string openFileDialog(std::string title, std::string path, std::string filter);
std::string saveFileDialog();
std::string saveFileDialog(std::string title);
std::string saveFileDialog(std::string title, std::string path, std::string filter);

// Replaces lines with the lines left in the stream, line feeds dropped (a
// carriage return before one stays). Leaves the stream at its end, failed.
void readEntireFile(std::istream& stream, std::vector<std::string>& lines);
void readEntireFile(std::istream& stream, Vector<std::string>& lines);

// Every byte of the file as stored. False, with out untouched, when the file
// cannot be opened or read (a folder, for instance).
bool readEntireFile(std::string filename, std::string& out);

// The same, raising "readEntireFile: file not found or cannot be opened: "
// and the name on failure.
std::string readEntireFile(std::string filename);

#endif // _filelib_h
