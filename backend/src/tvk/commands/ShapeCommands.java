package tvk.commands;

import static tvk.commands.Handlers.change;
import static tvk.commands.Handlers.query;
import static tvk.protocol.Command.Reply.ANSWERS;
import static tvk.protocol.Command.Reply.NONE;

import java.awt.image.BufferedImage;
import java.util.List;
import tvk.model.G3DRect;
import tvk.model.GArc;
import tvk.model.GImage;
import tvk.model.GLabel;
import tvk.model.GLine;
import tvk.model.GOval;
import tvk.model.GPolygon;
import tvk.model.GRect;
import tvk.model.GRoundRect;
import tvk.paint.TextMetrics;
import tvk.protocol.Command;
import tvk.protocol.Numbers;
import tvk.system.FileNames;

/** Creation of shapes, labels and images, and the commands that belong to one kind only. */
final class ShapeCommands {
    private ShapeCommands() {
    }

    static final List<Command<Context>> COMMANDS = List.of(
            new Command<>("GRect.create(", "id number number", NONE,
                    (b, a) -> b.model().put(new GRect(a.id(0), a.number(1), a.number(2)))),
            new Command<>("GRoundRect.create(", "id number number number", NONE,
                    (b, a) -> b.model().put(new GRoundRect(a.id(0), a.number(1), a.number(2), a.number(3)))),
            new Command<>("G3DRect.create(", "id number number boolean", NONE,
                    (b, a) -> b.model().put(new G3DRect(a.id(0), a.number(1), a.number(2), a.bool(3)))),
            new Command<>("G3DRect.setRaised(", "id boolean", NONE, change(G3DRect.class, (r, a) -> r.setRaised(a.bool(1)))),
            new Command<>("GOval.create(", "id number number", NONE,
                    (b, a) -> b.model().put(new GOval(a.id(0), a.number(1), a.number(2)))),
            new Command<>("GArc.create(", "id number number number number", NONE,
                    (b, a) -> b.model().put(new GArc(a.id(0), a.number(1), a.number(2), a.number(3), a.number(4)))),
            new Command<>("GArc.setStartAngle(", "id number", NONE, change(GArc.class, (arc, a) -> arc.setStartAngle(a.number(1)))),
            new Command<>("GArc.setSweepAngle(", "id number", NONE, change(GArc.class, (arc, a) -> arc.setSweepAngle(a.number(1)))),
            new Command<>("GArc.setFrameRectangle(", "id number number number number", NONE, change(GArc.class,
                    (arc, a) -> arc.setFrameRectangle(a.number(1), a.number(2), a.number(3), a.number(4)))),
            new Command<>("GLine.create(", "id number number number number", NONE,
                    (b, a) -> b.model().put(new GLine(a.id(0), a.number(1), a.number(2), a.number(3), a.number(4)))),
            new Command<>("GLine.setStartPoint(", "id number number", NONE,
                    change(GLine.class, (line, a) -> line.setStartPoint(a.number(1), a.number(2)))),
            new Command<>("GLine.setEndPoint(", "id number number", NONE,
                    change(GLine.class, (line, a) -> line.setEndPoint(a.number(1), a.number(2)))),
            new Command<>("GPolygon.create(", "id", NONE, (b, a) -> b.model().put(new GPolygon(a.id(0)))),
            new Command<>("GPolygon.addVertex(", "id number number", NONE,
                    change(GPolygon.class, (p, a) -> p.addVertex(a.number(1), a.number(2)))),
            new Command<>("GImage.create(", "id raw", ANSWERS, (b, a) -> {
                BufferedImage image;
                try {
                    image = GImage.read(FileNames.file(a.text(1)));
                } catch (FileNames.Unusable e) {
                    b.out().error("Cannot read the image file " + a.text(1) + ": " + e.getMessage());
                    return;
                }
                if (image == null) {
                    b.out().error("Cannot read the image file " + a.text(1));
                } else {
                    b.model().put(new GImage(a.id(0), image));
                    b.out().result(Numbers.dimension(image.getWidth(), image.getHeight()));
                }
            }),
            new Command<>("GLabel.create(", "id raw", NONE, (b, a) -> b.model().put(new GLabel(a.id(0), a.text(1)))),
            new Command<>("GLabel.setFont(", "id raw", NONE, change(GLabel.class, (label, a) -> label.setFont(a.text(1)))),
            new Command<>("GLabel.setLabel(", "id quoted", NONE, change(GLabel.class, (label, a) -> label.setText(a.text(1)))),
            new Command<>("GLabel.getFontAscent(", "id", ANSWERS,
                    query(GLabel.class, "label", (label, a) -> Numbers.format(label.metrics().ascent()))),
            new Command<>("GLabel.getFontDescent(", "id", ANSWERS,
                    query(GLabel.class, "label", (label, a) -> Numbers.format(label.metrics().descent()))),
            new Command<>("GLabel.getGLabelSize(", "id", ANSWERS, query(GLabel.class, "label", (label, a) -> {
                TextMetrics m = label.metrics();
                return Numbers.dimension(m.width(), m.lineHeight());
            })));
}
