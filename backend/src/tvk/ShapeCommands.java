package tvk;

import static tvk.Dispatcher.Reply.ANSWERS;
import static tvk.Dispatcher.Reply.NONE;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import javax.imageio.ImageIO;

/** Creation of shapes, labels and images, and the commands that belong to one kind only. */
final class ShapeCommands extends Dispatcher.Family {
    private static final int RECT = 0;
    private static final int ROUND_RECT = 1;
    private static final int RECT_3D = 2;
    private static final int SET_RAISED = 3;
    private static final int OVAL = 4;
    private static final int ARC = 5;
    private static final int START_ANGLE = 6;
    private static final int SWEEP_ANGLE = 7;
    private static final int FRAME = 8;
    private static final int LINE = 9;
    private static final int START_POINT = 10;
    private static final int END_POINT = 11;
    private static final int POLYGON = 12;
    private static final int ADD_VERTEX = 13;
    private static final int IMAGE = 14;
    private static final int LABEL = 15;
    private static final int SET_FONT = 16;
    private static final int SET_LABEL = 17;
    private static final int ASCENT = 18;
    private static final int DESCENT = 19;
    private static final int LABEL_SIZE = 20;

    ShapeCommands(Backend b) {
        super(b);
        on("GRect.create(", "id number number", NONE, RECT);
        on("GRoundRect.create(", "id number number number", NONE, ROUND_RECT);
        on("G3DRect.create(", "id number number boolean", NONE, RECT_3D);
        on("G3DRect.setRaised(", "id boolean", NONE, SET_RAISED);
        on("GOval.create(", "id number number", NONE, OVAL);
        on("GArc.create(", "id number number number number", NONE, ARC);
        on("GArc.setStartAngle(", "id number", NONE, START_ANGLE);
        on("GArc.setSweepAngle(", "id number", NONE, SWEEP_ANGLE);
        on("GArc.setFrameRectangle(", "id number number number number", NONE, FRAME);
        on("GLine.create(", "id number number number number", NONE, LINE);
        on("GLine.setStartPoint(", "id number number", NONE, START_POINT);
        on("GLine.setEndPoint(", "id number number", NONE, END_POINT);
        on("GPolygon.create(", "id", NONE, POLYGON);
        on("GPolygon.addVertex(", "id number number", NONE, ADD_VERTEX);
        on("GImage.create(", "id raw", ANSWERS, IMAGE);
        on("GLabel.create(", "id raw", NONE, LABEL);
        on("GLabel.setFont(", "id raw", NONE, SET_FONT);
        on("GLabel.setLabel(", "id quoted", NONE, SET_LABEL);
        on("GLabel.getFontAscent(", "id", ANSWERS, ASCENT);
        on("GLabel.getFontDescent(", "id", ANSWERS, DESCENT);
        on("GLabel.getGLabelSize(", "id", ANSWERS, LABEL_SIZE);
    }

    @Override
    void run(int command, Args a) {
        Model m = b.model;
        String id = a.id(0);
        switch (command) {
            case RECT:
                m.put(new Shapes.Rect(id, a.number(1), a.number(2)));
                break;
            case ROUND_RECT:
                m.put(new Shapes.RoundRect(id, a.number(1), a.number(2), a.number(3)));
                break;
            case RECT_3D:
                m.put(new Shapes.Rect3D(id, a.number(1), a.number(2), a.bool(3)));
                break;
            case OVAL:
                m.put(new Shapes.Oval(id, a.number(1), a.number(2)));
                break;
            case ARC:
                m.put(new Shapes.Arc(id, a.number(1), a.number(2), a.number(3), a.number(4)));
                break;
            case LINE:
                m.put(new Shapes.Line(id, a.number(1), a.number(2), a.number(3), a.number(4)));
                break;
            case POLYGON:
                m.put(new Shapes.Polygon(id));
                break;
            case LABEL:
                m.put(new Shapes.Label(id, a.text(1)));
                break;
            case IMAGE:
                createImage(id, a.text(1));
                break;
            case SET_RAISED:
                Shapes.Rect3D r = m.object(id, Shapes.Rect3D.class);
                if (r != null) {
                    r.raised = a.bool(1);
                }
                break;
            case START_ANGLE:
            case SWEEP_ANGLE:
            case FRAME:
                changeArc(command, m.object(id, Shapes.Arc.class), a);
                break;
            case START_POINT:
            case END_POINT:
                Shapes.Line line = m.object(id, Shapes.Line.class);
                if (line != null && command == START_POINT) {
                    line.setStart(a.number(1), a.number(2));
                } else if (line != null) {
                    line.setEnd(a.number(1), a.number(2));
                }
                break;
            case ADD_VERTEX:
                Shapes.Polygon p = m.object(id, Shapes.Polygon.class);
                if (p != null) {
                    p.vertices.add(new double[] {a.number(1), a.number(2)});
                }
                break;
            default:
                runLabel(command, m.object(id, Shapes.Label.class), a);
                break;
        }
    }

    private static void changeArc(int command, Shapes.Arc arc, Args a) {
        if (arc == null) {
            return;
        }
        if (command == START_ANGLE) {
            arc.start = a.number(1);
        } else if (command == SWEEP_ANGLE) {
            arc.sweep = a.number(1);
        } else {
            arc.x = a.number(1);
            arc.y = a.number(2);
            arc.frameWidth = a.number(3);
            arc.frameHeight = a.number(4);
        }
    }

    private void runLabel(int command, Shapes.Label label, Args a) {
        boolean query = command == ASCENT || command == DESCENT || command == LABEL_SIZE;
        if (label == null) {
            if (query) {
                b.out.error("No such label: " + a.id(0));
            }
            return;
        }
        double[] metrics = query ? label.metrics() : null;
        switch (command) {
            case SET_FONT:
                label.font = a.text(1);
                break;
            case SET_LABEL:
                label.text = a.text(1);
                break;
            case ASCENT:
                b.out.result(Numbers.format(metrics[0]));
                break;
            case DESCENT:
                b.out.result(Numbers.format(metrics[1]));
                break;
            case LABEL_SIZE:
                b.out.result(ObjectCommands.dimension(metrics[3], metrics[0] + metrics[1] + metrics[2]));
                break;
            default:
                break;
        }
    }

    private void createImage(String id, String fileName) {
        BufferedImage image = readImage(fileName);
        if (image == null) {
            b.out.error("Cannot read the image file " + fileName);
        } else {
            b.model.put(new Shapes.Picture(id, image));
            b.out.result(ObjectCommands.dimension(image.getWidth(), image.getHeight()));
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
