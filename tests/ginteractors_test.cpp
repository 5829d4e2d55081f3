// The controls on the wire: their creation, setters and queries line by
// line, the size query behind getBounds and contains, and the action events
// that name them.
#include "ginteractors.h"

#include <functional>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "error.h"
#include "gevents.h"
#include "gtextarea.h"
#include "gwindow.h"    // pause
#include "private/platformstate.h"
#include "support/error_of.h"
#include "support/no_start_up.h"
#include "support/expected_lines.h"

namespace {

using expected::expectLine;
using expected::expectLines;
using expected::id;
using expected::ignoreLaterLines;
using expected::runScenario;

// The reply list is empty, so creation, the getters and deletion must all manage without an answer
// from the back end.
TEST(Interactors, EachControlCreatesItsPeerAndNamesItself) {
    runScenario({}, [] {
        // The factory puts off construction until the loop reaches the case, so one control's
        // create and delete lines come before the next control's.
        struct Case {
            std::function<GInteractor*()> make;
            std::string type;       // the create command is type + ".create(", the id, rest
            std::string rest;
            std::string text;
        };
        // Each rest holds what follows the id, with the closing parenthesis. The defaults show
        // here: a slider goes out as 0, 100, 50 and a text field as 10. A width of -3 is passed on
        // unchecked, like the reversed slider bounds.
        const Case cases[] = {
            {[] { return new GButton("OK"); }, "GButton", ", \"OK\")", "GButton(\"OK\")"},
            // The wire escapes the label; the text form does not.
            {[] { return new GButton("say \"hi\"\n"); }, "GButton", ", \"say \\042hi\\042\\n\")",
             "GButton(\"say \"hi\"\n\")"},
            {[] { return new GButton(""); }, "GButton", ", \"\")", "GButton(\"\")"},
            {[] { return new GCheckBox("Loud"); }, "GCheckBox", ", \"Loud\")", "GCheckBox(\"Loud\")"},
            {[] { return new GSlider(); }, "GSlider", ", 0, 100, 50)", "GSlider()"},
            // Reversed bounds and a value outside them go out unchanged.
            {[] { return new GSlider(10, -5, 99); }, "GSlider", ", 10, -5, 99)", "GSlider()"},
            {[] { return new GTextField(); }, "GTextField", ", 10)", "GTextField()"},
            {[] { return new GTextField(-3); }, "GTextField", ", -3)", "GTextField()"},
            {[] { return new GChooser(); }, "GChooser", ")", "GChooser()"},
        };
        for (const auto& c : cases) {
            GInteractor* control = c.make();
            // Kept in a string because the delete line is expected after the control, and with it
            // the pointer, is gone.
            const std::string gid = id(control);
            const std::string command = c.type + ".create(" + gid + c.rest;
            expectLine(command);
            EXPECT_EQ(control->getType(), c.type) << command;
            EXPECT_EQ(control->toString(), c.text) << command;
            EXPECT_EQ(control->getActionCommand(), "") << command;
            EXPECT_EQ(control->getLocation(), GPoint(0, 0)) << command;
            delete control;
            expectLine("GObject.delete(" + gid + ")");
        }
    });
}

TEST(Interactors, ActionCommandIsKeptAndSentEachTime) {
    runScenario({}, [] {
        GButton button("Go");
        const std::string gid = id(&button);
        expectLine("GButton.create(" + gid + ", \"Go\")");
        EXPECT_EQ(button.getActionCommand(), "");     // no traffic
        // Two calls in a row give two lines, and the second command replaces the first. The
        // escapes exist only on the wire: the getter returns the text with its real quotes and
        // tab.
        button.setActionCommand("go");
        button.setActionCommand("a \"quoted\"\tcommand");
        expectLines({"GInteractor.setActionCommand(" + gid + ", \"go\")",
                     "GInteractor.setActionCommand(" + gid + ", \"a \\042quoted\\042\\tcommand\")"});
        EXPECT_EQ(button.getActionCommand(), "a \"quoted\"\tcommand");
        // The button dies when the body ends, after this call. Expected lines are thus listed in
        // sending order and may be named before they are sent.
        expectLine("GObject.delete(" + gid + ")");
    });
}

// No replies are supplied, so a setter that waited for one would find nothing to read.
TEST(Interactors, SettersSendOneLineAndWaitForNothing) {
    runScenario({}, [] {
        GButton button("B");
        GCheckBox box("C");
        GSlider slider;
        GTextField field;
        GChooser chooser;
        const std::string b = id(&button), c = id(&box), s = id(&slider), t = id(&field), h = id(&chooser);
        expectLines({"GButton.create(" + b + ", \"B\")", "GCheckBox.create(" + c + ", \"C\")",
                     "GSlider.create(" + s + ", 0, 100, 50)", "GTextField.create(" + t + ", 10)",
                     "GChooser.create(" + h + ")"});
        struct Case { std::function<void()> act; std::string line; };
        // Values go out without a local check: a slider value below its minimum and a chooser item
        // that was never added are both sent as given. In the text field a tab becomes \t, a quote
        // \042 and a backslash is doubled.
        const Case cases[] = {
            {[&] { button.setEnabled(false); }, "GButton.setEnabled(" + b + ", false)"},
            {[&] { button.setEnabled(true); }, "GButton.setEnabled(" + b + ", true)"},
            {[&] { box.setSelected(true); }, "GCheckBox.setSelected(" + c + ", true)"},
            {[&] { slider.setValue(-7); }, "GSlider.setValue(" + s + ", -7)"},
            {[&] { field.setText("tab\there \"q\" \\"); },
             "GTextField.setText(" + t + ", \"tab\\there \\042q\\042 \\\\\")"},
            {[&] { field.setText(""); }, "GTextField.setText(" + t + ", \"\")"},
            {[&] { chooser.addItem("red"); }, "GChooser.addItem(" + h + ", \"red\")"},
            {[&] { chooser.setSelectedItem("not held"); }, "GChooser.setSelectedItem(" + h + ", \"not held\")"},
        };
        for (const auto& c : cases) {
            c.act();
            expectLine(c.line);
        }
        // The five destructors send their own lines when the body ends, and those are not under
        // test here.
        ignoreLaterLines();
    });
}

TEST(Interactors, QueriesWaitAndReadTheReply) {
    // Only "true" itself is selected.
    struct Answer { std::string reply; bool selected; };
    // Static, so that the body, a lambda that captures nothing, can still read the table.
    static const Answer answers[] = {{"true", true}, {"false", false}, {"", false}, {"TRUE", false}};
    std::vector<std::string> replies;
    for (const Answer& a : answers) replies.push_back(a.reply);
    // Replies are used up in order, so this list must match the queries below: four for the check
    // box, two numbers for the slider, two texts for the field and one for the chooser. A query
    // added in between needs its reply at the same place.
    replies.insert(replies.end(), {"42", "-3", "  a \"b\" ", "", "blue"});
    runScenario(replies, [] {
        GCheckBox box("C");
        GSlider slider(0, 10, 5);
        GTextField field(20);
        GChooser chooser;
        const std::string c = id(&box), s = id(&slider), t = id(&field), h = id(&chooser);
        expectLines({"GCheckBox.create(" + c + ", \"C\")", "GSlider.create(" + s + ", 0, 10, 5)",
                     "GTextField.create(" + t + ", 20)", "GChooser.create(" + h + ")"});
        for (const Answer& a : answers) {
            EXPECT_EQ(box.isSelected(), a.selected) << "reply '" << a.reply << "'";
            expectLine("GCheckBox.isSelected(" + c + ")");
        }
        for (int value : {42, -3}) {
            EXPECT_EQ(slider.getValue(), value);
            expectLine("GSlider.getValue(" + s + ")");
        }
        // Texts come back exactly as answered, blanks and quotes included.
        EXPECT_EQ(field.getText(), "  a \"b\" ");
        EXPECT_EQ(field.getText(), "");
        expectLines({"GTextField.getText(" + t + ")", "GTextField.getText(" + t + ")"});
        EXPECT_EQ(chooser.getSelectedItem(), "blue");
        expectLine("GChooser.getSelectedItem(" + h + ")");
        ignoreLaterLines();
    });
}

// A bad reply raises an error from the getter, but it has been consumed by then, so the next query
// gets its own reply and the exchange stays in step.
TEST(Interactors, UnreadableRepliesFailAndChangeNothing) {
    runScenario({"4x", "80 by 20"}, [] {
        GSlider slider;
        const std::string s = id(&slider);
        expectLine("GSlider.create(" + s + ", 0, 100, 50)");
        // The whole text has to be a number: 4x is refused rather than read as 4.
        EXPECT_EQ(errorOf([&] { slider.getValue(); }), "stringToInteger: Illegal integer format (4x)");
        expectLine("GSlider.getValue(" + s + ")");
        // A size has to begin with the word GDimension, so the scanner stops at the first token,
        // 80.
        EXPECT_EQ(errorOf([&] { slider.getBounds(); }),
                  "TokenScanner: Found \"80\" when expecting \"GDimension\"");
        expectLine("GInteractor.getSize(" + s + ")");
        EXPECT_EQ(slider.getLocation(), GPoint(0, 0));
        expectLine("GObject.delete(" + s + ")");
    });
}

TEST(Interactors, BoundsAskTheBackEndForTheSizeEachTime) {
    // Six replies for six queries: one getBounds, three contains, one getSize and one getWidth.
    // The last two differ from the rest so that a remembered size would show.
    runScenario({"GDimension(80, 20)", "GDimension(80, 20)", "GDimension(80, 20)",
                 "GDimension(80, 20)", "GDimension(80.5, 1e+06)", "GDimension(0, 0)"},
                [] {
        GButton button("OK");
        const std::string gid = id(&button);
        button.setLocation(5, 7);
        expectLines({"GButton.create(" + gid + ", \"OK\")", "GObject.setLocation(" + gid + ", 5, 7)"});
        const std::string query = "GInteractor.getSize(" + gid + ")";

        // The position 5, 7 comes from the control itself and needs no query; only 80 by 20 comes
        // from the reply.
        EXPECT_EQ(button.getBounds(), GRectangle(5, 7, 80, 20));
        expectLine(query);
        // contains is the half-open bounds test: left and top edges in,
        // right and bottom out; one query per call.
        EXPECT_TRUE(button.contains(5, 7));
        expectLine(query);
        // The right edge is 5 + 80 = 85 and lies outside, although y = 10 is within 7 to 27. The
        // next point fails on the bottom edge, 7 + 20 = 27.
        EXPECT_FALSE(button.contains(85, 10));
        expectLine(query);
        EXPECT_FALSE(button.contains(GPoint(10, 27)));
        expectLine(query);
        EXPECT_EQ(button.getSize(), GDimension(80.5, 1e6));    // one query for both sides
        expectLine(query);
        // Had the size just read been kept, this would be 80.5; the 0 comes from a fresh query.
        EXPECT_EQ(button.getWidth(), 0);
        expectLine(query);
        expectLine("GObject.delete(" + gid + ")");
    });
}

// Setting a size sends it to the back end and stores nothing in the control, whereas the position
// is kept locally as well. Later bounds combine the local position with whatever size the reply
// gives.
TEST(Interactors, ResizingChangesOnlyThePeer) {
    runScenario({"GDimension(80, 20)", "GDimension(100, 30)", "GDimension(3, 4)"}, [] {
        GTextField field;
        const std::string gid = id(&field);
        expectLine("GTextField.create(" + gid + ", 10)");
        EXPECT_EQ(field.getBounds(), GRectangle(0, 0, 80, 20));
        expectLine("GInteractor.getSize(" + gid + ")");

        field.setSize(100, 30);
        expectLine("GObject.setSize(" + gid + ", 100, 30)");
        EXPECT_EQ(field.getBounds(), GRectangle(0, 0, 100, 30));    // whatever the back end says now
        expectLine("GInteractor.getSize(" + gid + ")");

        // One setBounds call becomes two commands, location first and size second.
        field.setBounds(GRectangle(1, 2, 3, 4));
        expectLines({"GObject.setLocation(" + gid + ", 1, 2)", "GObject.setSize(" + gid + ", 3, 4)"});
        EXPECT_EQ(field.getX(), 1);     // at once, without a query
        EXPECT_EQ(field.getY(), 2);
        // The size set here, 5.5 by 6, differs on purpose from the scripted reply, 3 by 4. The
        // bounds below show the reply, so the control does not remember what it was told.
        field.setSize(GDimension(5.5, 6));
        expectLine("GObject.setSize(" + gid + ", 5.5, 6)");
        EXPECT_EQ(field.getBounds(), GRectangle(1, 2, 3, 4));
        expectLine("GInteractor.getSize(" + gid + ")");
        expectLine("GObject.delete(" + gid + ")");
    });
}

// Once rotated, a control no longer uses the bounds test: contains sends the point to the back end
// and returns its answer. No getSize line appears, and both replies go to the two contains calls.
TEST(Interactors, TransformedControlAsksTheBackEndWhetherItContainsAPoint) {
    runScenario({"true", "false"}, [] {
        GChooser chooser;
        const std::string gid = id(&chooser);
        chooser.rotate(30);
        expectLines({"GChooser.create(" + gid + ")", "GObject.rotate(" + gid + ", 30)"});
        EXPECT_TRUE(chooser.contains(1, 2));
        EXPECT_FALSE(chooser.contains(3, 4));
        expectLines({"GObject.contains(" + gid + ", 1, 2)", "GObject.contains(" + gid + ", 3, 4)"});
        expectLine("GObject.delete(" + gid + ")");
    });
}

// ---- Action events ----

TEST(InteractorEvents, ActionEventsNameLiveControlsOnly) {
    // Lines: 1 button, 2 check box, 3 text area, 4 check box deleted;
    // then the events arrive while the program waits for its pause.
    scripted::Scenario scenario;
    scripted::Outcome out = scenario
        .script({"await 4",
                 "send event:actionPerformed(\"${1}\", \"go\", 5)",
                 "send event:actionPerformed(\"${2}\", \"late\", 6)",
                 "send event:actionPerformed(\"${3}\", \"area\", 7)",
                 "send event:actionPerformed(\"0x5\", \"who\", 8)",
                 "send result:ok"})
        .run([] {
            GButton button("Go");
            // On the heap, so that it can be destroyed, and its delete line sent, before the
            // events arrive while the button lives on.
            GCheckBox* box = new GCheckBox("Loud");
            GTextArea area(10, 10);     // never an event source
            delete box;
            pause(1);
            // An event whose source is unknown is not skipped, so four lines give four events, in
            // the order sent, with their commands intact.
            for (int i = 0; i < 4; i++) {
                GActionEvent e(waitForEvent(ACTION_CLASS));
                std::string source = e.getSource() == &button ? "button"
                                   : e.getSource() == nullptr ? "null" : "other";
                scripted::report(source + " " + e.getActionCommand());
            }
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("button go\nnull late\nnull area\nnull who\n", out.stdoutText);
}

// Storage with a known address, because a constructor that throws hands back no pointer with which
// to look up the entry afterwards.
alignas(GButton) char buttonStorage[sizeof(GButton)];

TEST(InteractorEvents, AControlThatCannotBeCreatedLeavesNoSourceBehind) {
    // No back end runs in this process: the create command is refused after
    // the control entered the source table, and the entry must go with it.
    GObject* where = reinterpret_cast<GObject*>(buttonStorage);
    // As the constructor throws, the destructor of GButton does not run, so the entry has to be
    // removed on the failure path itself. If it stayed, an event could name a control that was
    // never finished.
    EXPECT_EQ(errorOf([] { new (buttonStorage) GButton("OK"); }), OWN_MAIN_MESSAGE);
    // The lookup goes by address alone, which matters because no object lives there now.
    EXPECT_FALSE(isLiveSource(where));
}

} // namespace
