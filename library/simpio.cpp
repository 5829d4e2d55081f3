/*
 * simpio.cpp: line, integer and real input on cin with a prompt on cout.
 */
#include "simpio.h"

#include <iostream>
#include <sstream>

#include "error.h"
#include "private/consolestreambuf.h"     // one reader at a time

namespace {

const char* const INTEGER_RETRY = "Illegal integer format. Try again.";
const char* const INTEGER_PROMPT = "Enter an integer: ";
const char* const REAL_RETRY = "Illegal numeric format. Try again.";
const char* const REAL_PROMPT = "Enter a number: ";

std::string endOfInputMessage(const char* function) {
    return std::string(function) + ": End of input while waiting for an answer";
}

// Asks until a line holds exactly one value of type T. Input that ends (or
// fails) stops the asking with an error instead of looping forever.
template <typename T>
T readValue(std::string prompt, const char* function, const char* retry,
            const char* defaultPrompt) {
    ConsoleReadTurn turn(function);
    while (true) {
        std::cout << prompt;
        std::string line;
        if (!std::getline(std::cin, line)) error(endOfInputMessage(function));
        std::istringstream stream(line);
        T value;
        bool read = static_cast<bool>(stream >> value);
        if (read && !stream.eof()) stream >> std::ws;    // blanks after the number
        if (read && stream.eof()) return value;
        std::cout << retry << std::endl;
        if (prompt.empty()) prompt = defaultPrompt;
    }
}

} // namespace

std::string getLine(const std::string& prompt) {
    ConsoleReadTurn turn("getLine");
    std::cout << prompt;
    std::string line;
    std::getline(std::cin, line);
    return line;
}

int getInteger(const std::string& prompt) {
    return readValue<int>(prompt, "getInteger", INTEGER_RETRY, INTEGER_PROMPT);
}

double getReal(const std::string& prompt) {
    return readValue<double>(prompt, "getReal", REAL_RETRY, REAL_PROMPT);
}
