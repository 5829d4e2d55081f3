package tvk.commands;

import static tvk.protocol.Command.Reply.NONE;

import java.util.List;
import tvk.commands.OnObject.Change;
import tvk.commands.OnObject.Query;
import tvk.model.GButton;
import tvk.model.GCheckBox;
import tvk.model.GChooser;
import tvk.model.GInteractor;
import tvk.model.GSlider;
import tvk.model.GTextArea;
import tvk.model.GTextField;
import tvk.paint.Colors;
import tvk.protocol.Args;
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
            new Change<GInteractor>("GInteractor.setActionCommand(", "id quoted", GInteractor.class) {
                @Override
                void change(GInteractor i, Args a) {
                    i.setActionCommand(a.text(1));
                }
            },
            new Query<GInteractor>("GInteractor.getSize(", "id", GInteractor.class, "object") {
                @Override
                String answer(GInteractor i, Args a) {
                    return Numbers.dimension(i.width(), i.height());
                }
            },
            new Command<Context>("GButton.create(", "id quoted", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.model().put(new GButton(a.id(0), a.text(1)));
                }
            },
            new Change<GInteractor>("GButton.setEnabled(", "id boolean", GInteractor.class) {
                @Override
                void change(GInteractor i, Args a) {
                    i.setEnabled(a.bool(1));
                }
            },
            new Command<Context>("GCheckBox.create(", "id quoted", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.model().put(new GCheckBox(a.id(0), a.text(1)));
                }
            },
            new Query<GCheckBox>("GCheckBox.isSelected(", "id", GCheckBox.class, "object") {
                @Override
                String answer(GCheckBox c, Args a) {
                    return Boolean.toString(c.isSelected());
                }
            },
            new Change<GCheckBox>("GCheckBox.setSelected(", "id boolean", GCheckBox.class) {
                @Override
                void change(GCheckBox c, Args a) {
                    c.setSelected(a.bool(1));
                }
            },
            new Command<Context>("GSlider.create(", "id integer integer integer", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.model().put(new GSlider(a.id(0), a.integer(1), a.integer(2), a.integer(3)));
                }
            },
            new Query<GSlider>("GSlider.getValue(", "id", GSlider.class, "object") {
                @Override
                String answer(GSlider s, Args a) {
                    return Integer.toString(s.value());
                }
            },
            new Change<GSlider>("GSlider.setValue(", "id integer", GSlider.class) {
                @Override
                void change(GSlider s, Args a) {
                    s.setValue(a.integer(1));
                }
            },
            new Command<Context>("GTextField.create(", "id integer", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.model().put(new GTextField(a.id(0), a.integer(1)));
                }
            },
            new Query<GTextField>("GTextField.getText(", "id", GTextField.class, "object") {
                @Override
                String answer(GTextField f, Args a) {
                    return f.text();
                }
            },
            new Change<GTextField>("GTextField.setText(", "id quoted", GTextField.class) {
                @Override
                void change(GTextField f, Args a) {
                    f.setText(a.text(1));
                }
            },
            new Command<Context>("GChooser.create(", "id", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.model().put(new GChooser(a.id(0)));
                }
            },
            new Change<GChooser>("GChooser.addItem(", "id quoted", GChooser.class) {
                @Override
                void change(GChooser c, Args a) {
                    c.addItem(a.text(1));
                }
            },
            new Query<GChooser>("GChooser.getSelectedItem(", "id", GChooser.class, "object") {
                @Override
                String answer(GChooser c, Args a) {
                    return c.selectedItem();
                }
            },
            new Change<GChooser>("GChooser.setSelectedItem(", "id quoted", GChooser.class) {
                @Override
                void change(GChooser c, Args a) {
                    c.setSelectedItem(a.text(1));
                }
            },
            new Command<Context>("GTextArea.create(", "id number number", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.model().put(new GTextArea(a.id(0), a.number(1), a.number(2)));
                }
            },
            new Change<GTextArea>("GTextArea.setText(", "id quoted", GTextArea.class) {
                @Override
                void change(GTextArea t, Args a) {
                    t.setText(a.text(1));
                }
            },
            new Query<GTextArea>("GTextArea.getText(", "id", GTextArea.class, "text area") {
                @Override
                String answer(GTextArea t, Args a) {
                    return ReplyOutput.base64(t.text());
                }
            },
            new Change<GTextArea>("GTextArea.setFont(", "id quoted", GTextArea.class) {
                @Override
                void change(GTextArea t, Args a) {
                    t.setFont(a.text(1));
                }
            },
            // Nobody types into a text area without a display: it is never editable.
            new Change<GTextArea>("GTextArea.setEditable(", "id boolean", GTextArea.class) {
                @Override
                void change(GTextArea t, Args a) {
                    t.setEditable(a.bool(1));
                }
            },
            new Change<GTextArea>("GTextArea.setBackgroundColor(", "id quoted", GTextArea.class) {
                @Override
                void change(GTextArea t, Args a) {
                    try {
                        t.setBackground(Colors.parse(a.text(1)));
                    } catch (IllegalArgumentException e) {
                        Log.write("background of " + t.id() + " kept: " + e.getMessage());
                    }
                }
            });
}
