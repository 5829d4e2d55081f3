/*
 * backendlocale.h: the locale the back end runs in. Not for student code.
 *
 * Java turns file names into bytes by the character set of its locale,
 * fixed when it starts: under "C" it cannot name "café.png" at all, and it
 * reads nothing but UTF-8 names right. So the back end is given a UTF-8
 * character type (LC_CTYPE) whatever the program's own locale, which is
 * left as it is; every other category stays what it was for the program.
 */
#ifndef _backendlocale_h
#define _backendlocale_h

#include <string>
#include <vector>

// The environment (NAME=value entries) the back end gets in place of the
// one given: the same entries when they already choose a UTF-8 character
// type and a locale the system has in every category; otherwise LC_CTYPE
// names a UTF-8 locale, LC_ALL goes (its locale moves to LANG), and a
// setting the system does not have goes, as glibc would then use none of
// them. Unchanged when the system has no UTF-8 locale.
std::vector<std::string> withUtf8CharacterType(const std::vector<std::string>& environment);

#endif // _backendlocale_h
