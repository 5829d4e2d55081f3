package tvk.commands;

import static tvk.protocol.Command.Reply.ANSWERS;
import static tvk.protocol.Command.Reply.NONE;

import java.awt.image.BufferedImage;
import java.util.List;
import tvk.commands.OnObject.Change;
import tvk.commands.OnObject.Query;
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
import tvk.protocol.Args;
import tvk.protocol.Command;
import tvk.protocol.Numbers;
import tvk.system.FileNames;

/** Creation of shapes, labels and images, and the commands that belong to one kind only. */
final class ShapeCommands {
    private ShapeCommands() {
    }

    static final List<Command<Context>> COMMANDS = List.of(
            new Command<Context>("GRect.create(", "id number number", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.model().put(new GRect(a.id(0), a.number(1), a.number(2)));
                }
            },
            new Command<Context>("GRoundRect.create(", "id number number number", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.model().put(new GRoundRect(a.id(0), a.number(1), a.number(2), a.number(3)));
                }
            },
            new Command<Context>("G3DRect.create(", "id number number boolean", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.model().put(new G3DRect(a.id(0), a.number(1), a.number(2), a.bool(3)));
                }
            },
            new Change<G3DRect>("G3DRect.setRaised(", "id boolean", G3DRect.class) {
                @Override
                void change(G3DRect r, Args a) {
                    r.setRaised(a.bool(1));
                }
            },
            new Command<Context>("GOval.create(", "id number number", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.model().put(new GOval(a.id(0), a.number(1), a.number(2)));
                }
            },
            new Command<Context>("GArc.create(", "id number number number number", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.model().put(new GArc(a.id(0), a.number(1), a.number(2), a.number(3), a.number(4)));
                }
            },
            new Change<GArc>("GArc.setStartAngle(", "id number", GArc.class) {
                @Override
                void change(GArc arc, Args a) {
                    arc.setStartAngle(a.number(1));
                }
            },
            new Change<GArc>("GArc.setSweepAngle(", "id number", GArc.class) {
                @Override
                void change(GArc arc, Args a) {
                    arc.setSweepAngle(a.number(1));
                }
            },
            new Change<GArc>("GArc.setFrameRectangle(", "id number number number number", GArc.class) {
                @Override
                void change(GArc arc, Args a) {
                    arc.setFrameRectangle(a.number(1), a.number(2), a.number(3), a.number(4));
                }
            },
            new Command<Context>("GLine.create(", "id number number number number", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.model().put(new GLine(a.id(0), a.number(1), a.number(2), a.number(3), a.number(4)));
                }
            },
            new Change<GLine>("GLine.setStartPoint(", "id number number", GLine.class) {
                @Override
                void change(GLine line, Args a) {
                    line.setStartPoint(a.number(1), a.number(2));
                }
            },
            new Change<GLine>("GLine.setEndPoint(", "id number number", GLine.class) {
                @Override
                void change(GLine line, Args a) {
                    line.setEndPoint(a.number(1), a.number(2));
                }
            },
            new Command<Context>("GPolygon.create(", "id", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.model().put(new GPolygon(a.id(0)));
                }
            },
            new Change<GPolygon>("GPolygon.addVertex(", "id number number", GPolygon.class) {
                @Override
                void change(GPolygon p, Args a) {
                    p.addVertex(a.number(1), a.number(2));
                }
            },
            new Command<Context>("GImage.create(", "id raw", ANSWERS) {
                @Override
                public void run(Context b, Args a) {
                    createImage(b, a);
                }
            },
            new Command<Context>("GLabel.create(", "id raw", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.model().put(new GLabel(a.id(0), a.text(1)));
                }
            },
            new Change<GLabel>("GLabel.setFont(", "id raw", GLabel.class) {
                @Override
                void change(GLabel label, Args a) {
                    label.setFont(a.text(1));
                }
            },
            new Change<GLabel>("GLabel.setLabel(", "id quoted", GLabel.class) {
                @Override
                void change(GLabel label, Args a) {
                    label.setText(a.text(1));
                }
            },
            new Query<GLabel>("GLabel.getFontAscent(", "id", GLabel.class, "label") {
                @Override
                String answer(GLabel label, Args a) {
                    return Numbers.format(label.metrics().ascent());
                }
            },
            new Query<GLabel>("GLabel.getFontDescent(", "id", GLabel.class, "label") {
                @Override
                String answer(GLabel label, Args a) {
                    return Numbers.format(label.metrics().descent());
                }
            },
            new Query<GLabel>("GLabel.getGLabelSize(", "id", GLabel.class, "label") {
                @Override
                String answer(GLabel label, Args a) {
                    TextMetrics m = label.metrics();
                    return Numbers.dimension(m.width(), m.lineHeight());
                }
            });

    /** An image read from the file the program names, answered with its size; a file that is no picture, with an error line. */
    private static void createImage(Context b, Args a) {
        BufferedImage image;
        try {
            image = GImage.read(FileNames.fileToRead(a.text(1)));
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
    }
}
