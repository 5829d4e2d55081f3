/*
 * The back end's interactors and text areas: the state they keep, the
 * answers to the program's queries about it, and how they are drawn.
 */
#include "base64.h"
#include "support/backend_driver.h"

using namespace backend_driver;

namespace {

// Every row creates its own object under the id 0x5, so the expected reply follows from that row's
// commands alone. Out-of-range values are clamped on creation as well as on setting: 99 in a
// slider of 0 to 10 is answered as 10. The escape \042 is the octal code of a double quote, which
// the reply must hold as the plain character. A query meant for another kind of object must give
// an error, not a value.
TEST(BackendInteractors, KeepTheirStateAndAnswerQueries) {
    expectReplies({
        {"slider starts at its value", "GSlider.create(\"0x5\", 0, 100, 50)\n", "GSlider.getValue(\"0x5\")", "result:50"},
        {"slider value clamped to the top", "GSlider.create(\"0x5\", 0, 100, 50)\nGSlider.setValue(\"0x5\", 150)\n",
         "GSlider.getValue(\"0x5\")", "result:100"},
        {"slider value clamped to the bottom", "GSlider.create(\"0x5\", -10, 10, 0)\nGSlider.setValue(\"0x5\", -50)\n",
         "GSlider.getValue(\"0x5\")", "result:-10"},
        {"slider created outside its bounds", "GSlider.create(\"0x5\", 0, 10, 99)\n", "GSlider.getValue(\"0x5\")",
         "result:10"},
        {"check box starts cleared", "GCheckBox.create(\"0x5\", \"Go\")\n", "GCheckBox.isSelected(\"0x5\")", "result:false"},
        {"check box selected", "GCheckBox.create(\"0x5\", \"Go\")\nGCheckBox.setSelected(\"0x5\", true)\n",
         "GCheckBox.isSelected(\"0x5\")", "result:true"},
        {"text field text, escapes decoded",
         "GTextField.create(\"0x5\", 10)\nGTextField.setText(\"0x5\", \" a \\042b\\042 \")\n",
         "GTextField.getText(\"0x5\")", "result: a \"b\" "},
        {"new text field is empty", "GTextField.create(\"0x5\", 10)\n", "GTextField.getText(\"0x5\")", "result:"},
        {"chooser selects its first item",
         "GChooser.create(\"0x5\")\nGChooser.addItem(\"0x5\", \"one\")\nGChooser.addItem(\"0x5\", \"two\")\n",
         "GChooser.getSelectedItem(\"0x5\")", "result:one"},
        {"chooser selection", "GChooser.create(\"0x5\")\nGChooser.addItem(\"0x5\", \"one\")\n"
                              "GChooser.addItem(\"0x5\", \"two\")\nGChooser.setSelectedItem(\"0x5\", \"two\")\n",
         "GChooser.getSelectedItem(\"0x5\")", "result:two"},
        {"chooser ignores an item it lacks", "GChooser.create(\"0x5\")\nGChooser.addItem(\"0x5\", \"one\")\n"
                                             "GChooser.setSelectedItem(\"0x5\", \"three\")\n",
         "GChooser.getSelectedItem(\"0x5\")", "result:one"},
        {"empty chooser", "GChooser.create(\"0x5\")\n", "GChooser.getSelectedItem(\"0x5\")", "result:"},
        {"size set by the program", "GButton.create(\"0x5\", \"OK\")\nGObject.setSize(\"0x5\", 120, 30)\n",
         "GInteractor.getSize(\"0x5\")", "result:GDimension(120, 30)"},
        {"query of the wrong kind", "GButton.create(\"0x5\", \"OK\")\n", "GSlider.getValue(\"0x5\")", "error:No such object: 0x5"},
    });
    // A button's own size grows with its label.
    auto sizes = splitLines(runCommands("GButton.create(\"0x5\", \"OK\")\nGInteractor.getSize(\"0x5\")\n"
                                   "GButton.create(\"0x6\", \"A much longer label\")\nGInteractor.getSize(\"0x6\")\n")
                           .out);
    // The two create commands answer nothing, so only the size queries leave lines. The check is
    // fatal because the code below indexes both lines.
    ASSERT_EQ(sizes.size(), 2u);
    double w1, h1, w2, h2;
    // sscanf returns how many fields it converted; anything but 2 would leave the doubles unset,
    // so the test stops here and shows the line.
    ASSERT_EQ(std::sscanf(sizes[0].c_str(), "result:GDimension(%lf, %lf)", &w1, &h1), 2) << sizes[0];
    ASSERT_EQ(std::sscanf(sizes[1].c_str(), "result:GDimension(%lf, %lf)", &w2, &h2), 2) << sizes[1];
    // Only the order of the widths is checked, since exact text widths depend on the fonts of the
    // machine. Both labels are a single line, so the heights must agree.
    EXPECT_GT(w2, w1);
    EXPECT_EQ(h1, h2);
}

// A reply is a single line, so text with line breaks in it has to come back encoded. The first
// query runs before any text is set and expects nothing after the prefix.
TEST(BackendInteractors, TextAreaTextComesBackAsOneLineOfBase64) {
    // The last line holds the byte E9 twice, sent in the command as the octal escape \351 (3*64 +
    // 5*8 + 1 = 233 = E9). The encoded reply must hold that single byte for each, not a two-byte
    // UTF-8 form.
    const std::string text = "first line\nsecond \"quoted\" line\n\xE9t\xE9";
    auto r = runCommands("GTextArea.create(\"0x5\", 300, 200)\n"
                         "GTextArea.getText(\"0x5\")\n"
                         "GTextArea.setText(\"0x5\", \"first line\\nsecond \\042quoted\\042 line\\n\\351t\\351\")\n"
                         "GTextArea.getText(\"0x5\")\n");
    EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"result:", "result:" + Base64::encode(text)}));
}

