package tvk;

import static tvk.Dispatcher.Reply.ANSWERS;
import static tvk.Dispatcher.Reply.NONE;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import javax.imageio.ImageIO;

/** Creation of shapes, labels and images, and the commands that belong to one kind only. */
final class ShapeCommands {
    private ShapeCommands() {
    }

    static void register(Backend b) {
        Dispatcher d = b.dispatcher;
        Model m = b.model;
        d.on("GRect.create(", "id number number", NONE,
                a -> m.put(new Shapes.Rect(a.id(0), a.number(1), a.number(2))));
        d.on("GRoundRect.create(", "id number number number", NONE,
                a -> m.put(new Shapes.RoundRect(a.id(0), a.number(1), a.number(2), a.number(3))));
        d.on("G3DRect.create(", "id number number boolean", NONE,
                a -> m.put(new Shapes.Rect3D(a.id(0), a.number(1), a.number(2), a.bool(3))));
        d.on("G3DRect.setRaised(", "id boolean", NONE, a -> {
            Shapes.Rect3D r = m.object(a.id(0), Shapes.Rect3D.class);
            if (r != null) {
                r.raised = a.bool(1);
            }
        });
        d.on("GOval.create(", "id number number", NONE,
                a -> m.put(new Shapes.Oval(a.id(0), a.number(1), a.number(2))));
        d.on("GArc.create(", "id number number number number", NONE,
                a -> m.put(new Shapes.Arc(a.id(0), a.number(1), a.number(2), a.number(3), a.number(4))));
        d.on("GArc.setStartAngle(", "id number", NONE, a -> {
            Shapes.Arc arc = m.object(a.id(0), Shapes.Arc.class);
            if (arc != null) {
                arc.start = a.number(1);
            }
        });
        d.on("GArc.setSweepAngle(", "id number", NONE, a -> {
            Shapes.Arc arc = m.object(a.id(0), Shapes.Arc.class);
            if (arc != null) {
                arc.sweep = a.number(1);
            }
        });
        d.on("GArc.setFrameRectangle(", "id number number number number", NONE, a -> {
            Shapes.Arc arc = m.object(a.id(0), Shapes.Arc.class);
            if (arc != null) {
                arc.x = a.number(1);
                arc.y = a.number(2);
                arc.frameWidth = a.number(3);
                arc.frameHeight = a.number(4);
            }
        });
        d.on("GLine.create(", "id number number number number", NONE,
                a -> m.put(new Shapes.Line(a.id(0), a.number(1), a.number(2), a.number(3), a.number(4))));
        d.on("GLine.setStartPoint(", "id number number", NONE, a -> {
            Shapes.Line line = m.object(a.id(0), Shapes.Line.class);
            if (line != null) {
                line.setStart(a.number(1), a.number(2));
            }
        });
        d.on("GLine.setEndPoint(", "id number number", NONE, a -> {
            Shapes.Line line = m.object(a.id(0), Shapes.Line.class);
            if (line != null) {
                line.setEnd(a.number(1), a.number(2));
            }
        });
        d.on("GPolygon.create(", "id", NONE, a -> m.put(new Shapes.Polygon(a.id(0))));
        d.on("GPolygon.addVertex(", "id number number", NONE, a -> {
            Shapes.Polygon p = m.object(a.id(0), Shapes.Polygon.class);
            if (p != null) {
                p.vertices.add(new double[] {a.number(1), a.number(2)});
            }
        });
        d.on("GImage.create(", "id raw", ANSWERS, a -> {
            BufferedImage image = readImage(a.text(1));
            if (image == null) {
                b.out.error("Cannot read the image file " + a.text(1));
            } else {
                m.put(new Shapes.Picture(a.id(0), image));
                b.out.result(ObjectCommands.dimension(image.getWidth(), image.getHeight()));
            }
        });
        d.on("GLabel.create(", "id raw", NONE, a -> m.put(new Shapes.Label(a.id(0), a.text(1))));
        d.on("GLabel.setFont(", "id raw", NONE, a -> {
            Shapes.Label label = m.object(a.id(0), Shapes.Label.class);
            if (label != null) {
                label.font = a.text(1);
            }
        });
        d.on("GLabel.setLabel(", "id quoted", NONE, a -> {
            Shapes.Label label = m.object(a.id(0), Shapes.Label.class);
            if (label != null) {
                label.text = a.text(1);
            }
        });
        d.on("GLabel.getFontAscent(", "id", ANSWERS, a -> labelMetric(b, a.id(0), 0));
        d.on("GLabel.getFontDescent(", "id", ANSWERS, a -> labelMetric(b, a.id(0), 1));
        d.on("GLabel.getGLabelSize(", "id", ANSWERS, a -> {
            Shapes.Label label = b.model.object(a.id(0), Shapes.Label.class);
            if (label == null) {
                b.out.error("No such label: " + a.id(0));
            } else {
                double[] metrics = label.metrics();
                b.out.result(ObjectCommands.dimension(metrics[3], metrics[0] + metrics[1] + metrics[2]));
            }
        });
    }

    private static void labelMetric(Backend b, String id, int which) {
        Shapes.Label label = b.model.object(id, Shapes.Label.class);
        if (label == null) {
            b.out.error("No such label: " + id);
        } else {
            b.out.result(Numbers.format(label.metrics()[which]));
        }
    }

    /** The picture in a file ImageIO can read, or null. */
    static BufferedImage readImage(String fileName) {
        try {
            File file = new File(fileName);
            return file.isFile() ? ImageIO.read(file) : null;
        } catch (IOException | RuntimeException e) {
            Log.write("cannot read image " + fileName + ": " + e);
            return null;
        }
    }
}
