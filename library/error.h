/*
 * error.h: the library's one way to report a misuse or a failure.
 *
 * Every library function that cannot do what it was asked calls error(),
 * which throws an ErrorException holding a message such as
 * "stringToInteger: Illegal integer format (12x)".
 *
 *     try { int n = stringToInteger(text); }
 *     catch (ErrorException& ex) { cout << ex.getMessage() << endl; }
 */
#ifndef _error_h
#define _error_h

#include <exception>
#include <string>

class ErrorException : public std::exception {
public:
    explicit ErrorException(std::string msg);
    ErrorException(const ErrorException& other) = default;
    virtual ~ErrorException() noexcept;

    // "Error: " followed by the message; valid as long as this object lives.
    virtual const char* what() const noexcept override;

    // The message exactly as given, without any prefix.
    virtual std::string getMessage() const;

private:
    std::string message;
    std::string whatText;   // built once so what() never allocates or throws
};

// Throws an ErrorException carrying msg; prints nothing.
[[noreturn]] void error(const std::string& msg);

#endif // _error_h
