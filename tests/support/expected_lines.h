/*
 * expected_lines.h: exact-line expectations for protocol tests that run on
 * the scripted back end (support/scripted_backend.h).
 *
 * The test body runs in the scenario's child process, where it knows the
 * ids of its own objects; it states each line it expects the back end to
 * receive with expectLine, in order, and checks its values with the usual
 * gtest macros (their failures print on the child's output and fail the
 * run). The parent then compares every received line with the expected
 * ones. An expected line may name ids the child cannot know:
 *   ${W1}, ${W2}, ...   the window id of the 1st, 2nd, ... "GWindow.create(" line
 *   ${T1}, ${T2}, ...   the top compound id of that line
 *   ${ID}               any id (a temporary object's)
 *
 *     TEST(Window, Visibility) {
 *         runScenario({"ok"}, [] {
 *             GWindow gw(800, 600, false);
 *             expectWindowCreation(1, "800, 600", false);
 *             EXPECT_FALSE(gw.isVisible());
 *         });
 *     }
 */
#ifndef _expected_lines_h
#define _expected_lines_h

#include <functional>
#include <string>
#include <vector>

#include "support/quoted_id.h"
#include "support/scripted_backend.h"

namespace expected {

// The id argument form of an address, short for the expected lines.
inline std::string id(const void* address) {
    return quotedId(address);
}

// In the child: the next line the back end must receive.
void expectLine(const std::string& line);
void expectLines(const std::vector<std::string>& lines);

// In the child: the lines received after those expected so far are not
// checked (the deletes of a body's objects at its end, for instance).
void ignoreLaterLines();

// The three lines of a new window: its top compound, the window (size as
// written, for example "800, 600") and its visibility.
void expectWindowCreation(int window, const std::string& size, bool visible);

// The k-th double-quoted argument of a line, quotes included; "" when it has fewer.
std::string quotedArgument(const std::string& line, int k);

// In the parent: the expected line with the window ids filled in.
std::string withWindowIds(std::string line, const std::vector<std::string>& created);

// Whether the received line is the expected one, where ${ID} stands for
// any id: a double quote, "0x", hexadecimal digits, a double quote.
bool matches(const std::string& received, const std::string& expectedLine);

// Runs body as the program of a scenario whose back end answers the
// program's queries, in order, with the given result texts, and checks
// that it received exactly the lines the body expected.
void runScenario(const std::vector<std::string>& results, const std::function<void()>& body);

} // namespace expected

#endif // _expected_lines_h
