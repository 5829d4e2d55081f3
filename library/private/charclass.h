/*
 * charclass.h: the byte classes of the "C" locale, for the text functions of
 * the library. Not for student code.
 *
 * The program never changes its locale, so these never consult it. Unlike
 * <cctype> they take any char, including bytes 128-255 (negative on this
 * platform), which belong to no class and pass case mapping unchanged.
 */
#ifndef _charclass_h
#define _charclass_h

// Space, tab, line feed, vertical tab, form feed, carriage return.
inline bool isBlankChar(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool isDigitChar(char c) {
    return c >= '0' && c <= '9';
}

inline bool isLetterChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool isLetterOrDigitChar(char c) {
    return isLetterChar(c) || isDigitChar(c);
}

// 0x20 to 0x7E.
inline bool isPrintableChar(char c) {
    return c >= ' ' && c <= '~';
}

inline char toLowerChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline char toUpperChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The byte a backslash and the letter e stand for in a quoted string: \a \b
// \f \n \r \t \v give their control bytes; quotes, backslash and any other
// byte stand for themselves.
inline char simpleEscape(char e) {
    switch (e) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return e;
    }
}

// The written form of byte c inside a quoted string, put in out (room for
// 4): the letter escapes above, a doubled backslash, the byte itself when
// printable and not a double quote, and otherwise a backslash with three
// octal digits. Returns its length. Allocates nothing, so that a program
// dying of a signal can still quote its last console text.
inline int escapeByte(char c, char* out) {
    char letter = '\0';
    switch (c) {
    case '\a': letter = 'a'; break;
    case '\b': letter = 'b'; break;
    case '\t': letter = 't'; break;
    case '\n': letter = 'n'; break;
    case '\v': letter = 'v'; break;
    case '\f': letter = 'f'; break;
    case '\r': letter = 'r'; break;
    case '\\': letter = '\\'; break;
    default: break;
    }
    if (letter != '\0') {
        out[0] = '\\';
        out[1] = letter;
        return 2;
    }
    if (isPrintableChar(c) && c != '"') {
        out[0] = c;
        return 1;
    }
    unsigned char byte = static_cast<unsigned char>(c);
    out[0] = '\\';
    out[1] = static_cast<char>('0' + (byte >> 6));
    out[2] = static_cast<char>('0' + ((byte >> 3) & 7));
    out[3] = static_cast<char>('0' + (byte & 7));
    return 4;
}

#endif // _charclass_h
