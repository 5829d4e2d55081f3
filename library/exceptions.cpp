/*
 * exceptions.cpp: the crash reporter's switches: the program path and the
 * on/off state of top-level exception handling.
 */
#include "exceptions.h"

namespace {

std::string programPath;
bool handlerEnabled = false;

} // namespace

namespace exceptions {

void setProgramNameForStackTrace(char* programName) {
    programPath = programName != nullptr ? programName : "";
}

std::string getProgramNameForStackTrace() {
    return programPath;
}

void setTopLevelExceptionHandlerEnabled(bool enabled) {
    handlerEnabled = enabled;
}

bool getTopLevelExceptionHandlerEnabled() {
    return handlerEnabled;
}

} // namespace exceptions
