// The option dialogs on the wire: argument order, default titles, the
// mapping of the back end's answers, and kinds refused before sending.
#include "goptionpane.h"

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "error.h"
#include "gwindow.h"
#include "support/error_of.h"
#include "support/expected_lines.h"

namespace {

using expected::expectLine;
using expected::expectWindowCreation;
using expected::runScenario;
using Confirm = GOptionPane::ConfirmType;
using Message = GOptionPane::MessageType;

// Adds in the order written, so an item's place in the braces is its index in the Vector, and that
// index is what the back end's answer refers to.
Vector<std::string> optionList(std::initializer_list<std::string> items) {
    Vector<std::string> list;
    for (const std::string& item : items) list.add(item);
    return list;
}

TEST(GOptionPane, EachDialogSendsItsArgumentsInOrderWithoutBlanks) {
    // The queued replies are used up in call order, one for each dialog. The message dialog takes
    // one too, "ignored", although its content is not looked at, so dropping it would shift "1"
    // away from the option dialog.
    runScenario({"ok", "0", "typed", "ignored", "1"}, [] {
        GWindow gw;
        expectWindowCreation(1, "500, 300", true);
        EXPECT_EQ(GOptionPane::showConfirmDialog(&gw, "Sure?", "Quit", Confirm(1)), 1);
        // The line carries text, title, kind and window in that order, with no blank after the
        // commas, unlike the object commands of other classes.
        expectLine("GOptionPane.showConfirmDialog(\"Sure?\",\"Quit\",1,${W1})");
        // Texts are escaped; the input dialog keeps an empty title.
        EXPECT_EQ(GOptionPane::showInputDialog(nullptr, "two\nlines \"q\"", ""), "typed");
        // A line feed goes out as \n and each double quote as octal \042. The last empty string
        // stands for the null window.
        expectLine("GOptionPane.showInputDialog(\"two\\nlines \\042q\\042\",\"\",\"\")");
        GOptionPane::showMessageDialog(&gw, "Done", "Note", Message(-1));
        expectLine("GOptionPane.showMessageDialog(\"Done\",\"Note\",-1,${W1})");
        // The answer is an index, not a text: "1" picks the second of the three options, "b". The
        // blank inside "c d" survives in the sent list.
        EXPECT_EQ(GOptionPane::showOptionDialog(nullptr, "Pick", optionList({"a", "b", "c d"}), "Size", "b"), "b");
        expectLine("GOptionPane.showOptionDialog(\"Pick\",\"Size\",{\"a\", \"b\", \"c d\"},\"b\",\"\")");
    });
}

TEST(GOptionPane, EmptyTitlesBecomeTheDefaults) {
    // The empty reply belongs to the message dialog, which accepts it without parsing. The other
    // two dialogs need integers.
    runScenario({"0", "", "-1"}, [] {
        GOptionPane::showConfirmDialog(nullptr, "m", "", Confirm(0));
        expectLine("GOptionPane.showConfirmDialog(\"m\",\"Select an option\",0,\"\")");
        GOptionPane::showMessageDialog(nullptr, "m", "", Message(3));
        expectLine("GOptionPane.showMessageDialog(\"m\",\"Message\",3,\"\")");
        GOptionPane::showOptionDialog(nullptr, "m", Vector<std::string>(), "", "");
        expectLine("GOptionPane.showOptionDialog(\"m\",\"Select an option\",{},\"\",\"\")");
    });
}

TEST(GOptionPane, ConfirmAnswersMapByKind) {
    struct Case { int kind; std::string answer; int result; };
    // Answer "0" gives 1 for kinds 0 and 1 but 2 for kind 2, while "1" gives 0. The remaining
    // answers, "2", "-1" and "7", give -1.
    const Case cases[] = {
        {2, "0", 2}, {0, "0", 1}, {1, "0", 1}, {0, "1", 0}, {2, "1", 0},
        {1, "2", -1}, {0, "-1", -1}, {2, "7", -1},
    };
    // Replies are queued before the scenario starts, so they are built from the same table in the
    // same order. The n-th call then gets the answer of the n-th case.
    std::vector<std::string> answers;
    for (const auto& c : cases) answers.push_back(c.answer);
    runScenario(answers, [&cases] {
        for (const auto& c : cases) {
            EXPECT_EQ(GOptionPane::showConfirmDialog(nullptr, "q", "t", Confirm(c.kind)), c.result)
                << "kind " << c.kind << ", answer " << c.answer;
            expectLine("GOptionPane.showConfirmDialog(\"q\",\"t\"," + std::to_string(c.kind) + ",\"\")");
        }
    });
}

TEST(GOptionPane, OptionAnswersPickTheOptionOrNothing) {
    struct Case { std::string answer; std::string result; };
    // With two options the valid indexes are 0 and 1. Index 2 is the first one past the end, and
    // negative answers also give the empty string.
    const Case cases[] = {{"0", "a"}, {"1", "b"}, {"2", ""}, {"-1", ""}, {"-2", ""}};
    std::vector<std::string> answers;
    for (const auto& c : cases) answers.push_back(c.answer);
    answers.push_back("0");     // for the empty list
    runScenario(answers, [&cases] {
        const Vector<std::string> options = optionList({"a", "b"});
        for (const auto& c : cases) {
            EXPECT_EQ(GOptionPane::showOptionDialog(nullptr, "q", options, "t", ""), c.result)
                << "answer " << c.answer;
            expectLine("GOptionPane.showOptionDialog(\"q\",\"t\",{\"a\", \"b\"},\"\",\"\")");
        }
        // Answer "0" would be valid for a list with one option, but here index 0 is already past
        // the end, so the result is empty.
        EXPECT_EQ(GOptionPane::showOptionDialog(nullptr, "q", Vector<std::string>(), "t", ""), "");
        expectLine("GOptionPane.showOptionDialog(\"q\",\"t\",{},\"\",\"\")");
        EXPECT_EQ(options.size(), 2);
    });
}

TEST(GOptionPane, IllegalKindsAreRefusedBeforeSending) {
    runScenario({}, [] {
        // Both neighbours of the accepted confirm kinds 0 to 2 are tried. The value -1 is refused
        // here although the message dialog accepts it, so the two ranges must stay separate.
        for (int kind : {3, -1, 100}) {
            EXPECT_EQ(errorOf([kind] { GOptionPane::showConfirmDialog(nullptr, "q", "t", Confirm(kind)); }),
                      "GOptionPane::showConfirmDialog: Illegal dialog type") << kind;
        }
        for (int kind : {4, -2}) {
            EXPECT_EQ(errorOf([kind] { GOptionPane::showMessageDialog(nullptr, "q", "t", Message(kind)); }),
                      "GOptionPane::showMessageDialog: Illegal dialog type") << kind;
        }
        // Nothing was sent at all.
    });
}

TEST(GOptionPane, AnswerThatIsNoNumberFails) {
    // The whole reply has to be an integer, so "1.0" fails even though it starts with a valid
    // digit.
    runScenario({"yes", "1.0"}, [] {
        EXPECT_EQ(errorOf([] { GOptionPane::showConfirmDialog(nullptr, "q", "t", Confirm(0)); }),
                  "stringToInteger: Illegal integer format (yes)");
        // The request still appears on the wire because the failure comes from parsing the answer,
        // after sending.
        expectLine("GOptionPane.showConfirmDialog(\"q\",\"t\",0,\"\")");
        EXPECT_EQ(errorOf([] { GOptionPane::showOptionDialog(nullptr, "q", optionList({"a"}), "t", "a"); }),
                  "stringToInteger: Illegal integer format (1.0)");
        expectLine("GOptionPane.showOptionDialog(\"q\",\"t\",{\"a\"},\"a\",\"\")");
    });
}

} // namespace
