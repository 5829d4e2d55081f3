/*
 * A program whose console text ends in backslashes on both streams, for the
 * tests that it reaches the console byte for byte: cout's long line goes out
 * in pieces of 1024 characters, each ending in a backslash, and cerr sends
 * each character on its own, the backslash among them.
 */
#include <iostream>
#include <string>

int Main() {
    std::cout << std::string(5000, '\\') << std::endl;
    std::cout << "C:\\" << std::endl;
    std::cerr << "a\\b" << std::endl;
    return 0;
}
