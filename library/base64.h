/*
 * base64.h: Base64 with the standard alphabet and "=" padding.
 *
 *     string text = Base64::encode("foobar");   // "Zm9vYmFy"
 *     string back = Base64::decode(text);       // "foobar"
 *
 * Decoding reads the leading run of alphabet characters and stops silently
 * at the first other byte (the "=" padding, a line break, anything else); the
 * decoded text ends at its first NUL byte. Nothing fails.
 *
 * The buffer functions below are the layer underneath: the caller provides
 * an out buffer of at least the size the matching _len function returns.
 */
#ifndef _base64_h
#define _base64_h

#include <string>

class Base64 {
public:
    static std::string encode(const std::string& text);
    static std::string decode(const std::string& text);
};

// ((len + 2) / 3) * 4 + 1: the encoding and its terminating NUL. A negative
// len counts as 0; a len whose encoding would not fit an int raises an error.
int Base64encode_len(int len);

// Encodes len bytes of in into out, then a NUL; returns the characters
// written, the NUL included.
int Base64encode(char* out, const char* in, int len);

// ((n + 3) / 4) * 3 + 1, n being the number of alphabet characters at the
// start of in: room for the decoded bytes and a terminating NUL.
int Base64decode_len(const char* in);

// Decodes the alphabet characters at the start of in into out, then a NUL;
// returns the number of bytes decoded, the NUL not counted.
int Base64decode(char* out, const char* in);

#endif // _base64_h
