/*
 * The back end's interactors and text areas: the state they keep and the
 * answers to the program's queries about it.
 */
#include "support/backend_driver.h"

using namespace backend_driver;

namespace {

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
    ASSERT_EQ(sizes.size(), 2u);
    double w1, h1, w2, h2;
    ASSERT_EQ(std::sscanf(sizes[0].c_str(), "result:GDimension(%lf, %lf)", &w1, &h1), 2) << sizes[0];
    ASSERT_EQ(std::sscanf(sizes[1].c_str(), "result:GDimension(%lf, %lf)", &w2, &h2), 2) << sizes[1];
    EXPECT_GT(w2, w1);
    EXPECT_EQ(h1, h2);
}

TEST(BackendInteractors, TextAreaTextComesBackAsOneLineOfBase64) {
    const std::string text = "first line\nsecond \"quoted\" line\n\xE9t\xE9";
    auto r = runCommands("GTextArea.create(\"0x5\", 300, 200)\n"
                         "GTextArea.getText(\"0x5\")\n"
                         "GTextArea.setText(\"0x5\", \"first line\\nsecond \\042quoted\\042 line\\n\\351t\\351\")\n"
                         "GTextArea.getText(\"0x5\")\n");
    EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"result:", "result:" + Base64::encode(text)}));
}

}  // namespace
