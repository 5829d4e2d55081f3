/*
 * error.cpp: the ErrorException type and the error() function.
 */
#include "error.h"

#include <utility>

// The member message is declared before whatText, so it is already filled here; msg has been moved
// from.
ErrorException::ErrorException(std::string msg)
    : message(std::move(msg)), whatText("Error: " + message) {
}

ErrorException::~ErrorException() noexcept = default;

const char* ErrorException::what() const noexcept {
    return whatText.c_str();
}

std::string ErrorException::getMessage() const {
    return message;
}

void error(const std::string& msg) {
    // The exception holds its own copy, so msg may be a temporary.
    throw ErrorException(msg);
}