TEST(BackendInteractors, ScriptedClickTicksACheckBoxAndFiresItsCommand) {
    TempFolder dir;
    // One scripted action for each of the three waits below; the label Loud is what ties an action
    // to the check box.
    writeWholeFile(dir.file("script"), "action Loud\naction Loud\naction Loud\n");
    std::string commands = openWindow(100, 100) + "GCheckBox.create(\"0x5\", \"Loud\")\n";
    for (int click = 0; click < 3; ++click) {
        // The state is asked for after each wait, so every reply shows the box as the click just
        // delivered left it.
        commands += "GEvent.waitForEvent(16)\nGCheckBox.isSelected(\"0x5\")\n";
    }
    auto r = runCommands(commands, {"TVK_SCRIPT=" + dir.file("script")});
    std::vector<std::string> shapes;
    // The times in event lines change from run to run, so they are removed before the lines are
    // compared.
    for (auto& line : splitLines(r.out)) shapes.push_back(withoutTime(line));
    const std::string event = "event:actionPerformed(\"0x5\", \"Loud\")", ack = "result:___qvr___ack___";
    // Ten lines: one for the window, then three for each click, with the event ahead of the wait's
    // acknowledgement and the new state last. The state goes true, false, true because each click
    // flips it.
    EXPECT_EQ(shapes, (std::vector<std::string>{"result:ok", event, ack, "result:true", event, ack, "result:false",
                                                event, ack, "result:true"}));
}

