/*
 * simpio.h: asking the user for a line, an integer or a real number.
 *
 *     int n = getInteger("How many? ");    // asks again until the answer is one integer
 *     string name = getLine("Name? ");
 *
 * getInteger and getReal raise an ErrorException when input ends before a
 * valid answer arrives.
 */
#ifndef _simpio_h
#define _simpio_h

#include <string>

// Writes the prompt (no newline added) and returns the next line without
// its newline; "" at end of input.
std::string getLine(const std::string& prompt = "");

// Asks until the whole line is one int, blanks around it allowed.
int getInteger(const std::string& prompt = "");

// Asks until the whole line is one real number, blanks around it allowed.
double getReal(const std::string& prompt = "");

#endif // _simpio_h
