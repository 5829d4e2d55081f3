/*
 * A graphics program built with the library for the back end's end-to-end
 * test: one shape of each kind in one 400 by 300 window, placed so that the
 * probes below tell the rule the library computes from the rules a back end
 * gets wrong most easily. It prints, for each probe, the library's own hit
 * test there; the test compares it with the pixel of the saved picture.
 *
 * Run in a folder that holds "square.png", "square.gif" and "sub/square.jpg":
 * image files are named relative to the program's current folder.
 *
 * Output, one line each:
 *     probe <name> <x> <y> <1, 0, or - for a shape drawn by a window shortcut>
 *     label <x> <y> <width> <height>    (the label's bounds)
 *     polar <x> <y>                     (the end point drawPolarLine returned)
 *     missing <message>                 (the error of an image file that is not there)
 */
#include <initializer_list>
#include <iostream>
#include <string>

#include "error.h"
#include "gobjects.h"
#include "gwindow.h"

namespace {

struct Probe {
    const char* name;
    int x, y;
};

// Prints each probe with the shape's hit test there; a null shape is what a
// window shortcut painted.
void probe(const GObject* shape, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) {
        std::cout << "probe " << p.name << " " << p.x << " " << p.y << " ";
        if (shape) {
            std::cout << shape->contains(p.x, p.y);
        } else {
            std::cout << "-";
        }
        std::cout << std::endl;
    }
}

template <typename Shape>
Shape* coloured(Shape* shape, const std::string& colour) {
    shape->setColor(colour);
    return shape;
}

}  // namespace

int Main() {
    GWindow window(400, 300);

    // Two filled wedges from 0 to 45 degrees on frames that are not square.
    // By the library's parametric angles 45 degrees points at the frame's
    // corner; taken as angles seen from the centre it would point along the
    // diagonal of a square. On the tall frame (centre (40, 70)) the point
    // (58, 49) lies at 30 degrees parametrically but at 49 seen from the
    // centre, and (52, 36) at 55 degrees parametrically; on the wide one
    // (centre (180, 50)) the point (208, 26) lies at 60 degrees
    // parametrically but at 41 seen from the centre, and (219, 36) at 35
    // degrees parametrically. A wedge that ends anywhere but at 45 parametric
    // degrees, too early or too late, paints one of them wrongly.
    GArc* tall = coloured(new GArc(10, 10, 60, 120, 0, 45), "#00FF00");
    tall->setFilled(true);
    window.add(tall);
    GArc* wide = coloured(new GArc(100, 10, 160, 80, 0, 45), "#0000FF");
    wide->setFilled(true);
    window.add(wide);
    probe(tall, {{"tall-wedge-parametric-inside", 58, 49}, {"tall-wedge-beyond-45", 52, 36}});
    probe(wide, {{"wide-wedge-inside", 219, 36}, {"wide-wedge-polar-only", 208, 26}});

    // An unfilled quarter from 270 to 360 degrees (the lower right one):
    // the curve only, no radii, and its end at 360 is on it.
    GArc* open = coloured(new GArc(280, 10, 100, 80, 270, 90), "#FF0000");
    open->setLineWidth(5);
    window.add(open);
    probe(open, {{"open-arc-end-at-360", 380, 50},
                 {"open-arc-bottom", 330, 89},
                 {"open-arc-centre", 330, 50},
                 {"open-arc-on-a-radius", 330, 70}});

    // An ellipse twice as wide as tall: (16, 180) is inside near its left
    // end, (15, 156) in the frame's corner outside it.
    GOval* oval = coloured(new GOval(10, 150, 120, 60), "#FFFF00");
    oval->setFilled(true);
    window.add(oval);
    probe(oval, {{"oval-left-end", 16, 180}, {"oval-frame-corner", 15, 156}});

    // A pentagram through its points in star order: the even-odd rule leaves
    // the pentagon in the middle empty, the nonzero rule would fill it.
    GPolygon* star = coloured(new GPolygon(), "#FF00FF");
    star->addVertex(50, 0);
    star->addVertex(79, 90);
    star->addVertex(2, 35);
    star->addVertex(98, 35);
    star->addVertex(21, 90);
    star->setFilled(true);
    star->setLocation(150, 110);
    window.add(star);
    probe(star, {{"star-tip", 200, 120}, {"star-hole", 200, 160}});

    // A line 9 pixels wide along y = 130: rows 2 and 3 pixels away are on it,
    // rows 6 away are not. The hit test's band is 1.5 pixels whatever the width.
    GLine* thick = coloured(new GLine(260, 130, 390, 130), "#00FFFF");
    thick->setLineWidth(9);
    window.add(thick);
    probe(thick, {{"thick-line-middle", 320, 130},
                  {"thick-line-above", 320, 127},
                  {"thick-line-below", 320, 132},
                  {"thick-line-above-outside", 320, 124},
                  {"thick-line-below-outside", 320, 136}});

    // A label in a font of its own, placed by its baseline.
    GLabel* label = coloured(new GLabel("Hxg", 270, 200), "#800000");
    label->setFont("Serif-bold-36");
    window.add(label);
    GRectangle box = label->getBounds();
    std::cout << "label " << box.getX() << " " << box.getY() << " " << box.getWidth() << " " << box.getHeight()
              << std::endl;
    probe(label, {{"label-left-of-box", 265, 190}});

    // Pictures of 20 by 10 pixels, by names relative to the current folder.
    GImage* png = new GImage("square.png", 10, 230);
    GImage* gif = new GImage("square.gif", 40, 230);
    GImage* jpg = new GImage("sub/square.jpg", 70, 230);
    for (GImage* image : {png, gif, jpg}) window.add(image);
    probe(png, {{"png-inside", 20, 235}, {"png-right-of-it", 32, 235}, {"png-below-it", 20, 242}});
    probe(gif, {{"gif-inside", 50, 235}});
    probe(jpg, {{"jpg-inside", 80, 235}});
    try {
        GImage missing("no-such-picture.png");
        std::cout << "missing none" << std::endl;
    } catch (const ErrorException& e) {
        std::cout << "missing " << e.getMessage() << std::endl;
    }

    // The window's shortcuts paint straight into the window.
    window.setColor("#FF8000");
    window.fillOval(110, 230, 40, 20);
    probe(nullptr, {{"fill-oval-centre", 130, 240}, {"fill-oval-corner", 112, 232}});
    window.setColor("#804000");
    GPoint end = window.drawPolarLine(200, 290, 60, 90);
    std::cout << "polar " << end.getX() << " " << end.getY() << std::endl;
    probe(nullptr, {{"polar-line", 200, 260}, {"beside-polar-line", 203, 260}});

    exitGraphics();
    return 0;
}
