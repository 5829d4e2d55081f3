package tvk;

import static tvk.Dispatcher.Reply.ANSWERS;
import static tvk.Dispatcher.Reply.NONE;

/** Buttons, check boxes, sliders, text fields and choosers: their state lives here. */
final class InteractorCommands extends Dispatcher.Family {
    private static final int SET_ACTION_COMMAND = 0;
    private static final int GET_SIZE = 1;
    private static final int BUTTON = 2;
    private static final int SET_ENABLED = 3;
    private static final int CHECK_BOX = 4;
    private static final int IS_SELECTED = 5;
    private static final int SET_SELECTED = 6;
    private static final int SLIDER = 7;
    private static final int GET_VALUE = 8;
    private static final int SET_VALUE = 9;
    private static final int TEXT_FIELD = 10;
    private static final int GET_TEXT = 11;
    private static final int SET_TEXT = 12;
    private static final int CHOOSER = 13;
    private static final int ADD_ITEM = 14;
    private static final int GET_SELECTED_ITEM = 15;
    private static final int SET_SELECTED_ITEM = 16;

    InteractorCommands(Backend b) {
        super(b);
        on("GInteractor.setActionCommand(", "id quoted", NONE, SET_ACTION_COMMAND);
        on("GInteractor.getSize(", "id", ANSWERS, GET_SIZE);
        on("GButton.create(", "id quoted", NONE, BUTTON);
        on("GButton.setEnabled(", "id boolean", NONE, SET_ENABLED);
        on("GCheckBox.create(", "id quoted", NONE, CHECK_BOX);
        on("GCheckBox.isSelected(", "id", ANSWERS, IS_SELECTED);
        on("GCheckBox.setSelected(", "id boolean", NONE, SET_SELECTED);
        on("GSlider.create(", "id integer integer integer", NONE, SLIDER);
        on("GSlider.getValue(", "id", ANSWERS, GET_VALUE);
        on("GSlider.setValue(", "id integer", NONE, SET_VALUE);
        on("GTextField.create(", "id integer", NONE, TEXT_FIELD);
        on("GTextField.getText(", "id", ANSWERS, GET_TEXT);
        on("GTextField.setText(", "id quoted", NONE, SET_TEXT);
        on("GChooser.create(", "id", NONE, CHOOSER);
        on("GChooser.addItem(", "id quoted", NONE, ADD_ITEM);
        on("GChooser.getSelectedItem(", "id", ANSWERS, GET_SELECTED_ITEM);
        on("GChooser.setSelectedItem(", "id quoted", NONE, SET_SELECTED_ITEM);
    }

    @Override
    void run(int command, Args a) {
        Model m = b.model;
        String id = a.id(0);
        switch (command) {
            case BUTTON:
                m.put(new Interactors.Button(id, a.text(1)));
                return;
            case CHECK_BOX:
                m.put(new Interactors.CheckBox(id, a.text(1)));
                return;
            case SLIDER:
                m.put(new Interactors.Slider(id, a.integer(1), a.integer(2), a.integer(3)));
                return;
            case TEXT_FIELD:
                m.put(new Interactors.TextField(id, a.integer(1)));
                return;
            case CHOOSER:
                m.put(new Interactors.Chooser(id));
                return;
            default:
                break;
        }
        Interactors.Interactor i = m.object(id, Interactors.Interactor.class);
        String answer = null;
        if (i instanceof Interactors.CheckBox) {
            answer = checkBox(command, (Interactors.CheckBox) i, a);
        } else if (i instanceof Interactors.Slider) {
            answer = slider(command, (Interactors.Slider) i, a);
        } else if (i instanceof Interactors.TextField) {
            answer = textField(command, (Interactors.TextField) i, a);
        } else if (i instanceof Interactors.Chooser) {
            answer = chooser(command, (Interactors.Chooser) i, a);
        }
        if (i != null && command == SET_ACTION_COMMAND) {
            i.actionCommand = a.text(1);
        } else if (i != null && command == SET_ENABLED) {
            i.enabled = a.bool(1);
        } else if (i != null && command == GET_SIZE) {
            answer = ObjectCommands.dimension(i.width(), i.height());
        }
        boolean query = command == GET_SIZE || command == IS_SELECTED || command == GET_VALUE
                || command == GET_TEXT || command == GET_SELECTED_ITEM;
        if (query) {
            answer(b, id, answer);
        }
    }

    private static String checkBox(int command, Interactors.CheckBox c, Args a) {
        if (command == SET_SELECTED) {
            c.selected = a.bool(1);
        }
        return command == IS_SELECTED ? Boolean.toString(c.selected) : null;
    }

    private static String slider(int command, Interactors.Slider s, Args a) {
        if (command == SET_VALUE) {
            s.setValue(a.integer(1));
        }
        return command == GET_VALUE ? Integer.toString(s.value) : null;
    }

    private static String textField(int command, Interactors.TextField f, Args a) {
        if (command == SET_TEXT) {
            f.text = a.text(1);
        }
        return command == GET_TEXT ? f.text : null;
    }

    private static String chooser(int command, Interactors.Chooser c, Args a) {
        if (command == ADD_ITEM) {
            c.addItem(a.text(1));
        } else if (command == SET_SELECTED_ITEM) {
            c.select(a.text(1));
        }
        return command == GET_SELECTED_ITEM ? (c.selected == null ? "" : c.selected) : null;
    }

    /** The result, or an error line when the object does not exist (or is of another kind). */
    static void answer(Backend b, String id, String result) {
        if (result == null) {
            b.out.error("No such object: " + id);
        } else {
            b.out.result(result);
        }
    }
}
