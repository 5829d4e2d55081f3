package tvk.commands;

import static tvk.commands.Handlers.change;
import static tvk.commands.Handlers.query;
import static tvk.protocol.Command.Reply.ANSWERS;
import static tvk.protocol.Command.Reply.NONE;

import java.util.List;
import tvk.model.GButton;
import tvk.model.GCheckBox;
import tvk.model.GChooser;
import tvk.model.GInteractor;
import tvk.model.GSlider;
import tvk.model.GTextArea;
import tvk.model.GTextField;
import tvk.paint.Colors;
import tvk.protocol.Command;
import tvk.protocol.Numbers;
import tvk.protocol.ReplyOutput;
import tvk.system.Log;

/**
 * Buttons, check boxes, sliders, text fields, choosers and text areas: their
 * state lives here. A text area's text travels back as one line of standard Base64.
 */
final class InteractorCommands {
    private InteractorCommands() {
    }

    static final List<Command<Context>> COMMANDS = List.of(
            new Command<>("GInteractor.setActionCommand(", "id quoted", NONE,
                    change(GInteractor.class, (i, a) -> i.setActionCommand(a.text(1)))),
            new Command<>("GInteractor.getSize(", "id", ANSWERS,
                    query(GInteractor.class, "object", (i, a) -> Numbers.dimension(i.width(), i.height()))),
            new Command<>("GButton.create(", "id quoted", NONE, (b, a) -> b.model().put(new GButton(a.id(0), a.text(1)))),
            new Command<>("GButton.setEnabled(", "id boolean", NONE,
                    change(GInteractor.class, (i, a) -> i.setEnabled(a.bool(1)))),
            new Command<>("GCheckBox.create(", "id quoted", NONE,
                    (b, a) -> b.model().put(new GCheckBox(a.id(0), a.text(1)))),
            new Command<>("GCheckBox.isSelected(", "id", ANSWERS,
                    query(GCheckBox.class, "object", (c, a) -> Boolean.toString(c.isSelected()))),
            new Command<>("GCheckBox.setSelected(", "id boolean", NONE,
                    change(GCheckBox.class, (c, a) -> c.setSelected(a.bool(1)))),
            new Command<>("GSlider.create(", "id integer integer integer", NONE,
                    (b, a) -> b.model().put(new GSlider(a.id(0), a.integer(1), a.integer(2), a.integer(3)))),
            new Command<>("GSlider.getValue(", "id", ANSWERS,
                    query(GSlider.class, "object", (s, a) -> Integer.toString(s.value()))),
            new Command<>("GSlider.setValue(", "id integer", NONE, change(GSlider.class, (s, a) -> s.setValue(a.integer(1)))),
            new Command<>("GTextField.create(", "id integer", NONE,
                    (b, a) -> b.model().put(new GTextField(a.id(0), a.integer(1)))),
            new Command<>("GTextField.getText(", "id", ANSWERS, query(GTextField.class, "object", (f, a) -> f.text())),
            new Command<>("GTextField.setText(", "id quoted", NONE, change(GTextField.class, (f, a) -> f.setText(a.text(1)))),
            new Command<>("GChooser.create(", "id", NONE, (b, a) -> b.model().put(new GChooser(a.id(0)))),
            new Command<>("GChooser.addItem(", "id quoted", NONE, change(GChooser.class, (c, a) -> c.addItem(a.text(1)))),
            new Command<>("GChooser.getSelectedItem(", "id", ANSWERS,
                    query(GChooser.class, "object", (c, a) -> c.selectedItem())),
            new Command<>("GChooser.setSelectedItem(", "id quoted", NONE,
                    change(GChooser.class, (c, a) -> c.setSelectedItem(a.text(1)))),
            new Command<>("GTextArea.create(", "id number number", NONE,
                    (b, a) -> b.model().put(new GTextArea(a.id(0), a.number(1), a.number(2)))),
            new Command<>("GTextArea.setText(", "id quoted", NONE, change(GTextArea.class, (t, a) -> t.setText(a.text(1)))),
            new Command<>("GTextArea.getText(", "id", ANSWERS, query(GTextArea.class, "text area", (t, a) -> ReplyOutput.base64(t.text()))),
            new Command<>("GTextArea.setFont(", "id quoted", NONE, change(GTextArea.class, (t, a) -> t.setFont(a.text(1)))),
            // Nobody types into a text area without a display: it is never editable.
            new Command<>("GTextArea.setEditable(", "id boolean", NONE, change(GTextArea.class, (t, a) -> t.setEditable(a.bool(1)))),
            new Command<>("GTextArea.setBackgroundColor(", "id quoted", NONE, change(GTextArea.class, (t, a) -> {
                try {
                    t.setBackground(Colors.parse(a.text(1)));
                } catch (IllegalArgumentException e) {
                    Log.write("background of " + t.id() + " kept: " + e.getMessage());
                }
            })));
}