TEST(BackendInteractors, ControlsAndTextAreasAreDrawnWhereTheyStand) {
    // Added to the window's compound: a 60 by 20 button at (20, 30), a 100
    // by 16 slider at (20, 70), and an 80 by 50 text area at (100, 10) on a
    // green background. The button and the text area are boxes whose edge
    // runs through their corners; their texts stay away from the probes. The
    // slider's knob, 11 pixels wide and as high as the slider, runs with its
    // middle from 5 to 95 pixels along, so at 50 it covers x 65 to 75; its
    // groove runs from x 25 to 115 across the slider's middle rows 77 to 79.
    std::string commands = "GButton.create(\"0x5\", \"Go\")\nGObject.setSize(\"0x5\", 60, 20)\n"
                           "GObject.setLocation(\"0x5\", 20, 30)\nGCompound.add(\"0x2\", \"0x5\")\n"
                           "GSlider.create(\"0x6\", 0, 100, 50)\nGObject.setSize(\"0x6\", 100, 16)\n"
                           "GObject.setLocation(\"0x6\", 20, 70)\nGCompound.add(\"0x2\", \"0x6\")\n"
                           "GTextArea.create(\"0x7\", 80, 50)\nGObject.setLocation(\"0x7\", 100, 10)\n"
                           "GTextArea.setBackgroundColor(\"0x7\", \"#00FF00\")\n"
                           "GTextArea.setText(\"0x7\", \"two\\nlines\")\nGCompound.add(\"0x2\", \"0x7\")\n";
    Picture p = pictureOf(commands);
    // The probes below are only meaningful in a picture of the full size, so a wrong size ends the
    // test here.
    ASSERT_EQ(p.pixels.size(), 200u * 100u);
    // A box's far edge is drawn at its position plus its size: the button at (20, 30), 60 by 20,
    // has its corner pixel at (80, 50), and column 81 is already background. The knob likewise
    // reaches row 70 + 16 = 86.
    expectPixels(p, {
        {20, 30, EDGE, "button's top-left corner"},
        {80, 50, EDGE, "button's bottom-right corner"},
        {75, 45, FACE, "button's face"},
        {19, 30, WHITE, "left of the button"},
        {81, 50, WHITE, "right of the button"},
        {65, 70, EDGE, "slider's knob, top-left corner"},
        {75, 86, EDGE, "slider's knob, bottom-right corner"},
        {72, 78, FACE, "slider's knob, face"},
        {64, 72, WHITE, "left of the knob, above the groove"},
        {100, 78, GROOVE, "slider's groove"},
        {22, 78, WHITE, "before the groove"},
        {121, 86, WHITE, "past the slider"},
        {100, 10, EDGE, "text area's top-left corner"},
        {180, 60, EDGE, "text area's bottom-right corner"},
        {175, 55, GREEN, "text area's background"},
        {190, 30, WHITE, "right of the text area"},
    });
}

// The knob's left edge in the picture of a 210 by 24 slider at (20, 40) in a
// 300 by 100 window, found on the row 2 pixels below the slider's top: its
// middle runs from 5 to 205 pixels along, 2 pixels for each step of 0 to 100.
TEST(BackendInteractors, TheSlidersKnobStandsAtItsValue) {
    // The value here is the knob's expected place on a scale of 0 to 100, not the slider's own
    // value. They differ in the last case: bounds 200 and 0 are taken as 0 to 200, where 50 lies a
    // quarter of the way, hence 25.
    struct Case { const char* name; std::string slider; int value; };
    const Case cases[] = {
        {"lowest", "GSlider.create(\"0x6\", 0, 100, 0)\n", 0},
        {"a quarter", "GSlider.create(\"0x6\", 0, 100, 25)\n", 25},
        {"three quarters", "GSlider.create(\"0x6\", 0, 100, 75)\n", 75},
        {"highest, set after creation", "GSlider.create(\"0x6\", 0, 100, 50)\nGSlider.setValue(\"0x6\", 100)\n", 100},
        {"bounds given high first", "GSlider.create(\"0x6\", 200, 0, 50)\n", 25},
    };
    std::vector<std::string> commandSets;
    for (const Case& c : cases) {
        commandSets.push_back(c.slider +
                              "GObject.setSize(\"0x6\", 210, 24)\nGObject.setLocation(\"0x6\", 20, 40)\n"
                              "GCompound.add(\"0x2\", \"0x6\")\n");
    }
    // The pictures are matched to the cases by index, so the command sets must be in the same
    // order as the cases.
    auto pictures = picturesOf(commandSets, 300, 100);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        // Stays -1 if the row has no edge pixel, which fails the first check below; the later
        // probes then still fall inside the picture.
        int left = -1;
        for (int x = 0; x < p.width && left < 0; ++x) {
            // Row 42 runs above the groove, so the first edge pixel from the left belongs to the
            // knob.
            if (p.at(x, 42) == EDGE) left = x;
        }
        // The knob's middle is 5 + 2 * value along and its left edge 5 pixels before that, so the
        // fives cancel out: at 25 the middle is at x 75 and the edge at 70.
        EXPECT_EQ(left, 20 + 2 * cases[i].value) << cases[i].name;
        // Eleven pixels wide means the right edge is 10 past the left one. At the highest value
        // that is x 230, the slider's own right end, and the next column is background.
        EXPECT_EQ(hex(p.at(left + 10, 42)), hex(EDGE)) << cases[i].name << ": the knob's right edge";
        EXPECT_EQ(hex(p.at(left + 11, 42)), hex(WHITE)) << cases[i].name << ": right of the knob";
    }
}

}  // namespace
