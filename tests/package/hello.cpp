#include <iostream>
#include "console.h"
#include "platform.h"
#include "vector.h"

int Main() {
    Vector<int> squares;
    for (int i = 1; i <= 3; i++) squares.add(i * i);
    int sum = 0;
    for (int square : squares) sum += square;
    getPlatform()->pause(1);    // a Platform member, called as the installed platform.h declares it
    std::cout << "hello " << sum << std::endl;
    return 0;
}
