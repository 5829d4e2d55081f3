package tvk;

import static tvk.Dispatcher.Reply.ANSWERS;
import static tvk.Dispatcher.Reply.NONE;

import java.util.function.Consumer;

/** Buttons, check boxes, sliders, text fields and choosers: their state lives here. */
final class InteractorCommands {
    private InteractorCommands() {
    }

    static void register(Backend b) {
        Dispatcher d = b.dispatcher;
        Model m = b.model;
        d.on("GInteractor.setActionCommand(", "id quoted", NONE,
                a -> with(m, a.id(0), Interactors.Interactor.class, i -> i.actionCommand = a.text(1)));
        d.on("GInteractor.getSize(", "id", ANSWERS, a -> {
            Interactors.Interactor i = m.object(a.id(0), Interactors.Interactor.class);
            if (i == null) {
                b.out.error("No such interactor: " + a.id(0));
            } else {
                b.out.result(ObjectCommands.dimension(i.width(), i.height()));
            }
        });
        d.on("GButton.create(", "id quoted", NONE, a -> m.put(new Interactors.Button(a.id(0), a.text(1))));
        d.on("GButton.setEnabled(", "id boolean", NONE,
                a -> with(m, a.id(0), Interactors.Interactor.class, i -> i.enabled = a.bool(1)));
        d.on("GCheckBox.create(", "id quoted", NONE, a -> m.put(new Interactors.CheckBox(a.id(0), a.text(1))));
        d.on("GCheckBox.isSelected(", "id", ANSWERS, a -> {
            Interactors.CheckBox c = m.object(a.id(0), Interactors.CheckBox.class);
            answer(b, a.id(0), c == null ? null : Boolean.toString(c.selected));
        });
        d.on("GCheckBox.setSelected(", "id boolean", NONE,
                a -> with(m, a.id(0), Interactors.CheckBox.class, c -> c.selected = a.bool(1)));
        d.on("GSlider.create(", "id integer integer integer", NONE,
                a -> m.put(new Interactors.Slider(a.id(0), a.integer(1), a.integer(2), a.integer(3))));
        d.on("GSlider.getValue(", "id", ANSWERS, a -> {
            Interactors.Slider s = m.object(a.id(0), Interactors.Slider.class);
            answer(b, a.id(0), s == null ? null : Integer.toString(s.value));
        });
        d.on("GSlider.setValue(", "id integer", NONE,
                a -> with(m, a.id(0), Interactors.Slider.class, s -> s.setValue(a.integer(1))));
        d.on("GTextField.create(", "id integer", NONE,
                a -> m.put(new Interactors.TextField(a.id(0), a.integer(1))));
        d.on("GTextField.getText(", "id", ANSWERS, a -> {
            Interactors.TextField f = m.object(a.id(0), Interactors.TextField.class);
            answer(b, a.id(0), f == null ? null : f.text);
        });
        d.on("GTextField.setText(", "id quoted", NONE,
                a -> with(m, a.id(0), Interactors.TextField.class, f -> f.text = a.text(1)));
        d.on("GChooser.create(", "id", NONE, a -> m.put(new Interactors.Chooser(a.id(0))));
        d.on("GChooser.addItem(", "id quoted", NONE,
                a -> with(m, a.id(0), Interactors.Chooser.class, c -> c.addItem(a.text(1))));
        d.on("GChooser.getSelectedItem(", "id", ANSWERS, a -> {
            Interactors.Chooser c = m.object(a.id(0), Interactors.Chooser.class);
            answer(b, a.id(0), c == null ? null : c.selected == null ? "" : c.selected);
        });
        d.on("GChooser.setSelectedItem(", "id quoted", NONE,
                a -> with(m, a.id(0), Interactors.Chooser.class, c -> c.select(a.text(1))));
    }

    /** The result, or an error line when the object does not exist (or is of another kind). */
    static void answer(Backend b, String id, String result) {
        if (result == null) {
            b.out.error("No such object: " + id);
        } else {
            b.out.result(result);
        }
    }

    static <T> void with(Model m, String id, Class<T> kind, Consumer<T> change) {
        T o = m.object(id, kind);
        if (o != null) {
            change.accept(o);
        }
    }
}
