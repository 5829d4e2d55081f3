/*
 * strlib.h: conversions between values and text, and common string operations.
 *
 * Conversions from text accept blanks around the value and nothing else; a
 * text that does not hold exactly one value raises an ErrorException:
 *
 *     int n = stringToInteger(" 42 ");          // 42
 *     string s = realToString(1234567.0);       // "1.23457E+06"
 *     Vector<string> parts = split("a,b", ","); // "a", "b"
 *
 * All functions work on bytes. Blanks, letters and digits are those of the
 * "C" locale; bytes 128-255 are neither and pass case conversion unchanged.
 * The quoting functions at the end write a text as a C-style literal with
 * backslash escapes and read such a literal (or a bare word) back.
 */
#ifndef _strlib_h
#define _strlib_h

#include <iosfwd>
#include <string>
#include <vector>

#include "vector.h"

// ---- Values to text (none fails) ----

std::string integerToString(int n);
std::string longToString(long n);

// Six significant digits, upper-case exponent and special values, as
// printf's "%G": 1234567.0 gives "1.23457E+06", NaN gives "NAN".
std::string realToString(double d);

std::string boolToString(bool b);
std::string boolToString(int n);    // "true" when n is not 0
std::string charToString(char c);

// ---- Text to values ----
// The whole text must hold one value, blanks before and after allowed;
// otherwise the stringTo functions raise an error and the stringIs
// functions answer false.

int stringToInteger(const std::string& str);
long stringToLong(const std::string& str);
double stringToReal(const std::string& str);
bool stringToBool(const std::string& str);     // "true" or "false"
char stringToChar(const std::string& str);     // exactly one non-blank byte

bool stringIsInteger(const std::string& str);
bool stringIsLong(const std::string& str);
bool stringIsReal(const std::string& str);
bool stringIsDouble(const std::string& str);
bool stringIsBool(const std::string& str);     // exactly "true" or "false", no blanks

// ---- Operations ----

std::string trim(std::string str);
std::string toUpperCase(std::string str);
std::string toLowerCase(std::string str);
bool equalsIgnoreCase(std::string s1, std::string s2);

bool startsWith(std::string str, std::string prefix);
bool startsWith(std::string str, char prefix);
bool endsWith(std::string str, std::string suffix);
bool endsWith(std::string str, char suffix);

// The first position at or after start where search occurs, or -1. A
// negative start finds nothing; an empty search is found at start when
// start is within the text.
int stringIndexOf(const std::string& str, const std::string& search, int start = 0);

// Replaces occurrences of old from left to right, resuming after each
// replacement, at most limit times (every one when limit is negative);
// returns the count. An empty old with a negative limit replaces nothing.
int stringReplaceInPlace(std::string& str, const std::string& old,
                         const std::string& replacement, int limit = -1);
std::string stringReplace(const std::string& str, const std::string& old,
                          const std::string& replacement, int limit = -1);

// The pieces between delimiters, at most limit splits (all when negative).
// Empty pieces before a delimiter are kept; an empty rest after the last one
// is not, so "a,b," gives "a", "b" and "" gives nothing. An empty delimiter
// with a negative limit splits nothing.
std::vector<std::string> stringSplit(const std::string& str, const std::string& delimiter,
                                     int limit = -1);
Vector<std::string> split(const std::string& str, const std::string& delimiter, int limit = -1);

// ---- Quoted strings ----

// Writes str with backslash escapes (\a \b \t \n \v \f \r, a doubled
// backslash, and three octal digits for '"' and every other non-printable
// byte), between double quotes when forceQuotes is true or the text needs
// them to be read back.
void writeQuotedString(std::ostream& os, const std::string& str, bool forceQuotes = true);

// Whether str must be quoted to be read back unchanged: it holds a blank or
// one of the bytes that end an unquoted value (, : ) } ] and line feed).
bool stringNeedsQuoting(const std::string& str);

// Reads the next value from is into str: a literal in double or single
// quotes with its escapes decoded, or else a bare word up to the next
// , : ) } ] or line feed (left in the stream) without its trailing blanks.
// Raises "Unterminated string" when the input ends inside quotes; an input
// of blanks only leaves str empty and the stream failed at its end.
void readQuotedString(std::istream& is, std::string& str);

#endif // _strlib_h
