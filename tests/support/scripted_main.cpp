/*
 * scripted_main.cpp: the user's program of every scenario, the body given
 * to Scenario::run. It shares this source with the body's holder, so any
 * test program that runs a scenario takes this Main from the support
 * library, and the others need none.
 */
#include <functional>

#include "support/scripted_backend.h"

std::function<int()>& scripted::currentBody() {
    static std::function<int()> body;
    return body;
}

int Main() {
    return scripted::currentBody()();
}
