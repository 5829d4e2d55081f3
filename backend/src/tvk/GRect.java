package tvk;

/** A rectangle: its box. The rounded and the bevelled rectangle are kinds of it. */
class GRect extends BoxedShape {
    GRect(String id, double width, double height) {
        super(id, width, height);
    }
}
