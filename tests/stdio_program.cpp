/*
 * A program that uses C's standard streams beside cin, cout and cerr, for
 * the tests that the console keeps them in the program's order. Its first
 * argument says what it does:
 *   write N HOW   N rounds of a line to each of cout, printf, puts, cerr
 *                 and fprintf(stderr, ...) in turn, then "last words"
 *                 with printf and no newline, so that it is still pending
 *                 when the program ends in the way HOW names: return
 *                 (Main returns 0), exit (exit(0)) or abort
 *   read          reads with scanf, cin, getchar, getline and fgets in
 *                 turn and prints what each got on one line
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "startup.h"

namespace {

void writeInTurn(int rounds) {
    for (int i = 1; i <= rounds; ++i) {
        std::cout << "cout " << i << std::endl;
        std::printf("printf %d\n", i);
        std::fflush(stdout);
        std::puts(("puts " + std::to_string(i)).c_str());
        std::cerr << "cerr " << i << std::endl;
        std::fprintf(stderr, "fprintf %d\n", i);
    }
    std::printf("last words");
}

// Each reader takes what a terminal would give it: scanf leaves the blank
// and the newline after its number to the next reader.
void readInTurn() {
    int first = 0;
    int second = 0;
    std::string word;
    std::string rest;
    std::string line;
    char last[64] = "";
    std::printf("Number? ");
    if (std::scanf("%d", &first) != 1) std::printf("no first number");
    std::cin >> word;
    int newline = std::getchar();
    if (std::scanf("%d", &second) != 1) std::printf("no second number");
    std::getline(std::cin, rest);
    std::getline(std::cin, line);
    if (std::fgets(last, sizeof last, stdin) == nullptr) std::printf("no last line");
    last[std::strcspn(last, "\n")] = '\0';
    std::printf("%d [%s] %d %d [%s] [%s] [%s]", first, word.c_str(), newline, second, rest.c_str(), line.c_str(), last);
    std::printf(" then %d\n", std::getchar());
}

}  // namespace

int Main() {
    char** argv = getArguments();
    std::string what = getArgumentCount() > 1 ? argv[1] : "";
    if (what == "read") {
        readInTurn();
        return 0;
    }
    int rounds = getArgumentCount() > 2 ? std::atoi(argv[2]) : 0;
    std::string how = getArgumentCount() > 3 ? argv[3] : "return";
    writeInTurn(rounds);
    if (how == "exit") std::exit(0);
    if (how == "abort") std::abort();
    return 0;
}
