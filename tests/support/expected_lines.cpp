/*
 * expected_lines.cpp: the expected lines a scenario's body reports, and
 * their comparison with what the back end received.
 */
#include "support/expected_lines.h"

#include <algorithm>
#include <cctype>

#include <gtest/gtest.h>

#include "error.h"

namespace expected {

namespace {

const std::string MARK = "@expect ";

}  // namespace

// In the child: the next line the back end must receive.
void expectLine(const std::string& line) {
    scripted::report(MARK + line);
}

void expectLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) expectLine(line);
}

// In the child: the lines received after those expected so far are not
// checked (the deletes of a body's objects at its end, for instance).
void ignoreLaterLines() {
    scripted::report(MARK + "@ignore-later");
}

// The three lines of a new window: its top compound, the window (size as
// written, for example "800, 600") and its visibility.
void expectWindowCreation(int window, const std::string& size, bool visible) {
    std::string w = "${W" + std::to_string(window) + "}";
    std::string t = "${T" + std::to_string(window) + "}";
    expectLine("GCompound.create(" + t + ")");
    expectLine("GWindow.create(" + w + ", " + size + ", " + t + ")");
    expectLine("GWindow.setVisible(" + w + ", " + (visible ? "true" : "false") + ")");
}

std::string quotedArgument(const std::string& line, int k) {
    size_t pos = 0;
    for (int i = 1;; i++) {
        size_t open = line.find('"', pos);
        size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close == std::string::npos) return "";
        if (i == k) return line.substr(open, close - open + 1);
        pos = close + 1;
    }
}

// In the parent: the expected line with the window ids filled in.
std::string withWindowIds(std::string line, const std::vector<std::string>& created) {
    for (size_t n = 0; n < created.size(); n++) {
        std::string w = "${W" + std::to_string(n + 1) + "}";
        std::string t = "${T" + std::to_string(n + 1) + "}";
        for (size_t at; (at = line.find(w)) != std::string::npos;) {
            line.replace(at, w.size(), quotedArgument(created[n], 1));
        }
        for (size_t at; (at = line.find(t)) != std::string::npos;) {
            line.replace(at, t.size(), quotedArgument(created[n], 2));
        }
    }
    return line;
}

// Whether the received line is the expected one, where ${ID} stands for
// any id: a double quote, "0x", hexadecimal digits, a double quote.
bool matches(const std::string& received, const std::string& expectedLine) {
    const std::string any = "${ID}";
    size_t r = 0;
    for (size_t e = 0; e < expectedLine.size();) {
        if (expectedLine.compare(e, any.size(), any) == 0) {
            if (received.compare(r, 3, "\"0x") != 0) return false;
            size_t digits = r + 3;
            while (digits < received.size() && std::isxdigit(static_cast<unsigned char>(received[digits]))
                   && !std::isupper(static_cast<unsigned char>(received[digits]))) {
                digits++;
            }
            if (digits == r + 3 || digits >= received.size() || received[digits] != '"') return false;
            r = digits + 1;
            e += any.size();
        } else {
            if (r >= received.size() || received[r] != expectedLine[e]) return false;
            r++;
            e++;
        }
    }
    return r == received.size();
}

// Runs body as the program of a scenario whose back end answers the
// program's queries, in order, with the given result texts, and checks
// that it received exactly the lines the body expected.
void runScenario(const std::vector<std::string>& results, const std::function<void()>& body) {
    std::vector<std::string> steps;
    for (const std::string& result : results) steps.push_back("send result:" + result);
    scripted::Outcome out = scripted::Scenario().script(steps).run([&body] {
        try {
            body();
        } catch (const ErrorException& ex) {
            ADD_FAILURE() << "uncaught ErrorException: " << ex.getMessage();
        }
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(out.status, 0) << out.stdoutText << out.stderrText;

    std::vector<std::string> created;
    for (const std::string& line : out.received) {
        if (line.rfind("GWindow.create(", 0) == 0) created.push_back(line);
    }
    std::vector<std::string> expectedLines;
    bool ignoreLater = false;
    for (const std::string& line : splitLines(out.stdoutText)) {
        if (line.rfind(MARK, 0) != 0 || ignoreLater) continue;
        std::string text = line.substr(MARK.size());
        if (text == "@ignore-later") {
            ignoreLater = true;
        } else {
            expectedLines.push_back(text);
        }
    }
    if (ignoreLater && out.received.size() > expectedLines.size()) {
        out.received.resize(expectedLines.size());
    }
    size_t common = std::min(expectedLines.size(), out.received.size());
    for (size_t i = 0; i < common; i++) {
        EXPECT_TRUE(matches(out.received[i], withWindowIds(expectedLines[i], created)))
            << "line " << i + 1 << " received: " << out.received[i] << "\n"
            << "          expected: " << expectedLines[i];
    }
    for (size_t i = common; i < out.received.size(); i++) {
        ADD_FAILURE() << "unexpected line " << i + 1 << ": " << out.received[i];
    }
    for (size_t i = common; i < expectedLines.size(); i++) {
        ADD_FAILURE() << "missing line " << i + 1 << ": " << expectedLines[i];
    }
}

}  // namespace expected
