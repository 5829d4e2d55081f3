package tvk.model;

/** Told by the model as graphics windows come and go: where they show, where their pictures are kept. */
public interface WindowWatcher {
    /** A window was created; it shows once it is made visible. */
    void opened(GWindow w);

    /** A window was closed or replaced, and is no longer in the model. */
    void closed(GWindow w);
}
